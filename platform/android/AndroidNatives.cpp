// The native methods of the activity class com.velquon.zentaro.Zentaro and the library's load hook.
//
// The done* methods may be called on any Java thread: they copy what they are given and queue the
// work for the engine's main thread, where it runs at the start of the next frame. The native*
// methods drive the engine and must be called on the engine's own thread (the GL thread).
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/JavaBridge.h"
#include "platform/android/JniJavaBridge.h"
#include "platform/android/JniStrings.h"

namespace {

constexpr int kNotReceived = -1;
// The launch reads the language, and the Java side sends it before the engine starts; the queue
// only runs with the first frame, so the latest values are also kept here for the launch itself.
std::atomic<int> g_languageBeforeLaunch{kNotReceived};
std::atomic<int> g_versionBeforeLaunch{kNotReceived};
bool g_launched = false;

void postToGame(std::function<void(hNetworkMessage&)> work)
{
    engine::Director::instance().postToMainThread([work = std::move(work)] {
        if (hNetworkMessage* network = hNetworkMessage::SharedInstance()) {
            work(*network);
        }
    });
}

void injectTouch(engine::TouchPhase phase, jint id, jfloat x, jfloat y)
{
    engine::Director::instance().injectTouch(phase, id, engine::Vec2(x, y));
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    // Looked up here, on a thread with the application's class loader, and kept for the engine's thread.
    jclass networkClass = nullptr;
    if (jclass local = env->FindClass(hNetworkMessage::kJavaClass)) {
        networkClass = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    } else {
        env->ExceptionClear();
    }
    engine::setJavaBridge(std::make_shared<JniJavaBridge>(vm, hNetworkMessage::kJavaClass, networkClass));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_doneLangageCode(JNIEnv*, jobject, jint language)
{
    g_languageBeforeLaunch = language;
    postToGame([language](hNetworkMessage& network) { network.setLanguageCode(language); });
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_doneVerCode(JNIEnv*, jobject, jint versionCode)
{
    g_versionBeforeLaunch = versionCode;
    postToGame([versionCode](hNetworkMessage& network) { network.setVersionCode(versionCode); });
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_doneGooPlayMessage(JNIEnv* env, jobject, jbyteArray message)
{
    std::vector<signed char> bytes = bytesFromJava(env, message);
    if (bytes.empty()) {
        return;
    }
    postToGame([bytes = std::move(bytes)](
                   hNetworkMessage& network) { network.RiceiveGooglePlayMsg(bytes.data(), bytes.size()); });
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_doneGooPlayEnemyName(JNIEnv* env, jobject, jstring name)
{
    if (name == nullptr) {
        return;
    }
    postToGame([text = stringFromJava(env, name)](hNetworkMessage& network) { network.RiceiveEnemyName(text); });
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_doneGooPlayEnemyNation(JNIEnv* env, jobject, jstring nation)
{
    if (nation == nullptr) {
        return;
    }
    postToGame([text = stringFromJava(env, nation)](hNetworkMessage& network) { network.setEnemyNation(text); });
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_doneGooPlayNation(JNIEnv* env, jobject, jstring nation)
{
    if (nation == nullptr) {
        return;
    }
    postToGame([text = stringFromJava(env, nation)](hNetworkMessage& network) { network.setMeNation(text); });
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeInit(
    JNIEnv* env, jobject, jstring writablePath, jstring assetPath)
{
    // A recreated activity finds the engine already running and keeps it.
    if (g_launched) {
        return;
    }
    // Without a writable folder the game would write beside whatever the current folder is.
    std::string writable = stringFromJava(env, writablePath);
    if (writable.empty()) {
        return;
    }
    g_launched = true;
    engine::Files::instance().setWritablePath(std::move(writable));
    if (std::string assets = stringFromJava(env, assetPath); !assets.empty()) {
        engine::Files::instance().setAssetRoots({std::move(assets)});
    }
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    if (const int language = g_languageBeforeLaunch; language != kNotReceived) {
        network->setLanguageCode(language);
    }
    if (const int versionCode = g_versionBeforeLaunch; versionCode != kNotReceived) {
        network->setVersionCode(versionCode);
    }
    AppDelegate::instance().applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeStep(JNIEnv*, jobject, jfloat deltaTime)
{
    engine::Director::instance().stepFrame(deltaTime);
}

// Touch locations are in design points, origin at the bottom left; the host scales from pixels.
JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeTouchDown(JNIEnv*, jobject, jint id, jfloat x, jfloat y)
{
    injectTouch(engine::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeTouchMove(JNIEnv*, jobject, jint id, jfloat x, jfloat y)
{
    injectTouch(engine::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeTouchUp(JNIEnv*, jobject, jint id, jfloat x, jfloat y)
{
    injectTouch(engine::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeTouchCancel(JNIEnv*, jobject, jint id, jfloat x, jfloat y)
{
    injectTouch(engine::TouchPhase::Cancelled, id, x, y);
}

// Engine key codes: 6 is the Back key.
JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeKey(JNIEnv*, jobject, jint keyCode)
{
    engine::Director::instance().injectKeyRelease(keyCode);
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativePause(JNIEnv*, jobject)
{
    if (g_launched) {
        AppDelegate::instance().applicationDidEnterBackground();
    }
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_Zentaro_nativeResume(JNIEnv*, jobject)
{
    if (g_launched) {
        AppDelegate::instance().applicationWillEnterForeground();
    }
}

} // extern "C"
