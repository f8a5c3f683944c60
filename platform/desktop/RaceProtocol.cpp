/*
 * Turns ids, presence cards, handshakes and room messages into topics and JSON text, and received
 * text back into checked values. Each payload decoder starts with parseObject, which tests size,
 * syntax and version, then reads through the field helpers, which answer nullopt for a missing,
 * mistyped or out-of-range field. One bad field that the decoder reads rejects the whole message.
 * No state is kept between calls, and an encoder and its decoder must agree on the field names.
 */
#include "platform/desktop/RaceProtocol.h"

#include <array>

#include <nlohmann/json.hpp>

#include "bridge/BridgeText.h"

namespace race {

namespace {

constexpr std::string_view kTopicRoot = "orvanta/v1/";
// Sixteen digits of four bits each cover the 64-bit Id exactly.
constexpr std::size_t kIdDigits = 16;
// Longest name accepted on the wire, before the bridge's own cut.
constexpr std::size_t kMaxWireNameBytes = 200;

struct KindName {
    HandshakeKind kind;
    const char* name;
};
// Searched by kind when encoding and by name when decoding. A new kind needs a row here: without
// one it would be sent without its "t" field, and the receiver would refuse it.
constexpr std::array kHandshakeNames{
    KindName{HandshakeKind::Offer, "offer"},
    KindName{HandshakeKind::Accept, "accept"},
    KindName{HandshakeKind::Confirm, "confirm"},
    KindName{HandshakeKind::Decline, "decline"},
    KindName{HandshakeKind::Invite, "invite"},
    KindName{HandshakeKind::Withdraw, "withdraw"},
};

std::string topic(std::string_view branch, Id id)
{
    std::string text(kTopicRoot);
    text += branch;
    text += '/';
    text += formatId(id);
    return text;
}

// The payload as a JSON object of our version, or nothing.
std::optional<nlohmann::json> parseObject(std::string_view payload)
{
    // The size is tested before parsing, so an oversized payload costs no parse.
    if (payload.empty() || payload.size() > kMaxPayloadBytes) {
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which fails
    // the object test below.
    nlohmann::json json = nlohmann::json::parse(payload.begin(), payload.end(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto version = json.find("v");
    // The version must be a JSON integer; "1" as a string or 1.0 is refused.
    if (version == json.end() || !version->is_number_integer() || version->get<std::int64_t>() != kProtocolVersion) {
        return std::nullopt;
    }
    return json;
}

// Ids travel as strings, so a JSON number is refused. What parseId refuses, zero included, comes
// back as nullopt too.
std::optional<Id> idField(const nlohmann::json& json, const char* key)
{
    const auto field = json.find(key);
    if (field == json.end() || !field->is_string()) {
        return std::nullopt;
    }
    return parseId(field->get_ref<const std::string&>());
}

std::optional<std::string> textField(const nlohmann::json& json, const char* key)
{
    const auto field = json.find(key);
    // The limit counts bytes, not characters, and holds for each field read through here, not just
    // names.
    if (field == json.end() || !field->is_string() || field->get_ref<const std::string&>().size() > kMaxWireNameBytes) {
        return std::nullopt;
    }
    return field->get<std::string>();
}

// Both bounds are inclusive. An unsigned number above INT64_MAX turns negative in the conversion
// below and so falls under low, which is 0 or 1 for the callers here.
std::optional<std::int64_t> wholeField(const nlohmann::json& json, const char* key, std::int64_t low, std::int64_t high)
{
    const auto field = json.find(key);
    if (field == json.end() || !field->is_number_integer()) {
        return std::nullopt;
    }
    const std::int64_t value = field->get<std::int64_t>();
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

const char* stateName(PresenceState state)
{
    switch (state) {
    case PresenceState::Seeking:
        return "seeking";
    case PresenceState::Racing:
        return "racing";
    case PresenceState::Idle:
    default:
        return "idle";
    }
}

} // namespace

// Fills the text from the right, four bits at a time: 0x2f becomes fourteen zeros followed by
// "2f".
std::string formatId(Id id)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(kIdDigits, '0');
    for (std::size_t index = kIdDigits; index > 0; --index) {
        text[index - 1] = kDigits[id & 0xF];
        id >>= 4;
    }
    return text;
}

// Upper case, prefixes and other lengths are refused, so an id has exactly one spelling and
// formatId gives back the text that was parsed. Zero is refused because it stands for no id.
std::optional<Id> parseId(std::string_view text)
{
    if (text.size() != kIdDigits) {
        return std::nullopt;
    }
    Id id = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        id = (id << 4) | static_cast<Id>(digit);
    }
    if (id == 0) {
        return std::nullopt;
    }
    return id;
}

std::string presenceTopic(Id player)
{
    return topic("presence", player);
}

std::string lobbyTopic(Id player)
{
    return topic("lobby", player);
}

std::string inviteTopic(Id player)
{
    return topic("invite", player);
}

std::string roomTopic(Id room)
{
    return topic("room", room);
}

// Returns the default TopicRef, kind Unknown, for whatever does not fit. After the root is cut,
// "lobby/00000000000000ab" gives Lobby with id 0xab; a further level after the id fails, since
// parseId then sees more than sixteen characters.
TopicRef parseTopic(std::string_view text)
{
    if (text.substr(0, kTopicRoot.size()) != kTopicRoot) {
        return {};
    }
    text.remove_prefix(kTopicRoot.size());
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    const std::string_view branch = text.substr(0, slash);
    const auto id = parseId(text.substr(slash + 1));
    if (!id) {
        return {};
    }
    if (branch == "presence") {
        return {TopicKind::Presence, *id};
    }
    if (branch == "lobby") {
        return {TopicKind::Lobby, *id};
    }
    if (branch == "invite") {
        return {TopicKind::Invite, *id};
    }
    if (branch == "room") {
        return {TopicKind::Room, *id};
    }
    return {};
}

std::string encodePresence(const Presence& presence)
{
    const nlohmann::json json{
        {"v", kProtocolVersion},
        {"id", formatId(presence.id)},
        {"name", presence.name},
        {"country", presence.country},
        {"state", stateName(presence.state)},
    };
    // With the default handler dump throws on invalid UTF-8; replace puts a substitute character
    // into a broken name instead.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Presence> decodePresence(std::string_view payload)
{
    const auto json = parseObject(payload);
    if (!json) {
        return std::nullopt;
    }
    const auto id = idField(*json, "id");
    const auto name = textField(*json, "name");
    const auto country = textField(*json, "country");
    const auto state = textField(*json, "state");
    if (!id || !name || !country || !state) {
        return std::nullopt;
    }
    // The peer's name and country pass the bridge's text rules here, so callers hold only the
    // accepted forms. Idle is provisional until the state text is read.
    Presence presence{*id, acceptedDisplayName(*name), acceptedCountryCode(*country), PresenceState::Idle};
    if (*state == "seeking") {
        presence.state = PresenceState::Seeking;
    } else if (*state == "racing") {
        presence.state = PresenceState::Racing;
    } else if (*state != "idle") {
        // An unknown state rejects the card instead of counting as idle.
        return std::nullopt;
    }
    return presence;
}

std::string encodeHandshake(const Handshake& handshake)
{
    nlohmann::json json{
        {"v", kProtocolVersion},
        {"from", formatId(handshake.from)},
        {"room", formatId(handshake.room)},
    };
    for (const KindName& entry : kHandshakeNames) {
        if (entry.kind == handshake.kind) {
            json["t"] = entry.name;
        }
    }
    // Only the opening messages carry a name. The later kinds refer to a room for which both sides
    // already hold the other's name, from the presence card or from the opening message.
    if (handshake.kind == HandshakeKind::Offer || handshake.kind == HandshakeKind::Invite) {
        json["name"] = handshake.name;
        json["country"] = handshake.country;
    }
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Handshake> decodeHandshake(std::string_view payload, TopicKind topic)
{
    const auto json = parseObject(payload);
    if (!json) {
        return std::nullopt;
    }
    const auto kindText = textField(*json, "t");
    const auto from = idField(*json, "from");
    const auto room = idField(*json, "room");
    if (!kindText || !from || !room) {
        return std::nullopt;
    }
    std::optional<HandshakeKind> kind;
    for (const KindName& entry : kHandshakeNames) {
        if (*kindText == entry.name) {
            kind = entry.kind;
        }
    }
    if (!kind) {
        return std::nullopt;
    }
    // Accept, confirm and decline belong to both handshakes, so they pass on either topic. An
    // offer passes only on a lobby topic, invite and withdraw only on an invite topic.
    const bool pairing = *kind == HandshakeKind::Offer || *kind == HandshakeKind::Accept
        || *kind == HandshakeKind::Confirm || *kind == HandshakeKind::Decline;
    const bool inviting = *kind != HandshakeKind::Offer;
    if ((topic == TopicKind::Lobby && !pairing) || (topic == TopicKind::Invite && !inviting)
        || (topic != TopicKind::Lobby && topic != TopicKind::Invite)) {
        return std::nullopt;
    }
    Handshake handshake{*kind, *from, *room, {}, {}};
    if (*kind == HandshakeKind::Offer || *kind == HandshakeKind::Invite) {
        const auto name = textField(*json, "name");
        const auto country = textField(*json, "country");
        if (!name || !country) {
            return std::nullopt;
        }
        handshake.name = acceptedDisplayName(*name);
        handshake.country = acceptedCountryCode(*country);
    }
    return handshake;
}

std::string encodeRoomMessage(const RoomMessage& message)
{
    nlohmann::json json{
        {"v", kProtocolVersion},
        {"from", formatId(message.from)},
        {"race", message.race},
        {"seq", message.seq},
        {"t", std::string(1, message.letter)},
    };
    // The count goes out with 'p' only, and the decoder demands it there.
    if (message.letter == 'p') {
        json["n"] = message.value;
    }
    // Zero means the sender has no clock. The field is then left out, and the receiver's sentAtMs
    // stays 0.
    if (message.sentAtMs > 0) {
        json["at"] = message.sentAtMs;
    }
    // The default error handling will do here, as the only text is two hex ids' worth of digits at
    // most and one letter.
    return json.dump();
}

std::optional<RoomMessage> decodeRoomMessage(std::string_view payload)
{
    const auto json = parseObject(payload);
    if (!json) {
        return std::nullopt;
    }
    const auto from = idField(*json, "from");
    // Race and sequence numbers count from 1, so 0 is refused.
    const auto raceNumber = wholeField(*json, "race", 1, kMaxRace);
    const auto seq = wholeField(*json, "seq", 1, kMaxSequence);
    const auto letter = textField(*json, "t");
    if (!from || !raceNumber || !seq || !letter || letter->size() != 1) {
        return std::nullopt;
    }
    const char c = (*letter)[0];
    if (c != 'y' && c != 'p' && c != 'r' && c != 'z' && c != 'k') {
        return std::nullopt;
    }
    RoomMessage message{*from, *raceNumber, *seq, c, 0, 0};
    if (c == 'p') {
        // The upper bound of 52 also makes the narrowing to int below lossless.
        const auto count = wholeField(*json, "n", 0, 52);
        if (!count) {
            return std::nullopt;
        }
        message.value = static_cast<int>(*count);
    }
    // Optional, but once present it must be valid: an "at" of 0 or a string rejects the message.
    if (json->contains("at")) {
        const auto at = wholeField(*json, "at", 1, INT64_MAX);
        if (!at) {
            return std::nullopt;
        }
        message.sentAtMs = *at;
    }
    return message;
}

} // namespace race
