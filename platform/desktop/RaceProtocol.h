#pragma once
// The race's wire format on the broker: topics and the JSON payloads, built and checked here only.
// Peer text never becomes a topic: ids are parsed to numbers and topics are formatted from them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace race {

// A player's id for one broker connection, and a room's id: random, never 0.
using Id = std::uint64_t;

inline constexpr std::size_t kMaxPayloadBytes = 512;
inline constexpr int kProtocolVersion = 1;
inline constexpr const char* kPresenceFilter = "orvanta/v1/presence/+";
// The highest race number of one room and the highest sequence number accepted from a peer.
inline constexpr std::int64_t kMaxRace = 1000000;
inline constexpr std::int64_t kMaxSequence = 1LL << 40;

// Sixteen lower-case hex digits.
std::string formatId(Id id);
std::optional<Id> parseId(std::string_view text);

std::string presenceTopic(Id player);
std::string lobbyTopic(Id player);
std::string inviteTopic(Id player);
std::string roomTopic(Id room);

enum class TopicKind { Presence, Lobby, Invite, Room, Unknown };
struct TopicRef {
    TopicKind kind = TopicKind::Unknown;
    Id id = 0;
};
TopicRef parseTopic(std::string_view topic);

enum class PresenceState { Idle, Seeking, Racing };
struct Presence {
    Id id = 0;
    std::string name;
    std::string country;
    PresenceState state = PresenceState::Idle;
};
std::string encodePresence(const Presence& presence);
// Names and country codes come back through the bridge's text rules.
std::optional<Presence> decodePresence(std::string_view payload);

// Quick-match pairing on the lobby topics, invitations on the invite topics.
enum class HandshakeKind { Offer, Accept, Confirm, Decline, Invite, Withdraw };
struct Handshake {
    HandshakeKind kind = HandshakeKind::Offer;
    Id from = 0;
    Id room = 0;
    std::string name; // offer, invite
    std::string country; // offer, invite
};
std::string encodeHandshake(const Handshake& handshake);
// Only the kinds that belong on the topic: offers on a lobby topic, invitations on an invite topic.
std::optional<Handshake> decodeHandshake(std::string_view payload, TopicKind topic);

// One message of a race room. Letters: y ready, p count (0-52), r rematch, z leaving, k heartbeat.
struct RoomMessage {
    Id from = 0;
    std::int64_t race = 1;
    std::int64_t seq = 1;
    char letter = 'k';
    int value = 0;
    // The sender's wall clock in milliseconds: for latency figures only, never for decisions.
    std::int64_t sentAtMs = 0;
};
std::string encodeRoomMessage(const RoomMessage& message);
std::optional<RoomMessage> decodeRoomMessage(std::string_view payload);

} // namespace race
