/*
 * Calls static Java methods by class path, name and JNI signature from whichever native thread
 * asks. callStatic checks the signature against the arguments, gets the thread's environment,
 * finds the class and method, converts the arguments and makes the call, dropping its result.
 * Classes are cached as global references behind a mutex, while the record of an attached thread
 * is kept per thread. Each failing lookup clears its Java exception, since a pending one would
 * upset the JNI calls that follow.
 */
#include "platform/android/JniJavaBridge.h"

#include <optional>
#include <vector>

#include "platform/android/JniStrings.h"

namespace {

enum class JavaType { Int, String, Other };

struct ParsedSignature {
    std::vector<JavaType> parameters;
    char returnKind = 'V';
};

// Only what the bridge can pass: int and String parameters; any return type is read and dropped.
std::optional<ParsedSignature> parseSignature(const std::string& signature)
{
    if (signature.empty() || signature[0] != '(') {
        return std::nullopt;
    }
    ParsedSignature parsed;
    std::size_t i = 1;
    // "(ILjava/lang/String;)V" gives Int at offset 1, String at 2 to 19, stops at the bracket at
    // 20 and takes V as the return kind.
    while (i < signature.size() && signature[i] != ')') {
        if (signature[i] == 'I') {
            parsed.parameters.push_back(JavaType::Int);
            ++i;
        } else if (signature.compare(i, 18, "Ljava/lang/String;") == 0) {
            parsed.parameters.push_back(JavaType::String);
            i += 18;
        } else {
            return std::nullopt;
        }
    }
    // Catches both a missing closing bracket, where i has reached the end, and a bracket with no
    // return type after it.
    if (i + 1 >= signature.size()) {
        return std::nullopt;
    }
    // One character is enough to choose the call: L stands for any class and [ for any array.
    parsed.returnKind = signature[i + 1];
    return parsed;
}

// Detaches threads this bridge attached when they end, so the VM can shut down.
struct AttachedThread {
    // Stays null on threads that were already attached, so a thread owned by Java is not detached
    // here.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local AttachedThread t_attachedThread;

} // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm, std::string preloadedPath, jclass preloadedClass)
    : m_vm(vm)
{
    // With no preloaded class nothing is cached, and classFor tries the name on the first call
    // instead.
    if (preloadedClass != nullptr) {
        m_classes.emplace(std::move(preloadedPath), preloadedClass);
    }
}

// The class references are left to the VM: this bridge lives until the process ends, and by then
// calling into a VM that is shutting down is what would hurt.
JniJavaBridge::~JniJavaBridge() = default;

JNIEnv* JniJavaBridge::environment() const
{
    JNIEnv* env = nullptr;
    const jint state = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return env;
    }
    if (state == JNI_EDETACHED && m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        // Setting this on the thread_local object arms its destructor, which detaches the thread
        // when it ends. Later calls on the same thread get JNI_OK above.
        t_attachedThread.vm = m_vm;
        return env;
    }
    return nullptr;
}

jclass JniJavaBridge::classFor(JNIEnv* env, const std::string& classPath)
{
    std::lock_guard lock(m_classesMutex);
    if (auto found = m_classes.find(classPath); found != m_classes.end()) {
        return found->second;
    }
    jclass local = env->FindClass(classPath.c_str());
    if (local == nullptr) {
        // The failure is not cached, so the next call for this path searches again.
        env->ExceptionClear();
        return nullptr;
    }
    // A local reference is valid only on this thread and for a limited time; the cache needs one
    // that any thread can use later.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global != nullptr) {
        m_classes.emplace(classPath, global);
    }
    return global;
}

// False means the Java method was not called; true means it was, even if it threw.
bool JniJavaBridge::callStatic(const engine::JavaCall& call)
{
    const auto signature = parseSignature(call.signature);
    if (!signature || signature->parameters.size() != call.arguments.size()) {
        return false;
    }
    JNIEnv* env = environment();
    if (env == nullptr) {
        return false;
    }
    jclass javaClass = classFor(env, call.classPath);
    if (javaClass == nullptr) {
        return false;
    }
    jmethodID method = env->GetStaticMethodID(javaClass, call.method.c_str(), call.signature.c_str());
    if (method == nullptr) {
        env->ExceptionClear();
        return false;
    }
    // The frame has room for one string per argument plus a returned object. Every exit from here
    // on must pop it, or the references pile up on a native thread that never returns to Java.
    if (env->PushLocalFrame(static_cast<jint>(call.arguments.size()) + 1) != JNI_OK) {
        env->ExceptionClear();
        return false;
    }
    std::vector<jvalue> values(call.arguments.size());
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const auto& argument = call.arguments[i];
        const bool wantsInt = signature->parameters[i] == JavaType::Int;
        // Checked before std::get<int>, which would throw on a mismatch.
        if (wantsInt != std::holds_alternative<int>(argument)) {
            env->PopLocalFrame(nullptr);
            return false;
        }
        if (wantsInt) {
            values[i].i = std::get<int>(argument);
        } else {
            values[i].l = newJavaString(env, std::get<std::string>(argument));
            if (values[i].l == nullptr) {
                env->PopLocalFrame(nullptr);
                return false;
            }
        }
    }
    // JNI wants the call function that matches the return type. Other kinds, such as J or F, are
    // refused without a call.
    switch (signature->returnKind) {
    case 'V':
        env->CallStaticVoidMethodA(javaClass, method, values.data());
        break;
    case 'Z':
        env->CallStaticBooleanMethodA(javaClass, method, values.data());
        break;
    case 'I':
        env->CallStaticIntMethodA(javaClass, method, values.data());
        break;
    case 'L':
    case '[':
        env->CallStaticObjectMethodA(javaClass, method, values.data());
        break;
    default:
        env->PopLocalFrame(nullptr);
        return false;
    }
    // An exception thrown by the Java side stays there; the game carries on.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    env->PopLocalFrame(nullptr);
    return true;
}
