// Test-only natives for the JVM harness. This library links against liborvanta_jni.so and uses
// its copy of the game, so both see the same singletons.
#include <jni.h>

#include <nlohmann/json.hpp>

#include "app/hGameControl.h"
#include "bridge/NetworkDump.h"
#include "bridge/hNetworkMessage.h"
#include "engine/JavaBridge.h"
#include "engine/Random.h"
#include "platform/android/JniStrings.h"

namespace {

// Reaches the network singleton for the natives below, which turn Java arguments into C++ values
// and call straight into the game. They keep no state of their own: what setPlayState writes into
// the shared control object is what dumpControl reads back next.
hNetworkMessage& network()
{
    return *hNetworkMessage::SharedInstance();
}

jstring javaText(JNIEnv* env, const std::string& text)
{
    return newJavaString(env, text);
}

} // namespace

extern "C" {

// The JVM finds a native by its exported name, which spells out package, class and method.
// Renaming the Java side or dropping the C linkage breaks the lookup when the method is called.
JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_seedRandom(JNIEnv*, jclass, jint seed)
{
    // A jint is signed, so a negative seed wraps round: -1 becomes 4294967295.
    engine::seedSharedRandom(static_cast<std::uint32_t>(seed));
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_jniMessage(JNIEnv*, jclass, jint code, jint arg)
{
    network().JniMessage(code, arg);
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_toast(JNIEnv* env, jclass, jstring text)
{
    network().setToastMsg(stringFromJava(env, text));
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_screenName(JNIEnv* env, jclass, jstring name)
{
    network().analytics_ScreenName(stringFromJava(env, name));
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_analyticsEvent(
    JNIEnv* env, jclass, jstring category, jstring action, jstring label)
{
    network().analytics_Event(stringFromJava(env, category), stringFromJava(env, action), stringFromJava(env, label));
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_moreGame(JNIEnv* env, jclass, jstring identifier)
{
    network().moregameCall(stringFromJava(env, identifier));
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_saveInfo(
    JNIEnv* env, jclass, jint kind, jstring name, jstring path)
{
    network().savedGame_SaveInfo(kind, stringFromJava(env, name), stringFromJava(env, path));
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_achievement(JNIEnv*, jclass, jint type, jint value)
{
    network().setAchievementRecode(type, value);
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_leaderBoard(JNIEnv*, jclass, jint type, jint value)
{
    network().setLeaderBoardRecode(type, value);
}

// Lets a test call a static Java method of its choice through the bridge and learn from the result
// whether the call went through.
JNIEXPORT jboolean JNICALL Java_com_velquon_zentaro_BridgeProbe_callStatic(
    JNIEnv* env, jclass, jstring method, jstring signature, jint value)
{
    // The class is fixed and exactly one int is passed, so the signature has to describe one int
    // parameter, as "(I)V" does.
    engine::JavaCall call{hNetworkMessage::kJavaClass, stringFromJava(env, method), stringFromJava(env, signature),
        {static_cast<int>(value)}};
    return engine::javaBridge().callStatic(call) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_velquon_zentaro_BridgeProbe_setPlayState(JNIEnv*, jclass, jint playState)
{
    // Writes the field directly, so no screen change goes with it. The number is cast without a
    // range check; the caller must pass a value the enum has.
    hGameControl::shareInstance()->m_nowPlayGameKind = static_cast<_nowPlayGameKind>(playState);
}

JNIEXPORT jstring JNICALL Java_com_velquon_zentaro_BridgeProbe_dumpControl(JNIEnv* env, jclass)
{
    const hGameControl& control = *hGameControl::shareInstance();
    // A braced list of name and value pairs becomes a JSON object. The enum is cast so that it
    // appears as a plain number.
    const nlohmann::json dump{
        {"m_nowPlayGameKind", static_cast<int>(control.m_nowPlayGameKind)},
        {"m_bSavedGame", control.m_bSavedGame},
        {"m_bAgree", control.m_bAgree},
        {"m_itemNum", control.m_itemNum},
        {"m_totalStars", control.m_totalStars},
        {"m_writablePath", control.m_writablePath},
    };
    return javaText(env, dump.dump());
}

JNIEXPORT jstring JNICALL Java_com_velquon_zentaro_BridgeProbe_dumpNetwork(JNIEnv* env, jclass)
{
    // The network state is already built as JSON by dumpNetworkMessage, so this only turns it into
    // text for Java.
    return javaText(env, dumpNetworkMessage().dump());
}

JNIEXPORT jstring JNICALL Java_com_velquon_zentaro_BridgeProbe_nationWord(JNIEnv* env, jclass, jint word)
{
    // The word number is cast unchecked as well, so it must be one of the enum's values.
    return javaText(env, hGameControl::shareInstance()->getNationWord(static_cast<_nationWord>(word)));
}

} // extern "C"
