#pragma once
// One two-player event waiting in the queue of hNetworkMessage for the Klondike scene.
#include "engine/Ref.h"

class MessageStack : public engine::Ref {
public:
    static engine::RefPtr<MessageStack> createWithStack(int code, int value);
    static engine::RefPtr<MessageStack> createWithStackPostion(int code, int value, int value2);
    bool initWithMessageStack(int code, int value, int value2);

    int m_code = 0;
    int m_value = 0;
    int m_value2 = 0;
};
