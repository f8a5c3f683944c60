#pragma once
// The game's Java bridge on Android: static methods called through JNI.
#include <jni.h>

#include <map>
#include <mutex>
#include <string>

#include "engine/JavaBridge.h"

class JniJavaBridge : public engine::JavaBridge {
public:
    // `preloadedClass` is a global reference this bridge takes over; it is looked up while the
    // library loads, because a class lookup from a native thread sees only the system class loader.
    JniJavaBridge(JavaVM* vm, std::string preloadedPath, jclass preloadedClass);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    bool callStatic(const engine::JavaCall& call) override;

    // The calling thread's environment, attaching the thread when it is not yet known to the VM.
    JNIEnv* environment() const;

private:
    jclass classFor(JNIEnv* env, const std::string& classPath);

    JavaVM* m_vm;
    std::mutex m_classesMutex;
    std::map<std::string, jclass> m_classes;
};
