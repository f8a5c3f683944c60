// The race logic between sessions on an in-memory broker: pairing, the room, leaving and the
// time-outs, with the clock in the test's hands.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/desktop/RaceSession.h"

using namespace race;

namespace {

// Tells whether a subscription covers a topic, knowing exact names and one "+" as the last level.
// The prefix keeps its slash, so "a/+" gives "a/" and covers "a/b" but not "a/b/c", which has a
// further slash after the prefix.
bool topicMatches(const std::string& filter, const std::string& topic)
{
    if (filter.size() >= 2 && filter.compare(filter.size() - 2, 2, "/+") == 0) {
        const std::string prefix = filter.substr(0, filter.size() - 1);
        return topic.compare(0, prefix.size(), prefix) == 0 && topic.find('/', prefix.size()) == std::string::npos;
    }
    return filter == topic;
}

// Declared ahead because the two classes refer to each other: the transport publishes to the
// broker, and the broker delivers to its transports.
class Broker;

// One client's connection: what it subscribed to; a cut connection drops everything it sends.
class FakeTransport : public Transport {
public:
    FakeTransport(Broker& broker)
        : m_broker(broker)
    {
    }
    void publish(const std::string& topic, const std::string& payload, bool retain) override;
    // Only records the filter. Retained messages are handed out in Broker::connect, not on a later
    // subscription.
    void subscribe(const std::string& topic) override { subscriptions.insert(topic); }
    void unsubscribe(const std::string& topic) override { subscriptions.erase(topic); }

    std::set<std::string> subscriptions;
    // Player sets this before attaching the transport to the broker, which calls it without a null
    // check.
    TransportListener* listener = nullptr;
    // Works both ways: publish() drops what is sent and pump() skips this client. Tests can still
    // hand a message straight to the session.
    bool cut = false;
    // Keeps what the session tried to send, even over a cut connection, so that a test can replay
    // a message later.
    std::vector<std::pair<std::string, std::string>> sent;

private:
    Broker& m_broker;
};

// An in-memory broker that delivers nothing by itself. publish() only queues, and pump() hands the
// queue out in order, so a session that publishes while handling a message does not re-enter
// another session. It keeps plain pointers to the transports, which must stay alive and in place
// for as long as it delivers.
class Broker {
public:
    void attach(FakeTransport& transport) { m_clients.push_back(&transport); }
    void publish(const std::string& topic, const std::string& payload, bool retain)
    {
        // One message is kept per topic, the latest. An empty payload takes the place of the old
        // one and connect() skips it, which is how a card is cleared.
        if (retain) {
            m_retained[topic] = payload;
        }
        m_queue.push_back({topic, payload});
    }
    // Delivers until nothing is left to deliver, as a broker on a quiet network would.
    void pump()
    {
        // The limit of 10000 messages ends the loop even if two sessions keep answering each
        // other; what remains stays queued.
        for (int guard = 0; guard < 10000 && !m_queue.empty(); ++guard) {
            // A copy, not a reference: the entry is popped next, and the handlers may add to the
            // queue while the message is in use.
            const auto [topic, payload] = m_queue.front();
            m_queue.pop_front();
            for (FakeTransport* client : m_clients) {
                if (client->cut) {
                    continue;
                }
                for (const std::string& filter : client->subscriptions) {
                    if (topicMatches(filter, topic)) {
                        client->listener->transportMessage(topic, payload);
                        // One delivery per client, even if two of its filters match. Leaving the
                        // loop here also matters because the handler may have changed the set
                        // being walked.
                        break;
                    }
                }
            }
        }
    }
    // A connection comes up: retained messages for what it subscribes to arrive.
    void connect(FakeTransport& client)
    {
        // Comes first so that the subscriptions the session makes on connecting count when the
        // retained messages are matched below.
        client.listener->transportConnected();
        for (const auto& [topic, payload] : m_retained) {
            for (const std::string& filter : client.subscriptions) {
                if (topicMatches(filter, topic) && !payload.empty()) {
                    client.listener->transportMessage(topic, payload);
                }
            }
        }
    }

private:
    std::vector<FakeTransport*> m_clients;
    std::map<std::string, std::string> m_retained;
    std::deque<std::pair<std::string, std::string>> m_queue;
};

void FakeTransport::publish(const std::string& topic, const std::string& payload, bool retain)
{
    sent.push_back({topic, payload});
    if (!cut) {
        m_broker.publish(topic, payload, retain);
    }
}

// A letter as the game received it, with its number if it came with one. The defaulted comparison
// lets tests compare whole lists.
struct Letter {
    char letter;
    std::optional<int> value;
    bool operator==(const Letter& other) const = default;
};

// Stands in for the game and records what the session tells it. Letters and toasts pile up, so
// tests clear the letters to look at one step alone; the player and invitation lists hold the last
// one shown.
class RecordingGame : public GameSide {
public:
    void letter(char c, std::optional<int> value) override { letters.push_back({c, value}); }
    void opponent(const std::string& name, const std::string& country, const std::string& own) override
    {
        opponentName = name;
        opponentCountry = country;
        ownCountry = own;
    }
    void toast(const std::string& text) override { toasts.push_back(text); }
    void showPlayers(const std::vector<PlayerEntry>& list) override { players = list; }
    void showInvitations(const std::vector<PlayerEntry>& list) override { invitations = list; }

    // The letters run together in order of arrival, without their numbers, so a test can compare a
    // whole exchange with a string such as "xw".
    std::string text() const
    {
        std::string out;
        for (const Letter& l : letters) {
            out += l.letter;
        }
        return out;
    }
    bool saw(char c) const { return text().find(c) != std::string::npos; }

    std::vector<Letter> letters;
    std::string opponentName, opponentCountry, ownCountry;
    std::vector<std::string> toasts;
    std::vector<PlayerEntry> players, invitations;
};

// One client with its transport, game and session. The session refers to the transport and the
// game and its id source captures this object, so those members are declared before it and a
// Player must not be copied or moved.
struct Player {
    Player(Broker& broker, Id id, const std::string& name, const std::string& country)
        : transport(broker)
        , session(
              transport, game, Identity{id, name, country}, [this] { return ++nextId; }, [] { return 0; })
    {
        transport.listener = &session;
        broker.attach(transport);
        // Gives each player its own range of generated ids: 0x10 starts at 16001 and 0x20 at
        // 32001, so two players' ids do not meet in these short tests.
        nextId = id * 1000;
    }
    FakeTransport transport;
    RecordingGame game;
    Id nextId = 0;
    Session session;
};

// Sets up players on one broker under a clock that moves only in advance(). Nothing happens in the
// background: a test calls a session, pumps the broker to deliver, and advances the time when a
// deadline matters.
class RaceSessionTest : public ::testing::Test {
protected:
    // The session gets the current time before it connects. The final pump spreads the newcomer's
    // messages, so players added earlier know about it on return. The reference stays good when
    // more players are added, because the vector holds pointers.
    Player& add(Id id, const std::string& name, const std::string& country = "gb")
    {
        players.push_back(std::make_unique<Player>(broker, id, name, country));
        Player& player = *players.back();
        player.session.tick(now);
        broker.connect(player.transport);
        broker.pump();
        return player;
    }
    // Moves every session's clock on in steps of 100 ms, delivering as it goes.
    void advance(std::int64_t ms)
    {
        // Time moves in whole steps: advance(250) takes three and moves the clock 300 ms.
        for (std::int64_t passed = 0; passed < ms; passed += 100) {
            now += 100;
            for (auto& player : players) {
                // A frozen player misses its ticks but stays connected and still receives
                // messages, like a program that hangs while its connection stays up.
                if (!frozen.count(player.get())) {
                    player->session.tick(now);
                }
            }
            // Delivering within each step keeps the time-outs honest: a message sent at one tick
            // has arrived before the next.
            broker.pump();
        }
    }
    // Takes two idle players into a common room. It can be used again on the same players once
    // they have left their room.
    void pair(Player& a, Player& b)
    {
        a.session.quickMatch();
        b.session.quickMatch();
        broker.pump();
        // Two more ticks for both sides before the rooms are checked.
        advance(200);
        ASSERT_TRUE(a.session.isInRoom());
        ASSERT_TRUE(b.session.isInRoom());
    }
    // Both flags are needed; with just one the race does not begin.
    void start(Player& a, Player& b)
    {
        a.session.ready();
        b.session.ready();
        broker.pump();
    }
    // The peer's card disappears as the broker's last will would clear it.
    void lastWill(Player& gone)
    {
        // The link is cut before the card is cleared. A player who is still connected puts the
        // card back, as a later test shows, and that would undo the will.
        gone.transport.cut = true;
        broker.publish(presenceTopic(idOf(gone)), "", true);
        broker.pump();
    }
    // Player does not keep its id, so it is read back from the session's dump.
    static Id idOf(Player& player) { return *parseId(player.session.dump()["id"].get<std::string>()); }

    Broker broker;
    std::vector<std::unique_ptr<Player>> players;
    // Players whose clocks advance() leaves alone.
    std::set<Player*> frozen;
    std::int64_t now = 1000;
};

} // namespace

TEST_F(RaceSessionTest, QuickMatchPairsTwoSeekersAndTellsBothGamesTheOpponentFirst)
{
    Player& ann = add(0x10, "Ann", "gb");
    Player& bob = add(0x20, "Bob", "fr");
    pair(ann, bob);
    // Exact text, so a letter sent twice or in the other order fails as well.
    EXPECT_EQ(ann.game.text(), "xw");
    EXPECT_EQ(bob.game.text(), "xw");
    EXPECT_EQ(ann.game.opponentName, "Bob");
    EXPECT_EQ(ann.game.opponentCountry, "fr");
    EXPECT_EQ(ann.game.ownCountry, "gb");
    EXPECT_EQ(bob.game.opponentName, "Ann");
    // Both sides must have settled on the same room, not each on an offer of its own.
    EXPECT_EQ(ann.session.dump()["room"]["id"], bob.session.dump()["room"]["id"]);
}

TEST_F(RaceSessionTest, TheStartWaitsForBothPlayersToBeReady)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    ann.session.ready();
    broker.pump();
    // One ready flag starts nobody, not even the player who sent it.
    EXPECT_FALSE(ann.game.saw('s'));
    EXPECT_FALSE(bob.game.saw('s'));
    bob.session.ready();
    broker.pump();
    EXPECT_EQ(ann.game.text(), "xws");
    EXPECT_EQ(bob.game.text(), "xws");
}

TEST_F(RaceSessionTest, CountsReachThePeerInOrderAndRepeatsAreDropped)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    ann.session.count(50); // before the start: not sent
    start(ann, bob);
    // The count goes back up from 50 to 51, so the same value may legitimately come twice. Repeats
    // have to be recognised by sequence number and not by value.
    for (int count : {51, 50, 51, 49}) {
        ann.session.count(count);
    }
    broker.pump();
    std::vector<Letter> counts;
    for (const Letter& l : bob.game.letters) {
        if (l.letter == 'p') {
            counts.push_back(l);
        }
    }
    EXPECT_EQ(counts, (std::vector<Letter>{{'p', 51}, {'p', 50}, {'p', 51}, {'p', 49}}));
    // The broker delivers one of them again (at-least-once): the game sees nothing new.
    const auto repeat = std::find_if(ann.transport.sent.rbegin(), ann.transport.sent.rend(),
        [](const auto& sent) { return sent.second.find("\"t\":\"p\"") != std::string::npos; });
    // The search ran from the newest message back, so this is the last count sent, 49.
    ASSERT_NE(repeat, ann.transport.sent.rend());
    const std::size_t before = bob.game.letters.size();
    // Goes straight into the session as a second delivery. Its sequence number has been seen
    // already, so it only raises the "stale" counter.
    bob.session.transportMessage(repeat->first, repeat->second);
    EXPECT_EQ(bob.game.letters.size(), before);
    EXPECT_EQ(bob.session.dump()["stale"], 1);
}

TEST_F(RaceSessionTest, RematchStartsRaceTwoAndOldCountsAreIgnored)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    start(ann, bob);
    // Ann's last count of race 1 is still on its way when both ask for the rematch.
    ann.session.count(0);
    // Copied, because the list it comes from grows with later messages. It belongs to race 1 and
    // is replayed once race 2 is running.
    const auto late = ann.transport.sent.back();
    broker.pump();
    bob.game.letters.clear();
    ann.game.letters.clear();
    // The waiting panel (53) comes up before the rematch code (56).
    ann.session.ready();
    ann.session.rematch();
    broker.pump();
    // Ann's ready flag shows nothing in Bob's game by itself; he sees her wish for a rematch and
    // no start yet.
    EXPECT_EQ(bob.game.text(), "r");
    bob.session.ready();
    bob.session.rematch();
    broker.pump();
    EXPECT_EQ(ann.game.text(), "sr"); // Bob's ready went out before his rematch
    // The "r" is from Ann's request before; his own ready flag then completes the pair and brings
    // the "s".
    EXPECT_EQ(bob.game.text(), "rs");
    EXPECT_EQ(ann.session.dump()["room"]["race"], 2);
    bob.game.letters.clear();
    // The message is well formed and from the right peer, so its race number is what gives it
    // away.
    bob.session.transportMessage(late.first, late.second);
    EXPECT_TRUE(bob.game.letters.empty());
}

TEST_F(RaceSessionTest, LeavingAndGivingUpTellThePeer)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*act)(Session&);
        // What the leaver's own game is told. Only giving up the wait sends it a letter.
        std::string leaverLetters;
    };
    const Case cases[] = {
        {"leave (57)", [](Session& s) { s.leave(); }, ""},
        {"give up the wait (66)", [](Session& s) { s.giveUp(); }, "e"},
        {"main menu (82)", [](Session& s) { s.menuShown(); }, ""},
    };
    // Players of earlier cases stay attached to the broker, so each case needs ids of its own.
    Id next = 0x10;
    for (const Case& c : cases) {
        Player& ann = add(next++, "Ann");
        Player& bob = add(next++, "Bob");
        pair(ann, bob);
        ann.game.letters.clear();
        bob.game.letters.clear();
        c.act(ann.session);
        broker.pump();
        // The peer gets the same single letter whichever way the other one left.
        EXPECT_EQ(bob.game.text(), "z") << c.name;
        EXPECT_EQ(ann.game.text(), c.leaverLetters) << c.name;
        EXPECT_FALSE(ann.session.isInRoom()) << c.name;
        EXPECT_FALSE(bob.session.isInRoom()) << c.name;
        // Both are back in the lobby: a new quick match pairs them again.
        pair(ann, bob);
        // Ends the second match, so that the next case starts with nobody in a room or searching.
        ann.session.leave();
        broker.pump();
    }
}

TEST_F(RaceSessionTest, AWaitingScreenWithoutARoomIsEndedAtOnce)
{
    // The race screen can come up after its room is gone: the peer left first, or the ready flag
    // waited on another screen while the main menu left the room.
    struct Case {
        const char* name;
        // Null means that the peer leaves instead, which is the other way to lose the room.
        void (*leaveFirst)(Session&);
        void (*screen)(Session&);
    };
    const Case cases[] = {
        {"the menu left the room, then the panel is up (53)", [](Session& s) { s.menuShown(); },
            [](Session& s) { s.ready(); }},
        {"the peer left, then the panel is up (53)", nullptr, [](Session& s) { s.ready(); }},
        {"the menu left the room, then the wait runs out (66)", [](Session& s) { s.menuShown(); },
            [](Session& s) { s.giveUp(); }},
    };
    Id next = 0x40;
    for (const Case& c : cases) {
        Player& ann = add(next++, "Ann");
        Player& bob = add(next++, "Bob");
        pair(ann, bob);
        if (c.leaveFirst != nullptr) {
            c.leaveFirst(ann.session);
        } else {
            bob.session.leave();
        }
        broker.pump();
        // The case is about a screen without a room, so it proves nothing unless the room is
        // really gone.
        ASSERT_FALSE(ann.session.isInRoom()) << c.name;
        ann.game.letters.clear();
        bob.game.letters.clear();
        c.screen(ann.session);
        broker.pump();
        EXPECT_EQ(ann.game.text(), "e") << c.name << ": the screen gets the notice that leads to the menu";
        EXPECT_EQ(bob.game.text(), "") << c.name << ": nothing reaches the other side";
        // A later match still goes through the whole handshake.
        pair(ann, bob);
        ann.game.letters.clear();
        // Both sides have to send ready again. A flag left over from the screen without a room
        // would not test the full handshake.
        start(ann, bob);
        EXPECT_TRUE(ann.game.saw('s')) << c.name;
        ann.session.leave();
        broker.pump();
    }
}

TEST_F(RaceSessionTest, AFrozenPeerIsGoneAfterTheSilenceLimit)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    start(ann, bob);
    // Bob's link stays up and his card stays in place, so silence is the only sign that he is
    // gone.
    frozen.insert(&bob);
    // Still within the limit at 3.5 s and past it at 4.5 s. A change of the limit must stay
    // between the two or move these numbers.
    advance(3500);
    EXPECT_FALSE(ann.game.saw('z'));
    advance(1000);
    EXPECT_TRUE(ann.game.saw('z'));
    // 'u' is kept for the loss of the player's own connection, which is working here.
    EXPECT_FALSE(ann.game.saw('u'));
    EXPECT_FALSE(ann.session.isInRoom());
}

TEST_F(RaceSessionTest, OurOwnSilenceIsALostConnectionNotAWin)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    start(ann, bob);
    ann.transport.cut = true; // nothing Ann sends reaches the broker, nothing comes back
    advance(4500);
    EXPECT_TRUE(ann.game.saw('u'));
    EXPECT_FALSE(ann.game.saw('z'));
    // From Bob's side Ann has simply gone silent, so he gets the ending for a vanished peer while
    // she gets the one for a lost connection.
    EXPECT_TRUE(bob.game.saw('z'));
}

TEST_F(RaceSessionTest, ALastWillEndsTheRaceOnlyOnceOurOwnLinkIsProved)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    start(ann, bob);
    lastWill(bob);
    // Stops Bob's ticks too, so he does nothing more on his own.
    frozen.insert(&bob);
    // The cleared card alone does not end the race at once.
    EXPECT_FALSE(ann.game.saw('z'));
    // 1.6 s is well short of the 3.5 s that silence alone is allowed, so it is the will that ends
    // the race this early.
    advance(1600);
    EXPECT_TRUE(ann.game.saw('z'));
    EXPECT_FALSE(ann.session.isInRoom());

    // The broker itself going down sends the peer's will and then drops us: nobody wins.
    Player& cid = add(0x30, "Cid");
    Player& dee = add(0x40, "Dee");
    pair(cid, dee);
    start(cid, dee);
    cid.transport.cut = true;
    dee.transport.cut = true;
    // Handed over directly, because the broker skips a cut client. 0x40 is Dee's id, so Cid sees
    // the peer's card cleared just before losing the connection.
    cid.session.transportMessage(presenceTopic(0x40), "");
    cid.session.transportLost();
    EXPECT_TRUE(cid.game.saw('u'));
    EXPECT_FALSE(cid.game.saw('z'));
}

TEST_F(RaceSessionTest, AClearedCardOfAPeerThatStillTalksEndsNothing)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    start(ann, bob);
    // A third client clears Bob's card, as only the broker's last will should.
    broker.publish(presenceTopic(0x20), "", true);
    broker.pump();
    // Longer than the silence limit: Bob's regular messages must be what keeps the room alive.
    advance(5000);
    EXPECT_FALSE(ann.game.saw('z'));
    EXPECT_TRUE(ann.session.isInRoom());
    // Bob put his card back.
    const nlohmann::json seen = ann.session.dump()["players"];
    // One entry, because a player's own card is not in the list.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["name"], "Bob");
    EXPECT_EQ(seen[0]["state"], "racing");
}

TEST_F(RaceSessionTest, ALostConnectionOutsideARoomSendsNoLetter)
{
    Player& ann = add(0x10, "Ann");
    // Tells the session directly that the link is down; there is no room whose race could end.
    ann.session.transportLost();
    EXPECT_TRUE(ann.game.letters.empty());
    ann.session.quickMatch();
    ASSERT_FALSE(ann.game.toasts.empty());
    // Only part of the wording is compared, so the rest of the text can change.
    EXPECT_NE(ann.game.toasts.back().find("cannot be reached"), std::string::npos);
}

TEST_F(RaceSessionTest, ThreeSeekersMakeOnePairAndTheThirdGivesUpInTime)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    Player& cid = add(0x30, "Cid");
    ann.session.quickMatch();
    bob.session.quickMatch();
    cid.session.quickMatch();
    broker.pump();
    advance(7000);
    // The flags add up as 0 or 1, which gives the number of players in a room.
    const int inRoom = ann.session.isInRoom() + bob.session.isInRoom() + cid.session.isInRoom();
    EXPECT_EQ(inRoom, 2);
    // Which two find each other is left open; the test follows whoever is left over.
    Player& alone = !ann.session.isInRoom() ? ann : !bob.session.isInRoom() ? bob : cid;
    EXPECT_TRUE(alone.session.dump()["seeking"].get<bool>());
    // The search is still on after 7 s and must have ended by 67 s.
    advance(60000);
    EXPECT_FALSE(alone.session.dump()["seeking"].get<bool>());
    EXPECT_EQ(alone.game.toasts.back(), Session::kNoOpponentText);
    EXPECT_FALSE(alone.game.saw('w'));
}

TEST_F(RaceSessionTest, ManySeekersAllPair)
{
    std::vector<Player*> seekers;
    for (Id id = 1; id <= 20; ++id) {
        // The factor keeps the ids distinct, from 0x101 to 0x1414. Keeping the addresses is fine,
        // as the players do not move.
        seekers.push_back(&add(id * 0x101, "P" + std::to_string(id)));
    }
    for (Player* p : seekers) {
        // Everyone asks before anything is delivered, so the offers of twenty players cross one
        // another.
        p->session.quickMatch();
    }
    broker.pump();
    advance(20000);
    for (Player* p : seekers) {
        EXPECT_TRUE(p->session.isInRoom()) << p->session.dump()["name"];
        // Exactly one pairing each: an offer that was given up must leave no trace in the game.
        EXPECT_EQ(p->game.text(), "xw");
    }
}

TEST_F(RaceSessionTest, InvitationsByNameAcceptDeclineAndWithdraw)
{
    Player& ann = add(0x10, "Ann", "gb");
    Player& bob = add(0x20, "Bob", "fr");
    add(0x30, "Cid", "de");
    ann.session.inviteFriends();
    // Two of the three players, since Ann is not offered herself.
    ASSERT_EQ(ann.game.players.size(), 2u);
    EXPECT_EQ(ann.game.players[0].name, "Bob");
    EXPECT_EQ(ann.game.players[0].country, "fr");

    // Declined from the notice (57).
    ann.session.invite(ann.game.players[0].id);
    broker.pump();
    EXPECT_EQ(bob.game.text(), "i");
    // Outside a room, leaving answers the open notice with a refusal.
    bob.session.leave();
    broker.pump();
    EXPECT_EQ(ann.game.toasts.back(), "Bob declined the invitation.");
    EXPECT_TRUE(ann.session.dump()["inviting"].is_null());

    // Withdrawn: the inviter starts a quick match instead; the open notice closes.
    bob.game.letters.clear();
    ann.session.invite(0x20);
    broker.pump();
    // Starting a search withdraws the pending invitation, which is what adds the "d" on Bob's
    // side.
    ann.session.quickMatch();
    broker.pump();
    EXPECT_EQ(bob.game.text(), "id");
    bob.session.openInvitations();
    // A withdrawn invitation must also be gone from the list, not just from the screen.
    EXPECT_EQ(bob.game.toasts.back(), Session::kNoInvitationsText);
    ann.session.leave();
    advance(61000); // Ann's search runs out

    // Accepted from the list of open invitations (61), the other way round.
    ann.game.letters.clear();
    bob.game.letters.clear();
    bob.session.invite(0x10);
    broker.pump();
    ann.session.openInvitations();
    ASSERT_EQ(ann.game.invitations.size(), 1u);
    EXPECT_EQ(ann.game.invitations[0].name, "Bob");
    ann.session.acceptInvitationFrom(ann.game.invitations[0].id);
    broker.pump();
    // The one invited gets "i" before the match letters; Bob, who sent the invitation, goes
    // straight to "xw".
    EXPECT_EQ(ann.game.text(), "ixw");
    EXPECT_EQ(bob.game.text(), "xw");
    EXPECT_EQ(ann.game.opponentName, "Bob");
}

TEST_F(RaceSessionTest, AnInvitationWhileRacingIsDeclinedAndAnUnansweredOneLapses)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    Player& cid = add(0x30, "Cid");
    pair(ann, bob);
    cid.session.invite(0x10);
    broker.pump();
    EXPECT_EQ(cid.game.toasts.back(), "Ann declined the invitation.");
    // Refused on Ann's behalf: her game hears nothing of the invitation during the race.
    EXPECT_EQ(ann.game.text(), "xw");

    ann.session.leave();
    broker.pump();
    cid.session.invite(0x20);
    broker.pump();
    EXPECT_TRUE(bob.game.saw('i'));
    // Past the life of an invitation. Both sides notice by their own clocks: the sender gets a
    // toast and the open notice closes.
    advance(31000);
    EXPECT_EQ(cid.game.toasts.back(), "Bob did not answer the invitation.");
    EXPECT_EQ(bob.game.letters.back().letter, 'd');
    // Accepting after the lapse must end in a message and not in a room.
    bob.session.acceptInvitation();
    EXPECT_EQ(bob.game.toasts.back(), Session::kInvitationClosedText);
}

TEST_F(RaceSessionTest, GarbageFromAThirdClientChangesNothing)
{
    Player& ann = add(0x10, "Ann");
    Player& bob = add(0x20, "Bob");
    pair(ann, bob);
    start(ann, bob);
    // The room id is made up at pairing, so it is read from the dump.
    const std::string room = roomTopic(*parseId(ann.session.dump()["room"]["id"].get<std::string>()));
    const std::string peer = formatId(0x10);
    // In order: no JSON, an oversized text, a sender who is not the peer, a count out of range,
    // another room, a confirmation and a withdrawal from a stranger, a card whose id differs from
    // its topic, and an unknown topic.
    const std::pair<std::string, std::string> garbage[] = {
        {room, "garbage"},
        {room, std::string(2000, '{')},
        {room, R"({"v":1,"from":"00000000000000ff","race":1,"seq":50,"t":"z"})"},
        {room, R"({"v":1,"from":")" + peer + R"(","race":1,"seq":50,"t":"p","n":77})"},
        {roomTopic(0x999), R"({"v":1,"from":")" + peer + R"(","race":1,"seq":50,"t":"z"})"},
        {lobbyTopic(0x20), R"({"v":1,"t":"confirm","from":"00000000000000ff","room":"0000000000000999"})"},
        {inviteTopic(0x20), R"({"v":1,"t":"withdraw","from":"00000000000000ff"})"},
        {presenceTopic(0x10), R"({"v":1,"id":"00000000000000ff","name":"x","country":"gb","state":"idle"})"},
        {"orvanta/v1/unknown", "{}"},
    };
    const std::size_t before = bob.game.letters.size();
    for (const auto& [topic, payload] : garbage) {
        // Bypasses the broker and its subscriptions, so the session's own checks have to stop
        // these.
        bob.session.transportMessage(topic, payload);
    }
    EXPECT_EQ(bob.game.letters.size(), before);
    EXPECT_TRUE(bob.session.isInRoom());
    // A lower bound for nine messages, so one that is ignored without being counted does not fail
    // the test.
    EXPECT_GE(bob.session.dump()["rejected"].get<int>(), 6);
    // Shows that the race still works. Had the sequence number 50 of a refused message been
    // remembered, this count with its lower number would be dropped as stale.
    ann.session.count(40);
    broker.pump();
    EXPECT_EQ(bob.game.letters.back(), (Letter{'p', 40}));
}

// The desktop runs the tick on every frame only while this says so: every state with a deadline or
// a heartbeat must say so, and a session with nothing under way must not keep a still screen awake.
TEST_F(RaceSessionTest, TheTickIsWantedExactlyWhileSomethingIsUnderWay)
{
    Player& ann = add(0x10, "Ann", "gb");
    Player& bob = add(0x20, "Bob", "fr");
    EXPECT_FALSE(ann.session.needsTicks()) << "connected, nothing asked";

    ann.session.quickMatch();
    EXPECT_TRUE(ann.session.needsTicks()) << "a search runs out";
    // Outlasts the search, which nobody joins because Bob does not look for a match.
    advance(61000);
    EXPECT_FALSE(ann.session.needsTicks()) << "the search ran out";

    ann.session.invite(0x20);
    broker.pump();
    EXPECT_TRUE(ann.session.needsTicks()) << "an invitation sent lapses";
    // Both ends hold a deadline of their own, so both need ticks for the same invitation.
    EXPECT_TRUE(bob.session.needsTicks()) << "an invitation received lapses";
    advance(61000);
    EXPECT_FALSE(ann.session.needsTicks()) << "the invitation lapsed for the sender";
    EXPECT_FALSE(bob.session.needsTicks()) << "and for the one invited";

    pair(ann, bob);
    start(ann, bob);
    EXPECT_TRUE(ann.session.needsTicks()) << "a room beats";
    ann.session.leave();
    broker.pump();
    // A little time for what follows the departure, after which neither side may still ask for
    // ticks.
    advance(200);
    EXPECT_FALSE(ann.session.needsTicks()) << "left the room";
    EXPECT_FALSE(bob.session.needsTicks()) << "the peer was told";
}
