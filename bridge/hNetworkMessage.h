#pragma once
// The game's one channel to the Java side: outbound play-service calls, inbound messages and
// the two-player event queue read by the Klondike scene.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/BridgeRules.h"
#include "bridge/MessageCodes.h"
#include "bridge/MessageStack.h"
#include "bridge/MultiPlayerInfo.h"
#include "engine/JavaBridge.h"
#include "engine/Node.h"

class hNetworkMessage : public engine::Node {
public:
    static constexpr const char* kJavaClass = "com/velquon/zentaro/NetworkJNI";
    static constexpr std::size_t kShortTextLimit = 127;
    static constexpr std::size_t kSavedGameTextLimit = 255;
    // Where the invitation notice sits on the running scene.
    static constexpr int kInviteNoticeTag = 959;
    static constexpr int kInviteNoticeZOrder = 1000;
    static constexpr float kInviteNoticeDelay = 0.1f;

    // Event codes of the queue.
    static constexpr int kEventMatchStart = MessageCode::kEventMatchStart;
    static constexpr int kEventEnemyNation = MessageCode::kEventEnemyNation;
    static constexpr int kEventEnemyCount = MessageCode::kEventEnemyCount;
    static constexpr int kEventEnemyLeft = MessageCode::kEventEnemyLeft;
    static constexpr int kEventMatchOver = MessageCode::kEventMatchOver;

    static hNetworkMessage* SharedInstance();
    // Tests start each case from a fresh instance.
    static void destroyInstance();

    // Outbound. Texts are cut to their byte limits on a character boundary.
    void JniMessage(int code, int arg);
    void JniGooglePlayMsg(int code, int value);
    void analytics_ScreenName(std::string_view screenName);
    void analytics_Event(std::string_view category, std::string_view action, std::string_view label);
    void savedGame_SaveInfo(int kind, std::string_view name, std::string_view path);
    void savedGame_LoadInfo(int kind, std::string_view name, std::string_view path);
    void setToastMsg(std::string_view text);
    void moregameCall(std::string_view text);
    void setAchievementRecode(int type, int value);
    void setLeaderBoardRecode(int type, int value);

    // Inbound. The length travels with the bytes; a message shorter than its letter needs is ignored.
    void RiceiveGooglePlayMsg(const signed char* message, std::size_t length);
    void RiceiveEnemyName(std::string_view name);
    void setEnemyNation(std::string_view nation);
    void setMeNation(std::string_view nation);
    void setLanguageCode(int language) { m_language = language; }
    void setVersionCode(int versionCode) { m_versionCode = versionCode; }

    void invitePopupCallback(float deltaTime);

    // The queue as the Klondike scene reads it: the head only, taken or left for the next frame.
    MessageStack* frontMessage() const;
    void popFrontMessage();
    void clearMessages() { m_pMessageStack.clear(); }

    // The invitation notice is built by the menus; they install the factory, which adds the notice
    // to the running scene at kInviteNoticeZOrder with kInviteNoticeTag. Without one nothing opens.
    void setInviteNoticeFactory(std::function<void()> factory) { m_inviteNoticeFactory = std::move(factory); }

    std::vector<engine::RefPtr<MessageStack>> m_pMessageStack;
    int m_language = 0;
    int m_versionCode = 0;
    bool m_bSignedIn = false;
    bool m_bMultiReady = false;
    engine::RefPtr<MultiPlayerInfo> m_pMe;
    engine::RefPtr<MultiPlayerInfo> m_pEnemy;

private:
    hNetworkMessage();
    bool init();

    void callNetworkJNI(const char* method, const char* signature, std::vector<engine::JavaArgument> arguments);
    void pushEvent(int code, int value);
    void showNationToast(int word);
    int solitaireOrder() const;
    bool isPlayingRace() const;

    void receiveSignIn(int value);
    void receiveCloudRestored(int value);
    void receiveStageReload(int value);
    void receiveMatchEnded();
    void receiveEnemyGone();
    void receiveEnemyExit();
    void receiveRematch();
    void receiveInvitation();
    void receiveInvitationWithdrawn();

    std::function<void()> m_inviteNoticeFactory;
};
