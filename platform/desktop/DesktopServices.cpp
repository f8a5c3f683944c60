/*
 * Answers the game's Java calls on desktop. callStatic() checks class, method and signature
 * against a table and passes the arguments to the profile, cloud folder, analytics log, overlay or
 * race. Integer codes go to the race first and to the local answers only when it declines them.
 * Replies to the game are queued for the main thread instead of being made inside the call. The
 * race may start with the constructor or later through startRace(), and stopRace() ends it for
 * good.
 */
#include "platform/desktop/DesktopServices.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "platform/desktop/DesktopNotices.h"
#include "promo/CrossManager.h"

namespace {

// A given path is used as it stands. The default relies on the writable folder ending with '/':
// "/data/" becomes "/data/cloud/".
std::string cloudFolderFor(const DesktopServicesOptions& options)
{
    return options.cloudPath.empty() ? options.writablePath + "cloud/" : options.cloudPath;
}

// A missing argument or one of another type reads as 0, so handlers need no checks of their own.
int intArgument(const engine::JavaCall& call, std::size_t index)
{
    if (index >= call.arguments.size()) {
        return 0;
    }
    const auto* value = std::get_if<int>(&call.arguments[index]);
    return value ? *value : 0;
}

// The text counterpart of intArgument(): a missing or non-text argument reads as an empty string.
std::string textArgument(const engine::JavaCall& call, std::size_t index)
{
    if (index >= call.arguments.size()) {
        return {};
    }
    const auto* value = std::get_if<std::string>(&call.arguments[index]);
    return value ? *value : std::string();
}

// Answers reach the game like the Java side's: queued for the start of the next frame.
void answerGame(char letter, int value)
{
    engine::Director::instance().postToMainThread([letter, value] {
        const signed char message[2] = {static_cast<signed char>(letter), static_cast<signed char>(value)};
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(message, sizeof message);
    });
}

} // namespace

DesktopServices::DesktopServices(const DesktopServicesOptions& options)
    : m_copyToClipboard(options.copyToClipboard)
    , m_version(options.version)
    , m_profile(options.writablePath)
    , m_cloud(options.writablePath, cloudFolderFor(options))
    , m_analytics(options.analyticsLog ? options.writablePath + DesktopAnalyticsLog::kFileName : std::string())
{
    // The newest services answer; once they are gone the switch tells nobody.
    std::weak_ptr<DesktopOverlay*> overlay = m_pushAnswerer;
    // m_pushAnswerer holds just a pointer to the overlay and is destroyed before it, so a
    // successful lock means the overlay still exists.
    CrossManager::setPushTopicService([overlay](bool) {
        if (const auto alive = overlay.lock()) {
            (*alive)->showToast(kPushToast);
        }
    });
    if (options.broker) {
        // Options win over the profile. If both are empty, the empty text goes on to DesktopRace,
        // which falls back to the login name and locale.
        m_raceToStart = DesktopRaceOptions{*options.broker,
            options.playerName.empty() ? m_profile.playerName() : options.playerName,
            options.playerCountry.empty() ? m_profile.playerCountry() : options.playerCountry};
    }
    if (!options.raceStartsLater) {
        startRace();
    }
}

// Taking the options out of m_raceToStart makes a second call do nothing. The toast callback may
// capture this because m_race is the last member and so is destroyed before the overlay.
void DesktopServices::startRace()
{
    if (const std::optional<DesktopRaceOptions> race = std::exchange(m_raceToStart, std::nullopt)) {
        m_race = std::make_unique<DesktopRace>(*race, [this](const std::string& text) { m_overlay.showToast(text); });
    }
}

// Dropping the waiting options keeps a later startRace() from joining. The stopped race object is
// kept, so race() does not turn null here.
void DesktopServices::stopRace()
{
    m_raceToStart.reset();
    if (m_race) {
        m_race->stop();
    }
}

// Sends the same 'g' message as setSignedIn(), with 1 for signed in and 0 for signed out, but
// leaves the profile unchanged.
void DesktopServices::announceSignIn()
{
    answerGame('g', m_profile.isSignedIn() ? 1 : 0);
}

// True means that a handler was found and run, not that its work succeeded: a failed download
// still returns true.
bool DesktopServices::callStatic(const engine::JavaCall& call)
{
    using Handler = std::function<void(DesktopServices&, const engine::JavaCall&)>;
    // Built once and shared by all instances, which is why handlers receive the services as a
    // parameter instead of capturing them. Each entry pairs a JNI signature with its handler.
    static const std::map<std::string, std::pair<std::string, Handler>> kMethods{
        {"doJniMessage",
            {"(III)V",
                [](DesktopServices& s, const engine::JavaCall& c) {
                    // The signature carries three integers, of which only the first two are read.
                    s.jniMessage(intArgument(c, 0), intArgument(c, 1));
                }}},
        {"doJniMessageInt",
            {"(III)V",
                [](DesktopServices& s, const engine::JavaCall& c) {
                    s.googlePlayMessage(intArgument(c, 0), intArgument(c, 1));
                }}},
        {"doAnalytics_ScreenName",
            {"(Ljava/lang/String;)V",
                [](DesktopServices& s, const engine::JavaCall& c) { s.m_analytics.screen(textArgument(c, 0)); }}},
        {"doAnalytics_Event",
            {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                [](DesktopServices& s, const engine::JavaCall& c) {
                    s.m_analytics.event(textArgument(c, 0), textArgument(c, 1), textArgument(c, 2));
                }}},
        {"doSaveGame_SaveInfo",
            {"(ILjava/lang/String;Ljava/lang/String;)V",
                [](DesktopServices& s, const engine::JavaCall& c) {
                    s.saveToCloud(intArgument(c, 0), textArgument(c, 1), textArgument(c, 2));
                }}},
        {"doSaveGame_LoadInfo",
            {"(ILjava/lang/String;Ljava/lang/String;)V",
                [](DesktopServices& s, const engine::JavaCall& c) {
                    s.loadFromCloud(intArgument(c, 0), textArgument(c, 1), textArgument(c, 2));
                }}},
        {"doMsgToast",
            {"(Ljava/lang/String;)V",
                [](DesktopServices& s, const engine::JavaCall& c) { s.m_overlay.showToast(textArgument(c, 0)); }}},
        // Opening another application's store page needs the player's own click on desktop.
        {"doGameCall", {"(Ljava/lang/String;)V", [](DesktopServices&, const engine::JavaCall&) {}}},
    };
    if (call.classPath != hNetworkMessage::kJavaClass) {
        return false;
    }
    const auto method = kMethods.find(call.method);
    // The signature must match exactly, as in a JNI lookup; a known name with other parameter
    // types is refused.
    if (method == kMethods.end() || method->second.first != call.signature) {
        return false;
    }
    method->second.second(*this, call);
    return true;
}

// Local answers for codes the race did not take.
void DesktopServices::jniMessage(int code, int arg)
{
    // A race that is off or stopped leaves its codes to the switch, so kMultiPlay then shows the
    // no-opponent toast. The menu tick comes through even with a running race.
    if (m_race && m_race->jniMessage(code, arg)) {
        return;
    }
    switch (code) {
    case MessageCode::kSignIn:
        setSignedIn(true);
        break;
    case MessageCode::kSignOut:
        setSignedIn(false);
        break;
    case MessageCode::kMultiPlay:
        m_overlay.showToast(kNoOpponentText);
        break;
    case MessageCode::kLeaderBoards:
        m_overlay.showLeaderBoards(m_profile);
        break;
    case MessageCode::kAchievements:
        m_overlay.showAchievements(m_profile);
        break;
    case MessageCode::kAchievement:
        // True only for a first unlock of a number from 0 to 7, so the toast appears once and the
        // title lookup gets a valid number.
        if (m_profile.unlockAchievement(arg)) {
            m_overlay.showToast(std::string("Achievement unlocked: ") + DesktopProfile::achievementTitle(arg));
        }
        break;
    case kCodeShare:
        // A missing clipboard function and a failed copy give the same failure toast.
        m_overlay.showToast(m_copyToClipboard && m_copyToClipboard(kShareText) ? kSharedToast : kShareFailedToast);
        break;
    case kCodeInformation:
        m_overlay.showAbout(aboutRows(m_version));
        break;
    case kCodeInviteFriends:
    case kCodeInvitations:
        m_overlay.showToast(raceNeedsText(code));
        break;
    default:
        // Dialogs opening and closing, advertisements, the intro's ticks: nothing to show.
        if (const auto text = unavailableOnDesktopText(code)) {
            m_overlay.showToast(*text);
        }
        break;
    }
}

// The message code itself serves as the leader board's key. Other codes are ignored.
void DesktopServices::googlePlayMessage(int code, int value)
{
    if (code == MessageCode::kLeaderBoardStars || code == MessageCode::kLeaderBoardMultiWins) {
        m_profile.reportScore(code, value);
    }
}

// While signed out, nothing is uploaded and the game is not told.
void DesktopServices::saveToCloud(int, const std::string& name, const std::string& path)
{
    if (m_profile.isSignedIn()) {
        m_cloud.upload(name, path);
    }
}

void DesktopServices::loadFromCloud(int kind, const std::string& name, const std::string& path)
{
    // The game hears 'v' with the kind only after a successful download; signed out or failed, it
    // gets no answer.
    if (m_profile.isSignedIn() && m_cloud.download(name, path)) {
        answerGame('v', kind);
    }
}

// The profile is updated before the answer is queued, and the game is answered even when the state
// did not change.
void DesktopServices::setSignedIn(bool signedIn)
{
    m_profile.setSignedIn(signedIn);
    answerGame('g', signedIn ? 1 : 0);
}

void listenForOverlayKeys(const std::shared_ptr<DesktopServices>& services)
{
    auto listener = engine::KeyListener::create();
    // The captured pointer keeps the services alive as long as the listener exists. A key the
    // overlay takes goes no further; others continue to the game.
    listener->onKeyReleased = [services](engine::KeyEvent& event) {
        if (services->overlay().takeKey(event.keyCode())) {
            event.stopPropagation();
        }
    };
    engine::Director::instance().eventDispatcher().addKeyListenerWithFixedPriority(listener, -10);
}
