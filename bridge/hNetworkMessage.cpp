/*
 * Carries traffic between the game and the Java side through one shared node. Outbound calls end
 * in callNetworkJNI. Inbound, the first byte of a message picks a handler and the second is its
 * value; handlers set flags, load saved data through hGameControl or append events to
 * m_pMessageStack. Events leave that queue from the front in order of arrival, and the handlers
 * that report the end of a match empty it first. Sign-in has to arrive before saved games can be
 * sent or fetched, because m_bSignedIn gates both.
 */
#include "bridge/hNetworkMessage.h"

#include <limits>

#include "app/GameEnums.h"
#include "app/RunningGame.h"
#include "app/hGameControl.h"
#include "bridge/BridgeText.h"
#include "bridge/MessageCodes.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace {

// The function-local static is built on first use, so code that runs early cannot meet an
// unconstructed slot.
engine::RefPtr<hNetworkMessage>& instanceSlot()
{
    static engine::RefPtr<hNetworkMessage> instance;
    return instance;
}

constexpr const char* kInviteScheduleKey = "invitePopupCallback";
// Sets the memory reserved up front, not a bound: an eleventh event makes the vector grow.
constexpr std::size_t kQueueCapacity = 10;
// The phases of the Klondike scene that the two-player letters look at.
constexpr int kSolitaireOrderPlaying = 2;
constexpr int kSolitaireOrderResult = 4;

} // namespace

hNetworkMessage* hNetworkMessage::SharedInstance()
{
    auto& instance = instanceSlot();
    if (!instance) {
        // The slot is filled only after init succeeds, so a failed attempt leaves it empty and the
        // next call tries again.
        engine::RefPtr<hNetworkMessage> created(new hNetworkMessage());
        if (created->init()) {
            instance = created;
        }
    }
    return instance.get();
}

void hNetworkMessage::destroyInstance()
{
    auto& instance = instanceSlot();
    if (instance) {
        // init entered the node by hand, so it is also left by hand, before the slot gives up its
        // reference.
        instance->cleanup();
        instance->onExit();
        instance.reset();
    }
}

hNetworkMessage::hNetworkMessage() = default;

bool hNetworkMessage::init()
{
    m_pMessageStack.reserve(kQueueCapacity);
    m_pMe = MultiPlayerInfo::createWithPlayer("Me", "kr");
    m_pEnemy = MultiPlayerInfo::createWithPlayer("Player0000", "kr");
    // Never part of a scene: entering by hand lets the invitation delay tick.
    onEnter();
    return true;
}

void hNetworkMessage::callNetworkJNI(
    const char* method, const char* signature, std::vector<engine::JavaArgument> arguments)
{
    engine::JavaCall call{kJavaClass, method, signature, std::move(arguments)};
    // A missing method is skipped without a word, as the Java side may not offer every call.
    engine::javaBridge().callStatic(call);
}

void hNetworkMessage::JniMessage(int code, int arg)
{
    if (code == MessageCode::kFullScreenAd) {
        // The draw happens for this code alone. A drawn 23 ends in 3 and is sent; 24 ends in 4 and
        // the request is dropped silently.
        const int drawn = engine::randomIntInRange(0, std::numeric_limits<int>::max());
        if (!advertisementRequestPasses(drawn)) {
            return;
        }
    }
    callNetworkJNI("doJniMessage", "(III)V", {code, arg, 0});
}

void hNetworkMessage::JniGooglePlayMsg(int code, int value)
{
    callNetworkJNI("doJniMessageInt", "(III)V", {code, value, 0});
}

void hNetworkMessage::analytics_ScreenName(std::string_view screenName)
{
    callNetworkJNI("doAnalytics_ScreenName", "(Ljava/lang/String;)V", {cutToByteLimit(screenName, kShortTextLimit)});
}

void hNetworkMessage::analytics_Event(std::string_view category, std::string_view action, std::string_view label)
{
    callNetworkJNI("doAnalytics_Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        {cutToByteLimit(category, kShortTextLimit), cutToByteLimit(action, kShortTextLimit),
            cutToByteLimit(label, kShortTextLimit)});
}

void hNetworkMessage::savedGame_SaveInfo(int kind, std::string_view name, std::string_view path)
{
    // A cut path would name another file for the Java side to read or overwrite: such a hand-off is dropped.
    if (!m_bSignedIn || path.size() > kSavedGameTextLimit) {
        return;
    }
    callNetworkJNI("doSaveGame_SaveInfo", "(ILjava/lang/String;Ljava/lang/String;)V",
        {kind, cutToByteLimit(name, kSavedGameTextLimit), std::string(path)});
}

void hNetworkMessage::savedGame_LoadInfo(int kind, std::string_view name, std::string_view path)
{
    // A path of 255 bytes passes whole and one of 256 drops the request. The name, being a label,
    // is merely cut.
    if (!m_bSignedIn || path.size() > kSavedGameTextLimit) {
        return;
    }
    callNetworkJNI("doSaveGame_LoadInfo", "(ILjava/lang/String;Ljava/lang/String;)V",
        {kind, cutToByteLimit(name, kSavedGameTextLimit), std::string(path)});
}

void hNetworkMessage::setToastMsg(std::string_view text)
{
    callNetworkJNI("doMsgToast", "(Ljava/lang/String;)V", {cutToByteLimit(text, kShortTextLimit)});
}

void hNetworkMessage::moregameCall(std::string_view text)
{
    callNetworkJNI("doGameCall", "(Ljava/lang/String;)V", {cutToByteLimit(text, kShortTextLimit)});
}

void hNetworkMessage::setAchievementRecode(int type, int value)
{
    // Nothing remembers earlier reports, so a total of 30 stars sends achievements 0 and 1 each
    // time it is given.
    for (int achievement : achievementsReached(type, value)) {
        JniMessage(MessageCode::kAchievement, achievement);
    }
}

void hNetworkMessage::setLeaderBoardRecode(int type, int value)
{
    // 0 stands for a type without a board, and nothing is sent for it.
    if (const int code = leaderBoardCode(type); code != 0) {
        JniGooglePlayMsg(code, value);
    }
}

void hNetworkMessage::RiceiveGooglePlayMsg(const signed char* message, std::size_t length)
{
    if (message == nullptr || length == 0) {
        return;
    }
    const bool hasValue = length >= 2;
    // The bytes are signed, so a value lies between -128 and 127. The 0 used for a one-byte
    // message does not reach a handler, since the letters that need a value test hasValue first.
    const int value = hasValue ? message[1] : 0;
    switch (message[0]) {
    case 'a':
        hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Agree, 1);
        break;
    case 'g':
        if (hasValue) {
            receiveSignIn(value);
        }
        break;
    case 'v':
        if (hasValue) {
            receiveCloudRestored(value);
        }
        break;
    case 'c':
        if (hasValue) {
            receiveStageReload(value);
        }
        break;
    case 'k':
        hGameControl::shareInstance()->etcGameData_Load();
        break;
    case 'w':
        m_bMultiReady = true;
        break;
    case 's':
        pushEvent(kEventMatchStart, 0);
        break;
    case 'p':
        if (hasValue) {
            pushEvent(kEventEnemyCount, value);
        }
        break;
    case 'e':
        receiveMatchEnded();
        break;
    case 'u':
        receiveEnemyExit();
        break;
    case 'z':
        receiveEnemyGone();
        break;
    case 'x':
        clearMessages();
        break;
    case 'r':
        receiveRematch();
        break;
    case 'i':
        receiveInvitation();
        break;
    case 'd':
        receiveInvitationWithdrawn();
        break;
    default:
        break;
    }
}

void hNetworkMessage::receiveSignIn(int value)
{
    if (value == 0) {
        m_bSignedIn = false;
        return;
    }
    // The flag has to be set before the loop below, because savedGame_LoadInfo drops requests
    // while signed out.
    m_bSignedIn = true;
    auto* control = hGameControl::shareInstance();
    // With m_bSavedGame already set, signing in again requests no cloud copies.
    if (control->m_bSavedGame) {
        return;
    }
    for (int kind : {eSavedGame_Freecell, eSavedGame_Solitaire, eSavedGame_Spider}) {
        // The kind number ties the file to its slot: kind 0 pairs GameResultSave0.txt with
        // "Freecell_Result_Standby".
        const std::string path = control->m_writablePath + "GameResultSave" + std::to_string(kind) + ".txt";
        savedGame_LoadInfo(kind, savedGameName(kind), path);
    }
}

void hNetworkMessage::receiveCloudRestored(int value)
{
    // Values 0 to 2 name a card game and 3 the remaining data; the check comes before the cast so
    // that no other number becomes a _cardGameKind.
    if (value < 0 || value > 3) {
        return;
    }
    auto* control = hGameControl::shareInstance();
    // The flag is dealt with before anything is loaded, and only while it is still unset, so later
    // restores go straight to loading.
    if (!control->m_bSavedGame) {
        control->savedGame_Save(true);
    }
    if (value == 3) {
        control->etcGameData_Load();
    } else {
        control->loadStageResult(static_cast<_cardGameKind>(value));
    }
}

void hNetworkMessage::receiveStageReload(int value)
{
    if (value < 0 || value > 2) {
        return;
    }
    hGameControl::shareInstance()->loadStageResult(static_cast<_cardGameKind>(value));
}

void hNetworkMessage::receiveMatchEnded()
{
    if (!isPlayingRace()) {
        return;
    }
    // Events still waiting are dropped so that the end of the match is the next thing the scene
    // reads.
    clearMessages();
    pushEvent(kEventMatchOver, 0);
}

void hNetworkMessage::receiveEnemyExit()
{
    // Unlike receiveEnemyGone, this handler acts without asking whether a race is on.
    clearMessages();
    pushEvent(kEventMatchOver, 0);
    showNationToast(eNationWord_EnemyExit);
}

void hNetworkMessage::receiveEnemyGone()
{
    if (!isPlayingRace()) {
        return;
    }
    clearMessages();
    // In phase 2 the peer has left a running game; in any other phase, or with no Klondike scene
    // showing, the match simply counts as over.
    pushEvent(solitaireOrder() == kSolitaireOrderPlaying ? kEventEnemyLeft : kEventMatchOver, 0);
    showNationToast(eNationWord_EnemyExit);
}

void hNetworkMessage::receiveRematch()
{
    // Off the Klondike table solitaireOrder gives -1, which cannot equal the result phase, so the
    // toast stays away.
    if (solitaireOrder() == kSolitaireOrderResult) {
        showNationToast(eNationWord_Rematch);
    }
}

void hNetworkMessage::receiveInvitation()
{
    // An invitation that arrives during a race is dropped, not kept for later.
    if (isPlayingRace()) {
        return;
    }
    // A second invitation inside the delay finds the first one pending and opens no second notice.
    scheduleOnce(
        kInviteScheduleKey, [this](float deltaTime) { invitePopupCallback(deltaTime); }, kInviteNoticeDelay);
}

void hNetworkMessage::receiveInvitationWithdrawn()
{
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) {
        return;
    }
    // The closing message is sent only when a notice is really on the scene, so it has an opened
    // dialog to match.
    if (engine::Node* notice = scene->getChildByTag(kInviteNoticeTag)) {
        JniMessage(MessageCode::kDialogClosed, 0);
        scene->removeChild(notice);
    }
}

void hNetworkMessage::invitePopupCallback(float)
{
    // Calling an empty std::function throws, so the factory is tested first.
    if (m_inviteNoticeFactory) {
        m_inviteNoticeFactory();
    }
}

void hNetworkMessage::RiceiveEnemyName(std::string_view name)
{
    m_pEnemy->setName(name);
}

void hNetworkMessage::setEnemyNation(std::string_view nation)
{
    // The nation is stored before the event is queued: the event carries just 0, and its reader
    // has to find the new code in m_pEnemy.
    m_pEnemy->setNation(nation);
    pushEvent(kEventEnemyNation, 0);
}

void hNetworkMessage::setMeNation(std::string_view nation)
{
    m_pMe->setNation(nation);
}

MessageStack* hNetworkMessage::frontMessage() const
{
    // The pointer is borrowed from the queue. Read its fields before popFrontMessage or
    // clearMessages, as either may destroy the entry.
    return m_pMessageStack.empty() ? nullptr : m_pMessageStack.front().get();
}

void hNetworkMessage::popFrontMessage()
{
    // Erasing from an empty vector is undefined, so popping an empty queue does nothing.
    if (!m_pMessageStack.empty()) {
        m_pMessageStack.erase(m_pMessageStack.begin());
    }
}

void hNetworkMessage::pushEvent(int code, int value)
{
    m_pMessageStack.push_back(MessageStack::createWithStack(code, value));
}

void hNetworkMessage::showNationToast(int word)
{
    setToastMsg(hGameControl::shareInstance()->getNationWord(static_cast<_nationWord>(word)));
}

int hNetworkMessage::solitaireOrder() const
{
    // The Klondike scene's `_gameOrder_Solitaire` while it is on screen; -1 means none.
    const RunningGame* game = runningGame();
    // The phase is read only for the Solitaire table, since another game's phase numbers would be
    // mistaken for those compared here.
    return game != nullptr && game->cardGame() == eCardGame_Solitaire ? game->gamePhase() : -1;
}

bool hNetworkMessage::isPlayingRace() const
{
    return hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SolitaireMulti;
}
