// The race's wire format: what passes the checks and what never reaches the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/RaceProtocol.h"
#include "platform/desktop/RaceSettings.h"

using namespace race;

namespace {
// The 16-digit text form of 0xa1. It is spliced into the JSON payloads below, and the decoded
// sender is compared with 0xa1.
const std::string kPeer = "00000000000000a1";
}

TEST(RaceProtocol, IdsAreSixteenLowerCaseHexDigitsAndNeverZero)
{
    // The refused texts each break one rule: upper case, 15 digits, 17 digits, the value zero, a
    // letter beyond f, and nothing at all. The path is exactly 16 characters long, so it is
    // refused for its characters and not its length.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"00000000000000a1", true},
        {"ffffffffffffffff", true},
        {"00000000000000A1", false},
        {"0000000000000a1", false},
        {"000000000000000a1", false},
        {"0000000000000000", false},
        {"00000000000000g1", false},
        {"../../../../etc/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseId(c.text).has_value(), c.valid) << c.text;
        if (c.valid) {
            // Formatting must put the leading zeros back: 0xa1 becomes fourteen zeros followed by
            // "a1".
            EXPECT_EQ(formatId(*parseId(c.text)), c.text);
        }
    }
}

TEST(RaceProtocol, TopicsNameTheirKindAndId)
{
    const Id id = 0xa1;
    EXPECT_EQ(presenceTopic(id), "orvanta/v1/presence/00000000000000a1");
    // The unknown topics have, in turn, a level too many, another version, an unlisted kind, a
    // path where the id belongs and no id.
    const struct {
        std::string topic;
        TopicKind kind;
    } cases[] = {
        {presenceTopic(id), TopicKind::Presence},
        {lobbyTopic(id), TopicKind::Lobby},
        {inviteTopic(id), TopicKind::Invite},
        {roomTopic(id), TopicKind::Room},
        {"orvanta/v1/room/00000000000000a1/extra", TopicKind::Unknown},
        {"orvanta/v2/room/00000000000000a1", TopicKind::Unknown},
        {"orvanta/v1/other/00000000000000a1", TopicKind::Unknown},
        {"orvanta/v1/presence/../../etc/passwd", TopicKind::Unknown},
        {"orvanta/v1/room", TopicKind::Unknown},
    };
    for (const auto& c : cases) {
        const TopicRef ref = parseTopic(c.topic);
        EXPECT_EQ(ref.kind, c.kind) << c.topic;
        // The id is compared for recognised kinds only; for Unknown the test expects nothing of
        // it.
        if (c.kind != TopicKind::Unknown) {
            EXPECT_EQ(ref.id, id) << c.topic;
        }
    }
}

TEST(RaceProtocol, RoomMessagesAreCheckedBeforeAnythingReadsThem)
{
    // A "p" needs a whole number n: 0 and 37 pass, while 53, -1, a string and a missing n are
    // refused. "y" passes without n and then has value 0. Race and seq must be whole numbers from
    // 1 up, and the version must be 1. The last row is well formed apart from an extra field of
    // 600 characters, which makes it too long.
    const struct {
        std::string payload;
        bool valid;
        char letter;
        int value;
    } cases[] = {
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"p","n":37})", true, 'p', 37},
        {R"({"v":1,"from":")" + kPeer + R"(","race":2,"seq":9,"t":"y"})", true, 'y', 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"p","n":0})", true, 'p', 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"p","n":53})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"p","n":-1})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"p"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"p","n":"5"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"q"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":3,"t":"pz"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":0,"t":"k"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":1.5,"t":"k"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":0,"seq":1,"t":"k"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","seq":1,"t":"k"})", false, 0, 0},
        {R"({"v":2,"from":")" + kPeer + R"(","race":1,"seq":1,"t":"k"})", false, 0, 0},
        {R"({"v":1,"from":"A1","race":1,"seq":1,"t":"k"})", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":1,"t":"k","at":-4})", false, 0, 0},
        {R"([1,2,3])", false, 0, 0},
        {"not json", false, 0, 0},
        {"", false, 0, 0},
        {R"({"v":1,"from":")" + kPeer + R"(","race":1,"seq":1,"t":"k","pad":")" + std::string(600, 'x') + "\"}", false,
            0, 0},
    };
    for (const auto& c : cases) {
        const auto message = decodeRoomMessage(c.payload);
        // Fatal, because the lines below dereference the message and must not do so when a valid
        // row failed to decode.
        ASSERT_EQ(message.has_value(), c.valid) << c.payload;
        if (c.valid) {
            // The letter and value of refused rows are fillers that are not compared.
            EXPECT_EQ(message->letter, c.letter) << c.payload;
            EXPECT_EQ(message->value, c.value) << c.payload;
            EXPECT_EQ(message->from, 0xa1u);
        }
    }
}

TEST(RaceProtocol, RoomMessagesRoundTrip)
{
    // The fields are sender, race, sequence number, letter, value and sending time. The time in
    // milliseconds does not fit in 32 bits, so a narrowed field would show up in the last check.
    const RoomMessage sent{0xa1, 3, 41, 'p', 12, 1700000000123};
    const auto back = decodeRoomMessage(encodeRoomMessage(sent));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->from, sent.from);
    EXPECT_EQ(back->race, 3);
    EXPECT_EQ(back->seq, 41);
    EXPECT_EQ(back->letter, 'p');
    EXPECT_EQ(back->value, 12);
    EXPECT_EQ(back->sentAtMs, sent.sentAtMs);
}

TEST(RaceProtocol, HandshakesBelongToTheirTopics)
{
    // An offer is good on the lobby topic only and an invite on the invite topic only, so a
    // handshake sent to the wrong topic does not decode.
    const Handshake offer{HandshakeKind::Offer, 0xa1, 0xb2, "Ann", "gb"};
    const Handshake invite{HandshakeKind::Invite, 0xa1, 0xb2, "Ann", "gb"};
    const Handshake accept{HandshakeKind::Accept, 0xa1, 0xb2, {}, {}};
    EXPECT_TRUE(decodeHandshake(encodeHandshake(offer), TopicKind::Lobby));
    EXPECT_FALSE(decodeHandshake(encodeHandshake(offer), TopicKind::Invite));
    EXPECT_TRUE(decodeHandshake(encodeHandshake(invite), TopicKind::Invite));
    EXPECT_FALSE(decodeHandshake(encodeHandshake(invite), TopicKind::Lobby));
    // An accept answers either kind, so it decodes on both topics, even with an empty name and
    // country. A room topic carries no handshakes.
    EXPECT_TRUE(decodeHandshake(encodeHandshake(accept), TopicKind::Lobby));
    EXPECT_TRUE(decodeHandshake(encodeHandshake(accept), TopicKind::Invite));
    EXPECT_FALSE(decodeHandshake(encodeHandshake(accept), TopicKind::Room));
    // The room must be a well-formed id, and "zz" is not.
    EXPECT_FALSE(decodeHandshake(
        R"({"v":1,"t":"offer","from":"00000000000000a1","room":"zz","name":"A","country":"gb"})", TopicKind::Lobby));
    // Unlike an accept, an offer without a name and country is refused.
    EXPECT_FALSE(decodeHandshake(
        R"({"v":1,"t":"offer","from":"00000000000000a1","room":"00000000000000b2"})", TopicKind::Lobby));
}

TEST(RaceProtocol, PeerTextIsCleanedBeforeItIsKept)
{
    const auto presence = decodePresence(
        R"({"v":1,"id":"00000000000000a1","name":"Ann\u0007\u0000x","country":"../","state":"seeking"})");
    ASSERT_TRUE(presence);
    // Each control character becomes U+FFFD, which is EF BF BD in UTF-8. The "x" shows that the
    // NUL does not cut the name short.
    EXPECT_EQ(presence->name, "Ann\xEF\xBF\xBD\xEF\xBF\xBDx");
    // A bad country is replaced and the card kept, while an unknown state or a name of the wrong
    // type, tested below, refuses the whole card.
    EXPECT_EQ(presence->country, "none");
    EXPECT_EQ(presence->state, PresenceState::Seeking);
    const auto flagged = decodePresence(R"({"v":1,"id":"00000000000000a1","name":"Bo","country":"FR","state":"idle"})");
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->country, "fr");
    EXPECT_FALSE(decodePresence(R"({"v":1,"id":"00000000000000a1","name":"Bo","country":"fr","state":"away"})"));
    EXPECT_FALSE(decodePresence(R"({"v":1,"id":"00000000000000a1","name":7,"country":"fr","state":"idle"})"));
    // Far over the limit on purpose: a name this long is refused and not shortened.
    const std::string longName(300, 'n');
    EXPECT_FALSE(decodePresence(
        R"({"v":1,"id":"00000000000000a1","name":")" + longName + R"(","country":"fr","state":"idle"})"));
}

TEST(RaceSettings, BrokerAddresses)
{
    // Without a port the default 1883 applies. An IPv6 address needs brackets, since its own
    // colons could not be told from the one before the port. Ports run from 1 to 65535, so 0 and
    // 65536 are both refused.
    const struct {
        const char* text;
        bool valid;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1", true, "127.0.0.1", 1883},
        {"127.0.0.1:1884", true, "127.0.0.1", 1884},
        {"broker.example:8883", true, "broker.example", 8883},
        {"[::1]:1999", true, "::1", 1999},
        {"[::1]", true, "::1", 1883},
        {"::1", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12ab", false, "", 0},
        {":1883", false, "", 0},
        {"", false, "", 0},
        {"a b:1883", false, "", 0},
        {"[::1", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto address = parseBrokerAddress(c.text);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(address->host, c.host);
            EXPECT_EQ(address->port, c.port);
        }
    }
}

TEST(RaceSettings, TheDesktopSettingsFileGivesTheBrokerAndAKeptAsideDamagedFileGivesDefaults)
{
    // The folder ends in a slash because file names are appended to it directly.
    const std::string folder = ::testing::TempDir() + "orvanta-race-settings/";
    // The first check below needs a folder without a settings file, so one from an earlier run has
    // to go.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + kDesktopSettingsFileName;

    // No file exists yet, so this is the built-in default.
    EXPECT_EQ(brokerSettingsFromFile(folder).label(), "127.0.0.1:1883");

    std::ofstream(path) << R"({"race": {"broker": "mqtt.example:8883", "user": "ann", "password": "s3cret",
        "tls": true, "cafile": "/etc/ca.pem"}, "window": {"x": 4}})";
    // The stream above was a temporary and is closed by now, so the whole file is read. The
    // "window" section is none of the broker's business and does no harm.
    const BrokerSettings settings = brokerSettingsFromFile(folder);
    EXPECT_EQ(settings.label(), "mqtt.example:8883");
    EXPECT_EQ(settings.user, "ann");
    EXPECT_EQ(settings.password, "s3cret");
    EXPECT_TRUE(settings.tls);
    EXPECT_EQ(settings.caFile, "/etc/ca.pem");

    // A bad address or field of the wrong type leaves that setting at its default.
    std::ofstream(path) << R"({"race": {"broker": "host:99999", "tls": "yes", "user": 7}})";
    // Opening the file again truncated it, so nothing of the first settings can show through. Port
    // 99999 is out of range, "yes" is a string and 7 a number: the three fall back separately.
    const BrokerSettings partial = brokerSettingsFromFile(folder);
    EXPECT_EQ(partial.label(), "127.0.0.1:1883");
    EXPECT_FALSE(partial.tls);
    EXPECT_TRUE(partial.user.empty());

    std::ofstream(path) << "{ not json";
    // Reading has a side effect here: a file that is not JSON is moved out of the way. The checks
    // on the folder must therefore come after this call.
    EXPECT_EQ(brokerSettingsFromFile(folder).label(), "127.0.0.1:1883");
    EXPECT_FALSE(std::filesystem::exists(path));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A find result of 0 means that the name starts with the settings file's name. The
        // original is already known to be gone, so a match is the copy that was kept.
        keptAside = keptAside || entry.path().filename().string().find(kDesktopSettingsFileName) == 0;
    }
    EXPECT_TRUE(keptAside);

    std::ofstream(folder + "password") << "pa ss\nsecond line\n";
    // Only the first line counts, without its newline; the space inside it is kept.
    EXPECT_EQ(readSecretFile(folder + "password"), "pa ss");
    // A missing file gives an empty optional, which is distinct from an empty password.
    EXPECT_FALSE(readSecretFile(folder + "missing"));
}
