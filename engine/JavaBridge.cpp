/*
 * Keeps the process-wide bridge in a function-local static that the accessors share; a recording
 * bridge fills it at first use and again when null is installed.
 */
#include "engine/JavaBridge.h"

namespace engine {

namespace {
std::shared_ptr<JavaBridge>& installedBridge()
{
    static std::shared_ptr<JavaBridge> bridge = std::make_shared<RecordingJavaBridge>();
    return bridge;
}
} // namespace

bool RecordingJavaBridge::callStatic(const JavaCall& call)
{
    // Logged before the responder runs, so calls the responder makes come after it.
    m_calls.push_back(call);
    if (m_responder) {
        m_responder(call);
    }
    return true;
}

std::vector<JavaCall> RecordingJavaBridge::takeCalls()
{
    std::vector<JavaCall> calls;
    calls.swap(m_calls);
    return calls;
}

void setJavaBridge(std::shared_ptr<JavaBridge> bridge)
{
    installedBridge() = bridge ? std::move(bridge) : std::make_shared<RecordingJavaBridge>();
}

JavaBridge& javaBridge()
{
    return *installedBridge();
}

// The shared pointer outlives a later setJavaBridge; the plain reference may not.
std::shared_ptr<JavaBridge> javaBridgeShared()
{
    return installedBridge();
}

} // namespace engine
