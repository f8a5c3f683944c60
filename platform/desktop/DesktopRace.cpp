/*
 * Runs the two-player race by standing between the game's bridge codes, the broker transport and
 * the race session. Codes come in through jniMessage(), network events and side bar picks through
 * the Relay, and both routes bring the session's clock up to date first and decide afterwards
 * whether a per-frame tick is needed. The session answers through the GameSide overrides, which
 * queue bridge messages for the main thread or show panels and toasts. m_ticker doubles as the
 * running mark: it is set at the end of construction and reset by stop(), after which codes and
 * events are ignored.
 */
#include "platform/desktop/DesktopRace.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

#include <nlohmann/json.hpp>

#include "bridge/BridgeText.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "platform/desktop/MosquittoTransport.h"
#include "platform/desktop/RacePicker.h"
#include "platform/desktop/RaceSession.h"

namespace {

constexpr const char* kTickKey = "DesktopRace::tick";

// Steady time feeds the session's tick, so changing the system clock cannot stretch or cut a
// time-out.
std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Calendar time, handed to the session as a callback. Unlike steadyMs() it can jump when the
// system clock is set.
std::int64_t wallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Never returns 0: a zero draw is thrown away and drawn again.
race::Id randomId()
{
    // Seeded once, on the first call, from two 32-bit draws: 1 as the high half and 2 as the low
    // half give 0x0000000100000002.
    static std::mt19937_64 generator{[] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }()};
    race::Id id = 0;
    while (id == 0) {
        id = generator();
    }
    return id;
}

// Also given to the transport, whose callbacks run on the network thread. Through this queue the
// session is touched on the main thread only.
void post(std::function<void()> call)
{
    engine::Director::instance().postToMainThread(std::move(call));
}

} // namespace

// Hands the transport's events and the side bar's picks to the session while both live, and lets
// the race pace its tick after each.
class DesktopRace::Relay : public race::TransportListener {
public:
    // Not owned. Null after stop(), which makes forward() drop events that were still queued.
    race::Session* session = nullptr;
    std::function<void()> beforeEvent;
    std::function<void()> afterEvent;

    void transportConnected() override
    {
        forward([](race::Session& live) { live.transportConnected(); });
    }
    void transportLost() override
    {
        forward([](race::Session& live) { live.transportLost(); });
    }
    void transportMessage(const std::string& topic, const std::string& payload) override
    {
        forward([&](race::Session& live) { live.transportMessage(topic, payload); });
    }
    // The shared path for events and picks: catchUp() before the call, so the session dates it
    // correctly, and pace() after it, as the call may have started or ended work.
    template <typename Call> void forward(Call call)
    {
        if (session) {
            if (beforeEvent) {
                beforeEvent();
            }
            call(*session);
            if (afterEvent) {
                afterEvent();
            }
        }
    }
};

DesktopRace::DesktopRace(const DesktopRaceOptions& options, Toast toast)
    : m_toast(std::move(toast))
    , m_relay(std::make_shared<Relay>())
{
    // The fallback is chosen before the check, so a login name passes through
    // acceptedDisplayName() just as a chosen name does.
    const race::Identity me{randomId(), acceptedDisplayName(options.name.empty() ? defaultPlayerName() : options.name),
        acceptedCountryCode(options.country.empty() ? defaultPlayerCountry() : options.country)};
    // The transport keeps only a weak reference to the relay, so a queued event cannot keep the
    // race alive. The session holds a reference to the transport and must therefore be built after
    // it and destroyed before it, as the member order ensures.
    m_transport = std::make_unique<race::MosquittoTransport>(
        options.broker, "orvanta-" + race::formatId(me.id), race::presenceTopic(me.id), m_relay, post);
    m_session = std::make_unique<race::Session>(*m_transport, *this, me, randomId, wallMs);
    m_session->setServerLabel(options.broker.label());
    // The relay is wired before start(), so the first connection event already finds a session.
    m_relay->session = m_session.get();
    m_relay->beforeEvent = [this] { catchUp(); };
    m_relay->afterEvent = [this] { pace(); };
    std::string error;
    // A failed start is only logged: the race object stays and keeps taking the game's codes
    // without a connection.
    if (!m_transport->start(error)) {
        std::cerr << "orvanta: the two-player race is off: " << error << "\n";
    }
    // Time-outs and heartbeats run on the game's own frames, on the main thread.
    m_ticker = engine::Node::create();
    // The node is not added to a scene here, so it is entered by hand; stop() makes the matching
    // onExit() call.
    m_ticker->onEnter();
    pace();
}

// Gives the session one tick by hand when no frame tick is scheduled. With one scheduled, the
// frames already keep its clock current.
void DesktopRace::catchUp()
{
    // The session reads its clock from the tick: with no tick running it would date what comes
    // now (a search's end, a room's first heartbeat) from when the last race work stopped.
    if (m_ticker && !m_ticker->isScheduled(kTickKey)) {
        m_session->tick(steadyMs());
    }
}

// Can be called at any time: it schedules only when nothing is scheduled yet, and does nothing
// before the ticker exists or after stop().
void DesktopRace::pace()
{
    if (!m_ticker) {
        return;
    }
    // Everything that can start work for the tick comes through here (the game's codes, the
    // transport's events, the side bar's picks), so a still screen with no race under way is
    // not woken for it.
    if (!m_session->needsTicks()) {
        m_ticker->unschedule(kTickKey);
    } else if (!m_ticker->isScheduled(kTickKey)) {
        // The callback calls pace() again, so the tick removes itself on the frame where the
        // session runs out of work.
        m_ticker->schedule(kTickKey, [this](float) {
            m_session->tick(steadyMs());
            pace();
        });
    }
}

DesktopRace::~DesktopRace()
{
    stop();
}

// The order matters. The ticker goes first, so nothing below can schedule a tick again; the
// session shuts down while the transport can still carry its last messages; the relay is emptied
// last. Session and transport objects remain, so dump() still works afterwards.
void DesktopRace::stop()
{
    if (!m_ticker) {
        return;
    }
    m_ticker->unscheduleAllCallbacks();
    m_ticker->onExit();
    m_ticker.reset();
    m_session->shutdown();
    m_transport->stop();
    m_relay->session = nullptr;
    m_relay->beforeEvent = nullptr;
    m_relay->afterEvent = nullptr;
}

// After stop() every code is reported as not handled, which lets DesktopServices give its own
// answer.
bool DesktopRace::jniMessage(int code, int arg)
{
    if (!m_ticker) {
        return false;
    }
    catchUp();
    const bool handled = handleJniMessage(code, arg);
    pace();
    return handled;
}

// Maps a code to one session call. Only the card count uses arg.
bool DesktopRace::handleJniMessage(int code, int arg)
{
    switch (code) {
    case MessageCode::kMultiPlay:
        m_session->quickMatch();
        return true;
    case MessageCode::kMultiWaiting:
        m_session->ready();
        return true;
    case MessageCode::kMyCardCount:
        m_session->count(arg);
        return true;
    case MessageCode::kRematch:
        m_session->rematch();
        return true;
    case MessageCode::kLeaveRoom:
        m_session->leave();
        return true;
    case MessageCode::kInviteFriends:
        m_session->inviteFriends();
        return true;
    case MessageCode::kOpenInvitations:
        m_session->openInvitations();
        return true;
    case MessageCode::kAcceptInvitation:
        m_session->acceptInvitation();
        return true;
    case MessageCode::kWaitOver:
        m_session->giveUp();
        return true;
    case MessageCode::kMenuTick:
        // The main menu being built means this player is not in a race any more.
        m_session->menuShown();
        return false;
    default:
        return false;
    }
}

nlohmann::json DesktopRace::dump() const
{
    return m_session->dump();
}

// Without a value the message is one byte long, so the game can tell "no value" from 0. A value
// has to fit a signed char, -128 to 127.
void DesktopRace::letter(char letter, std::optional<int> value)
{
    post([letter, value] {
        const signed char message[2] = {static_cast<signed char>(letter), static_cast<signed char>(value.value_or(0))};
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(message, value ? 2 : 1);
    });
}

void DesktopRace::opponent(const std::string& name, const std::string& country, const std::string& ownCountry)
{
    // The strings are copied because the call runs later, when the caller's references may be
    // gone. One queued call sets all three together.
    post([name, country, ownCountry] {
        hNetworkMessage* network = hNetworkMessage::SharedInstance();
        network->RiceiveEnemyName(name);
        network->setEnemyNation(country);
        network->setMeNation(ownCountry);
    });
}

void DesktopRace::toast(const std::string& text)
{
    if (m_toast) {
        m_toast(text);
    }
}

void DesktopRace::showPlayers(const std::vector<race::PlayerEntry>& players)
{
    // The list may outlive the race at shutdown: it reaches the session through the relay only.
    RacePicker::show("Invite a player", players, [relay = std::weak_ptr<Relay>(m_relay)](std::uint64_t id) {
        // The lock fails once the race is destroyed. After a mere stop() it succeeds, but
        // forward() then finds no session and drops the pick.
        if (auto alive = relay.lock()) {
            alive->forward([id](race::Session& live) { live.invite(id); });
        }
    });
}

void DesktopRace::showInvitations(const std::vector<race::PlayerEntry>& invitations)
{
    RacePicker::show("Invitations", invitations, [relay = std::weak_ptr<Relay>(m_relay)](std::uint64_t id) {
        if (auto alive = relay.lock()) {
            alive->forward([id](race::Session& live) { live.acceptInvitationFrom(id); });
        }
    });
}

// A variable that is set but empty counts as missing, so LOGNAME still gets its turn.
std::string defaultPlayerName()
{
    for (const char* variable : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "Player";
}

std::string defaultPlayerCountry()
{
    // "en_GB.UTF-8" → "gb"; anything else → "none".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string locale(value);
        const std::size_t underscore = locale.find('_');
        // Requires two characters after the underscore: "en_GB" has it at 2 and a size of 5, which
        // just passes, while "en_G" does not.
        if (underscore != std::string::npos && locale.size() >= underscore + 3) {
            return acceptedCountryCode(locale.substr(underscore + 1, 2));
        }
        // The first variable with a value decides, even without a territory: LC_ALL=C gives "none"
        // whatever LANG says.
        return "none";
    }
    return "none";
}
