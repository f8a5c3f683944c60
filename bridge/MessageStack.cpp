/*
 * Builds queue entries: createWithStack fills in 0 as second value and both factories share
 * initWithMessageStack, whose failure would turn into a null pointer for the caller.
 */
#include "bridge/MessageStack.h"

engine::RefPtr<MessageStack> MessageStack::createWithStack(int code, int value)
{
    return createWithStackPostion(code, value, 0);
}

engine::RefPtr<MessageStack> MessageStack::createWithStackPostion(int code, int value, int value2)
{
    engine::RefPtr<MessageStack> stack(new MessageStack());
    if (!stack->initWithMessageStack(code, value, value2)) {
        return nullptr;
    }
    return stack;
}

bool MessageStack::initWithMessageStack(int code, int value, int value2)
{
    m_code = code;
    m_value = value;
    m_value2 = value2;
    return true;
}
