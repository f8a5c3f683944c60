#pragma once
// The two-player race on a message broker, as the Java side plays it for the game: quick-match
// pairing, invitations, the room's ready, counts, rematch and leaving, and the time-outs that keep
// either side from waiting forever. Runs on the main thread; time comes in through tick().
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/desktop/RaceGame.h"
#include "platform/desktop/RaceProtocol.h"
#include "platform/desktop/RaceTransport.h"

namespace race {

struct Timing {
    std::int64_t heartbeatMs = 1000;
    // A peer (or our own connection) silent for this long has gone.
    std::int64_t silenceMs = 4000;
    // An offer, an acceptance or a join waits this long for its answer.
    std::int64_t handshakeMs = 3000;
    // A declined or unanswered quick-match partner is skipped for this long.
    std::int64_t cooldownMs = 2000;
    std::int64_t searchMs = 60000;
    std::int64_t invitationMs = 30000;
    // How long a peer whose card was cleared must stay silent before it counts as gone.
    std::int64_t goneQuietMs = 1500;
    std::int64_t receivedInvitationMs = 60000;
};

struct Identity {
    Id id = 0;
    std::string name;
    std::string country;
};

class Session : public TransportListener {
public:
    static constexpr const char* kNoOpponentText = "No opponent is available right now.";
    static constexpr const char* kConnectionLostText = "Lost the connection to the race server.";
    static constexpr const char* kNobodyOnlineText = "No other player is online right now.";
    static constexpr const char* kNoInvitationsText = "No invitations right now.";
    static constexpr const char* kInvitationClosedText = "The invitation is no longer open.";
    static constexpr const char* kSearchingText = "Looking for an opponent...";

    // newId gives random non-zero ids for rooms; wallClockMs stamps messages for latency figures.
    Session(Transport& transport, GameSide& game, Identity identity, std::function<Id()> newId,
        std::function<std::int64_t()> wallClockMs, Timing timing = {});

    // The server as the player named it, for the toast when it cannot be reached.
    void setServerLabel(std::string label) { m_serverLabel = std::move(label); }

    void tick(std::int64_t nowMs);

    // The game's bridge codes.
    void quickMatch(); // 52
    void ready(); // 53
    void count(int cardsLeft); // 54
    void rematch(); // 56
    void leave(); // 57
    void inviteFriends(); // 60
    void openInvitations(); // 61
    void acceptInvitation(); // 64
    void giveUp(); // 66
    void menuShown(); // 82

    // From the side bar's lists.
    void invite(Id player);
    void acceptInvitationFrom(Id player);

    // Leaving for good: the peer learns it now, not from the broker's last will.
    void shutdown();

    bool isConnected() const { return m_connected; }
    bool isInRoom() const { return m_room.has_value(); }
    // A room, a search or an invitation is under way: its heartbeats and deadlines want the tick
    // on every frame. Otherwise the tick has nothing to do.
    bool needsTicks() const
    {
        return m_room.has_value() || m_seek != Seek::Off || m_outgoing.has_value() || m_joining.has_value()
            || !m_incoming.empty();
    }
    nlohmann::json dump() const;

    void transportConnected() override;
    void transportLost() override;
    void transportMessage(const std::string& topic, const std::string& payload) override;

private:
    enum class Seek { Off, Free, Offering, Accepting };
    struct Pending {
        Id peer = 0;
        Id room = 0;
        std::int64_t deadline = 0;
        std::string name;
        std::string country;
    };
    struct Room {
        Id id = 0;
        Id peer = 0;
        std::string peerName;
        std::string peerCountry;
        std::int64_t race = 1;
        std::int64_t started = 0;
        std::int64_t myReady = 0;
        std::int64_t peerReady = 0;
        std::int64_t mySeq = 0;
        std::int64_t peerSeq = 0;
        std::int64_t ownEchoSeq = 0;
        std::int64_t lastPeerMs = 0;
        std::int64_t lastEchoMs = 0;
        std::int64_t lastBeatMs = 0;
        // The peer's card was cleared (its last will, or anyone posing as the broker): it is gone
        // once our own probe has come back through the broker and the peer has stayed silent for
        // a while. If our connection drops first, the broker went and nobody won.
        std::int64_t peerGoneProbe = 0;
        std::int64_t peerGoneAt = 0;
    };
    struct Figures {
        std::vector<int> sentCounts;
        std::vector<int> receivedCounts;
        std::int64_t gaps = 0;
        std::int64_t stale = 0;
        std::int64_t rejected = 0;
        std::vector<std::int64_t> latencyMs;
    };

    void onPresence(Id player, const std::string& payload);
    void onLobby(const Handshake& handshake);
    void onInvite(const Handshake& handshake);
    void onRoom(Id room, const std::string& payload);

    void publishPresence();
    void sendHandshake(TopicKind topic, Id to, HandshakeKind kind, Id room);
    void sendRoom(char letter, int value = 0);
    void enterRoom(Id peer, Id room, const std::string& name, const std::string& country);
    void leaveRoom(bool tellPeer);
    void maybeStart();
    void tryOffer();
    void stopSeeking();
    void withdrawOutgoing();
    void forgetIncoming(Id player);
    void dropRoomTopic(Id room);

    Transport& m_transport;
    GameSide& m_game;
    Identity m_me;
    std::function<Id()> m_newId;
    std::function<std::int64_t()> m_wallClockMs;
    Timing m_timing;
    std::string m_serverLabel;
    std::int64_t m_now = 0;
    bool m_connected = false;

    std::map<Id, Presence> m_players;
    Seek m_seek = Seek::Off;
    Pending m_pairing;
    std::int64_t m_searchDeadline = 0;
    std::map<Id, std::int64_t> m_cooldown;

    std::optional<Pending> m_outgoing;
    std::optional<Pending> m_joining;
    std::map<Id, Pending> m_incoming;
    std::optional<Id> m_noticeFor;

    std::optional<Room> m_room;
    Figures m_figures;
};

} // namespace race
