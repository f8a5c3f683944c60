#pragma once
// Calls from the game to the Java side: static methods looked up by class, name and signature.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using JavaArgument = std::variant<int, std::string>;

struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<JavaArgument> arguments;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    // Returns false when the method cannot be found; callers skip silently.
    virtual bool callStatic(const JavaCall& call) = 0;
};

// Records every call; the headless driver and the tests read them back.
class RecordingJavaBridge : public JavaBridge {
public:
    bool callStatic(const JavaCall& call) override;
    const std::vector<JavaCall>& calls() const { return m_calls; }
    std::vector<JavaCall> takeCalls();
    // Lets a test or a desktop service answer calls as the Java side would.
    void setResponder(std::function<void(const JavaCall&)> responder) { m_responder = std::move(responder); }

private:
    std::vector<JavaCall> m_calls;
    std::function<void(const JavaCall&)> m_responder;
};

void setJavaBridge(std::shared_ptr<JavaBridge> bridge);
// Never null: a recording bridge stands in until a platform installs its own.
JavaBridge& javaBridge();
std::shared_ptr<JavaBridge> javaBridgeShared();

} // namespace engine
