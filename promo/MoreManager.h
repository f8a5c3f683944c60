#pragma once
// The more-games view of the promotion service; nothing is ever delivered to fill it here.
#include "engine/Ref.h"

class MoreManager : public engine::Ref {
public:
    static MoreManager* getInstance();
    bool isMoreViewOk() const { return false; }

private:
    MoreManager() = default;
};
