/*
 * Runs the online race as a state machine driven by broker events, the game's codes and a clock
 * tick. Players meet by quick match (offer, accept, confirm on lobby topics) or by invitation
 * (invite, accept, confirm on invite topics). Both ways end in enterRoom; numbered room messages
 * then carry readiness, counts and heartbeats until leaveRoom. Each side subscribes to the room
 * topic before sending the message that commits it to the room, so early room messages can reach
 * it. Deadlines are judged in tick, so it must be called regularly. There is no lock: calls belong
 * on one thread.
 */
#include "platform/desktop/RaceSession.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace race {

namespace {

// Latency samples kept for the figures; a long session keeps the first ones.
constexpr std::size_t kMaxLatencySamples = 20000;

} // namespace

// The transport and the game are held by reference and must outlive the session. newId must be
// callable and supplies room ids as well as the random pick in tryOffer. wallClockMs may be empty:
// messages then carry no time and no latency is measured.
Session::Session(Transport& transport, GameSide& game, Identity identity, std::function<Id()> newId,
    std::function<std::int64_t()> wallClockMs, Timing timing)
    : m_transport(transport)
    , m_game(game)
    , m_me(std::move(identity))
    , m_newId(std::move(newId))
    , m_wallClockMs(std::move(wallClockMs))
    , m_timing(timing)
{
}

// ---- time -----------------------------------------------------------------------------------

void Session::tick(std::int64_t nowMs)
{
    // Set first, because the checks below and the deadlines set by other methods use it. Between
    // ticks those methods see the time of the last one.
    m_now = nowMs;
    if (m_room) {
        Room& room = *m_room;
        // When the broker is out of reach, the peer's messages stop as well. Testing our own
        // echoes first keeps that case from being reported as the opponent leaving.
        if (m_now - room.lastEchoMs > m_timing.silenceMs) {
            // Our own heartbeats stopped coming back: the broker is out of reach.
            m_game.letter('u');
            leaveRoom(false);
        } else if (m_now - room.lastPeerMs > m_timing.silenceMs) {
            // The peer's game stopped talking while ours still reaches the broker: killed, frozen, cut off.
            m_game.letter('z');
            leaveRoom(true);
        } else if (room.peerGoneProbe != 0 && room.ownEchoSeq >= room.peerGoneProbe
            && m_now - room.peerGoneAt >= m_timing.goneQuietMs) {
            // The peer's card was cleared, our probe heartbeat has come back, and the peer has
            // stayed silent for goneQuietMs. A fresh message from the peer would have set the
            // probe to 0 in onRoom.
            m_game.letter('z');
            leaveRoom(false);
        } else if (m_now - room.lastBeatMs >= m_timing.heartbeatMs) {
            // sendRoom restarts the beat timer for whatever letter it sends, so heartbeats only
            // fill the pauses.
            sendRoom('k');
        }
    }
    if (m_seek == Seek::Offering || m_seek == Seek::Accepting) {
        if (m_now > m_pairing.deadline) {
            if (m_seek == Seek::Offering) {
                // Keeps the tryOffer further down from choosing the same unresponsive player again
                // at once.
                m_cooldown[m_pairing.peer] = m_now + m_timing.cooldownMs;
            }
            dropRoomTopic(m_pairing.room);
            // Free, not Off: only this pairing failed, the search goes on until its own deadline.
            m_seek = Seek::Free;
        }
    }
    if (m_seek != Seek::Off && m_now > m_searchDeadline) {
        stopSeeking();
        m_game.toast(kNoOpponentText);
    }
    tryOffer();
    if (m_outgoing && m_now > m_outgoing->deadline) {
        // Copied because withdrawOutgoing empties m_outgoing before the toast is built.
        const std::string name = m_outgoing->name;
        withdrawOutgoing();
        m_game.toast(name + " did not answer the invitation.");
    }
    if (m_joining && m_now > m_joining->deadline) {
        dropRoomTopic(m_joining->room);
        m_joining.reset();
        m_game.toast(kInvitationClosedText);
    }
    // Collected first, since forgetIncoming erases from the map this loop walks.
    std::vector<Id> expired;
    for (const auto& [from, pending] : m_incoming) {
        if (m_now > pending.deadline) {
            expired.push_back(from);
        }
    }
    for (const Id from : expired) {
        forgetIncoming(from);
    }
}

// ---- the game's codes -----------------------------------------------------------------------

void Session::quickMatch()
{
    if (!m_connected) {
        m_game.toast("The race server " + m_serverLabel + " cannot be reached.");
        return;
    }
    if (m_room) {
        return;
    }
    withdrawOutgoing();
    // Pressing again during a search changes no state and publishes no card; it only moves the
    // deadline on.
    if (m_seek == Seek::Off) {
        m_seek = Seek::Free;
        publishPresence();
    }
    m_searchDeadline = m_now + m_timing.searchMs;
    m_game.toast(kSearchingText);
    tryOffer();
}

void Session::ready()
{
    if (!m_room) {
        // The race screen came up for a match that is gone: the peer gave up, or a menu left the
        // room while the ready flag waited for the main menu. Its wait ends now, not never.
        m_game.letter('e');
        return;
    }
    Room& room = *m_room;
    // The waiting panel comes up again for a rematch before the rematch code itself.
    if (room.started == room.race) {
        // The current race has already started, so this readiness is for the next one. With race 1
        // and started 1, race and myReady become 2. This must precede sendRoom, which stamps the
        // message with room.race.
        ++room.race;
    }
    room.myReady = room.race;
    sendRoom('y');
    // The peer may have been ready first, in which case the race starts here.
    maybeStart();
}

void Session::count(int cardsLeft)
{
    // Counts pass only while the current race runs. Once ready has raised the race number, they
    // are dropped until the next start.
    if (!m_room || m_room->started != m_room->race || cardsLeft < 0 || cardsLeft > 52) {
        return;
    }
    m_figures.sentCounts.push_back(cardsLeft);
    sendRoom('p', cardsLeft);
}

// Only passes the wish on; the race number moves when ready is called.
void Session::rematch()
{
    if (m_room) {
        sendRoom('r');
    }
}

// Has two roles: in a room it leaves the room, otherwise it declines the invitation whose notice
// is up. Other invitations stay in the list.
void Session::leave()
{
    if (m_room) {
        leaveRoom(true);
        return;
    }
    if (m_noticeFor) {
        const Id from = *m_noticeFor;
        m_noticeFor.reset();
        const auto found = m_incoming.find(from);
        if (found != m_incoming.end()) {
            // Sent before the erase, which would invalidate the room id read here.
            sendHandshake(TopicKind::Invite, from, HandshakeKind::Decline, found->second.room);
            m_incoming.erase(found);
        }
    }
}

void Session::inviteFriends()
{
    if (!m_connected) {
        m_game.toast("The race server " + m_serverLabel + " cannot be reached.");
        return;
    }
    std::vector<PlayerEntry> players;
    // Our own card is not among these, because onPresence returns before storing it.
    for (const auto& [id, presence] : m_players) {
        if (presence.state != PresenceState::Racing) {
            players.push_back({id, presence.name, presence.country});
        }
    }
    if (players.empty()) {
        m_game.toast(kNobodyOnlineText);
        return;
    }
    m_game.showPlayers(players);
}

void Session::openInvitations()
{
    std::vector<PlayerEntry> invitations;
    for (const auto& [id, pending] : m_incoming) {
        invitations.push_back({id, pending.name, pending.country});
    }
    if (invitations.empty()) {
        m_game.toast(kNoInvitationsText);
        return;
    }
    m_game.showInvitations(invitations);
}

// Answers the latest notice, as onInvite overwrites m_noticeFor with each new invitation. Older
// ones can still be picked from the list.
void Session::acceptInvitation()
{
    if (m_noticeFor) {
        const Id from = *m_noticeFor;
        m_noticeFor.reset();
        acceptInvitationFrom(from);
    } else {
        m_game.toast(kInvitationClosedText);
    }
}

void Session::giveUp()
{
    if (m_room) {
        leaveRoom(true);
    }
    // Ends the waiting screen on this side with the notice that leads back to the menu, with or
    // without a room to leave.
    m_game.letter('e');
}

// Unlike giveUp, sends the game no letter.
void Session::menuShown()
{
    if (m_room) {
        leaveRoom(true);
    }
}

void Session::invite(Id player)
{
    if (m_room || m_joining) {
        return;
    }
    const auto found = m_players.find(player);
    if (!m_connected || found == m_players.end()) {
        m_game.toast(kNobodyOnlineText);
        return;
    }
    withdrawOutgoing();
    stopSeeking();
    // The inviter makes the room id, so a fresh one per invitation lets late answers to an earlier
    // one be told apart.
    const Id room = m_newId();
    m_transport.subscribe(roomTopic(room));
    // Name and country are copied, since the player's card may be erased while the invitation is
    // open.
    m_outgoing = Pending{player, room, m_now + m_timing.invitationMs, found->second.name, found->second.country};
    sendHandshake(TopicKind::Invite, player, HandshakeKind::Invite, room);
    m_game.toast("Invitation sent to " + found->second.name + ".");
}

void Session::acceptInvitationFrom(Id player)
{
    const auto found = m_incoming.find(player);
    if (found == m_incoming.end() || !m_connected) {
        m_game.toast(kInvitationClosedText);
        return;
    }
    if (m_room || m_joining) {
        return;
    }
    stopSeeking();
    withdrawOutgoing();
    // A copy, because the entry is erased next. Its deadline is replaced by the shorter-lived
    // handshake step, now that only the inviter's confirm is awaited. The iterator is still valid
    // here: neither stopSeeking nor withdrawOutgoing touches m_incoming.
    Pending joining = found->second;
    joining.deadline = m_now + m_timing.handshakeMs;
    m_incoming.erase(found);
    if (m_noticeFor == player) {
        m_noticeFor.reset();
    }
    m_transport.subscribe(roomTopic(joining.room));
    m_joining = joining;
    // This does not enter the room yet; onInvite does so when the confirm arrives, and tick gives
    // up if it does not.
    sendHandshake(TopicKind::Invite, player, HandshakeKind::Accept, joining.room);
}

void Session::shutdown()
{
    if (!m_connected) {
        return;
    }
    if (m_room) {
        leaveRoom(true);
    }
    withdrawOutgoing();
    // An empty retained payload removes the card from the broker and tells the others we are gone.
    // It comes after leaveRoom, which publishes the card again, and before m_connected is cleared,
    // so that the farewells above still go out.
    m_transport.publish(presenceTopic(m_me.id), "", true);
    m_connected = false;
}

// ---- the broker -----------------------------------------------------------------------------

void Session::transportConnected()
{
    // Set first, because publishPresence does nothing while disconnected. The subscriptions are
    // made anew on each connection, and the retained cards that come with the presence filter fill
    // m_players.
    m_connected = true;
    m_transport.subscribe(kPresenceFilter);
    m_transport.subscribe(lobbyTopic(m_me.id));
    m_transport.subscribe(inviteTopic(m_me.id));
    publishPresence();
}

void Session::transportLost()
{
    // Makes repeated loss reports harmless, and keeps the game from hearing letters or toasts
    // after shutdown.
    if (!m_connected) {
        return;
    }
    m_connected = false;
    if (m_room) {
        // Reset directly instead of through leaveRoom, as neither a farewell nor an unsubscribe
        // can be sent now.
        m_room.reset();
        m_game.letter('u');
    }
    if (m_seek != Seek::Off) {
        m_seek = Seek::Off;
        m_game.toast(kConnectionLostText);
    }
    m_outgoing.reset();
    m_joining.reset();
    m_incoming.clear();
    if (m_noticeFor) {
        m_noticeFor.reset();
        m_game.letter('d');
    }
    // Cards may change while we are away; the retained ones fill the list again after
    // reconnecting.
    m_players.clear();
}

void Session::transportMessage(const std::string& topic, const std::string& payload)
{
    if (payload.size() > kMaxPayloadBytes) {
        ++m_figures.rejected;
        return;
    }
    const TopicRef ref = parseTopic(topic);
    switch (ref.kind) {
    case TopicKind::Presence:
        onPresence(ref.id, payload);
        return;
    case TopicKind::Lobby:
    case TopicKind::Invite: {
        // Only our own inboxes are subscribed; anything else is not for us.
        if (ref.id != m_me.id) {
            return;
        }
        const auto handshake = decodeHandshake(payload, ref.kind);
        // A handshake that names us as its sender is refused, so we never pair with ourselves.
        if (!handshake || handshake->from == m_me.id) {
            ++m_figures.rejected;
            return;
        }
        if (ref.kind == TopicKind::Lobby) {
            onLobby(*handshake);
        } else {
            onInvite(*handshake);
        }
        return;
    }
    case TopicKind::Room:
        onRoom(ref.id, payload);
        return;
    case TopicKind::Unknown:
    default:
        ++m_figures.rejected;
        return;
    }
}

void Session::onPresence(Id player, const std::string& payload)
{
    // Our own publications come back through the presence filter and are ignored unless empty.
    // After shutdown m_connected is false, so the card we cleared ourselves is not put back.
    if (player == m_me.id) {
        // Our own card cleared by someone else: put it back.
        if (payload.empty() && m_connected) {
            publishPresence();
        }
        return;
    }
    if (payload.empty()) {
        // Gone: a clean leave, or the broker's last will for a lost connection.
        m_players.erase(player);
        // A cleared card alone does not end the match. A heartbeat is sent and its number kept,
        // and tick decides once that number has come back and the peer stayed quiet. The test for
        // 0 keeps a second clearing from restarting the wait.
        if (m_room && m_room->peer == player && m_room->peerGoneProbe == 0) {
            sendRoom('k');
            // Read after sendRoom, which has just raised mySeq to the probe's number.
            m_room->peerGoneProbe = m_room->mySeq;
            m_room->peerGoneAt = m_now;
        }
        forgetIncoming(player);
        if (m_outgoing && m_outgoing->peer == player) {
            dropRoomTopic(m_outgoing->room);
            m_outgoing.reset();
        }
        if (m_joining && m_joining->peer == player) {
            dropRoomTopic(m_joining->room);
            m_joining.reset();
            m_game.toast(kInvitationClosedText);
        }
        if ((m_seek == Seek::Offering || m_seek == Seek::Accepting) && m_pairing.peer == player) {
            dropRoomTopic(m_pairing.room);
            m_seek = Seek::Free;
        }
        return;
    }
    const auto presence = decodePresence(payload);
    // The id inside must match the topic, or a card could be filed under another player.
    if (!presence || presence->id != player) {
        ++m_figures.rejected;
        return;
    }
    m_players[player] = *presence;
    tryOffer();
}

void Session::onLobby(const Handshake& h)
{
    switch (h.kind) {
    case HandshakeKind::Offer:
        // Without this test a repeated offer would fall into the branch below and decline the
        // pairing under way.
        if (m_seek == Seek::Accepting && m_pairing.room == h.room) {
            return; // the same offer again
        }
        if (m_seek != Seek::Free || m_room || m_joining) {
            // An immediate decline frees the offering side from waiting for its deadline.
            sendHandshake(TopicKind::Lobby, h.from, HandshakeKind::Decline, h.room);
            return;
        }
        m_transport.subscribe(roomTopic(h.room));
        m_seek = Seek::Accepting;
        m_pairing = Pending{h.from, h.room, m_now + m_timing.handshakeMs, h.name, h.country};
        sendHandshake(TopicKind::Lobby, h.from, HandshakeKind::Accept, h.room);
        return;
    case HandshakeKind::Accept:
        if (m_seek == Seek::Offering && m_pairing.peer == h.from && m_pairing.room == h.room) {
            const Pending pairing = m_pairing;
            sendHandshake(TopicKind::Lobby, h.from, HandshakeKind::Confirm, h.room);
            enterRoom(pairing.peer, pairing.room, pairing.name, pairing.country);
        } else if (!m_room || m_room->id != h.room) {
            // Answers an accept for an offer that has lapsed, so the other side can search on. A
            // repeated accept for the room we are already in is left alone.
            sendHandshake(TopicKind::Lobby, h.from, HandshakeKind::Decline, h.room);
        }
        return;
    case HandshakeKind::Confirm:
        if (m_seek == Seek::Accepting && m_pairing.peer == h.from && m_pairing.room == h.room) {
            const Pending pairing = m_pairing;
            enterRoom(pairing.peer, pairing.room, pairing.name, pairing.country);
        }
        return;
    case HandshakeKind::Decline:
        if ((m_seek == Seek::Offering || m_seek == Seek::Accepting) && m_pairing.peer == h.from
            && m_pairing.room == h.room) {
            if (m_seek == Seek::Offering) {
                // Only the side that made the offer cools down; it is the one that would choose
                // this player again in tryOffer below.
                m_cooldown[h.from] = m_now + m_timing.cooldownMs;
            }
            dropRoomTopic(h.room);
            m_seek = Seek::Free;
            tryOffer();
        }
        return;
    default:
        return;
    }
}

void Session::onInvite(const Handshake& h)
{
    switch (h.kind) {
    case HandshakeKind::Invite: {
        if (m_room || m_joining) {
            sendHandshake(TopicKind::Invite, h.from, HandshakeKind::Decline, h.room);
            return;
        }
        const auto found = m_incoming.find(h.from);
        // The same invitation again keeps its first deadline and raises no second notice. A
        // different room from the same player replaces the old entry.
        if (found != m_incoming.end() && found->second.room == h.room) {
            return;
        }
        m_incoming[h.from] = Pending{h.from, h.room, m_now + m_timing.receivedInvitationMs, h.name, h.country};
        m_noticeFor = h.from;
        m_game.letter('i');
        return;
    }
    case HandshakeKind::Accept:
        if (m_outgoing && m_outgoing->peer == h.from && m_outgoing->room == h.room && !m_room) {
            // A copy is needed: enterRoom takes the names by reference, and m_outgoing is emptied
            // before they are used.
            const Pending outgoing = *m_outgoing;
            m_outgoing.reset();
            sendHandshake(TopicKind::Invite, h.from, HandshakeKind::Confirm, h.room);
            enterRoom(outgoing.peer, outgoing.room, outgoing.name, outgoing.country);
        } else if (!m_room || m_room->id != h.room) {
            sendHandshake(TopicKind::Invite, h.from, HandshakeKind::Decline, h.room);
        }
        return;
    case HandshakeKind::Confirm:
        if (m_joining && m_joining->peer == h.from && m_joining->room == h.room) {
            const Pending joining = *m_joining;
            m_joining.reset();
            enterRoom(joining.peer, joining.room, joining.name, joining.country);
        }
        return;
    case HandshakeKind::Decline:
        // A decline can reach either side: the inviter whose invitation was turned down, or the
        // accepting player whose accept came too late.
        if (m_outgoing && m_outgoing->peer == h.from && m_outgoing->room == h.room) {
            const std::string name = m_outgoing->name;
            dropRoomTopic(h.room);
            m_outgoing.reset();
            m_game.toast(name + " declined the invitation.");
        } else if (m_joining && m_joining->peer == h.from && m_joining->room == h.room) {
            dropRoomTopic(h.room);
            m_joining.reset();
            m_game.toast(kInvitationClosedText);
        }
        return;
    case HandshakeKind::Withdraw: {
        const auto found = m_incoming.find(h.from);
        // The room is compared so that a late withdrawal of an earlier invitation does not remove
        // a newer one.
        if (found != m_incoming.end() && found->second.room == h.room) {
            forgetIncoming(h.from);
        }
        return;
    }
    default:
        return;
    }
}

void Session::onRoom(Id roomId, const std::string& payload)
{
    if (!m_room || m_room->id != roomId) {
        return; // another room, or one we have left
    }
    const auto message = decodeRoomMessage(payload);
    if (!message) {
        ++m_figures.rejected;
        return;
    }
    Room& room = *m_room;
    // The room topic returns our own messages. A higher number than before proves the broker still
    // carries them, which is what the silence check in tick measures; a duplicate does not count.
    if (message->from == m_me.id) {
        if (message->seq > room.ownEchoSeq) {
            room.ownEchoSeq = message->seq;
            room.lastEchoMs = m_now;
        }
        return;
    }
    if (message->from != room.peer) {
        ++m_figures.rejected;
        return;
    }
    // With peerSeq 5, a 4 or 5 is stale, 6 is next in order, and 8 is accepted but counts as one
    // gap, however many numbers are missing.
    if (message->seq <= room.peerSeq) {
        ++m_figures.stale;
        return;
    }
    if (message->seq > room.peerSeq + 1) {
        ++m_figures.gaps;
    }
    room.peerSeq = message->seq;
    room.lastPeerMs = m_now;
    // Still talking: whoever cleared the peer's card, the peer is here.
    room.peerGoneProbe = 0;
    if (message->sentAtMs > 0 && m_wallClockMs && m_figures.latencyMs.size() < kMaxLatencySamples) {
        // The two machines' clocks may differ, so a negative difference is recorded as 0.
        m_figures.latencyMs.push_back(std::max<std::int64_t>(0, m_wallClockMs() - message->sentAtMs));
    }
    // Handled before the race number is compared, because leaving ends the room whichever race the
    // message belongs to. The room reference is dead after leaveRoom, hence the return.
    if (message->letter == 'z') {
        m_game.letter('z');
        leaveRoom(false);
        return;
    }
    if (message->race < room.race) {
        ++m_figures.stale;
        return;
    }
    switch (message->letter) {
    case 'y':
        // The peer may be ready for race 2 while we are still at 1. The number is kept, and our
        // own ready call then finds it and starts race 2.
        room.peerReady = std::max(room.peerReady, message->race);
        maybeStart();
        return;
    case 'p':
        if (message->race == room.race && room.started == room.race) {
            m_figures.receivedCounts.push_back(message->value);
            m_game.letter('p', message->value);
        }
        return;
    case 'r':
        m_game.letter('r');
        return;
    // A heartbeat has done its work by now: it refreshed lastPeerMs and cleared the probe above.
    default:
        return;
    }
}

// ---- helpers --------------------------------------------------------------------------------

void Session::publishPresence()
{
    if (!m_connected) {
        return;
    }
    Presence presence{m_me.id, m_me.name, m_me.country, PresenceState::Idle};
    // The state is derived from m_room and m_seek, so callers change those first and publish
    // afterwards. A room outranks a search.
    if (m_room) {
        presence.state = PresenceState::Racing;
    } else if (m_seek != Seek::Off) {
        presence.state = PresenceState::Seeking;
    }
    m_transport.publish(presenceTopic(m_me.id), encodePresence(presence), true);
}

void Session::sendHandshake(TopicKind topic, Id to, HandshakeKind kind, Id room)
{
    // Our name goes in for all kinds; encodeHandshake writes it only for an offer or an invite.
    const Handshake handshake{kind, m_me.id, room, m_me.name, m_me.country};
    m_transport.publish(
        topic == TopicKind::Lobby ? lobbyTopic(to) : inviteTopic(to), encodeHandshake(handshake), false);
}

// Needs a room. The number is raised before use, so no two of our messages in a room share one;
// the peer orders by it, and we recognise our echoes by it.
void Session::sendRoom(char letter, int value)
{
    Room& room = *m_room;
    RoomMessage message{m_me.id, room.race, ++room.mySeq, letter, value, m_wallClockMs ? m_wallClockMs() : 0};
    room.lastBeatMs = m_now;
    m_transport.publish(roomTopic(room.id), encodeRoomMessage(message), false);
}

void Session::enterRoom(Id peer, Id roomId, const std::string& name, const std::string& country)
{
    // A pairing or invitation for some other room is given up here. When it is this very room, its
    // topic must stay subscribed.
    if (m_seek == Seek::Offering || m_seek == Seek::Accepting) {
        if (m_pairing.room != roomId) {
            dropRoomTopic(m_pairing.room);
        }
    }
    m_seek = Seek::Off;
    if (m_outgoing && m_outgoing->room != roomId) {
        withdrawOutgoing();
    }
    m_outgoing.reset();
    m_joining.reset();
    m_transport.subscribe(roomTopic(roomId));
    Room room;
    room.id = roomId;
    room.peer = peer;
    room.peerName = name;
    room.peerCountry = country;
    // The silence and heartbeat timers start at entry, which gives the peer a full silenceMs to
    // speak before tick ends the room.
    room.lastPeerMs = m_now;
    room.lastEchoMs = m_now;
    room.lastBeatMs = m_now;
    m_room = room;
    m_figures.sentCounts.clear();
    m_figures.receivedCounts.clear();
    // Comes after m_room is set, so the card says racing and other players leave us out of their
    // offers.
    publishPresence();
    // Stale events of an earlier match go first, then the opponent, then the match itself.
    m_game.letter('x');
    m_game.opponent(name, country, m_me.country);
    m_game.letter('w');
}

void Session::leaveRoom(bool tellPeer)
{
    if (!m_room) {
        return;
    }
    if (tellPeer && m_connected) {
        // Has to go out while m_room still exists, since sendRoom reads the room from it.
        sendRoom('z');
    }
    const Id roomId = m_room->id;
    // Emptied before the next two calls: dropRoomTopic refuses to unsubscribe the current room,
    // and publishPresence would still announce racing. References into m_room held by callers are
    // invalid from here on.
    m_room.reset();
    dropRoomTopic(roomId);
    publishPresence();
}

void Session::maybeStart()
{
    Room& room = *m_room;
    // Both sides reach this decision on their own, from their own readiness and the peer's 'y'.
    // The peer may be ahead, hence >=, and the last test lets each race start only once.
    if (room.myReady == room.race && room.peerReady >= room.race && room.started < room.race) {
        room.started = room.race;
        m_figures.sentCounts.clear();
        m_figures.receivedCounts.clear();
        m_game.letter('s');
    }
}

void Session::tryOffer()
{
    if (m_seek != Seek::Free || !m_connected) {
        return;
    }
    // Offers go to higher ids only, so the highest seeker always waits and no two offers cross.
    std::vector<const Presence*> candidates;
    // Among seekers 3, 5 and 9, player 3 may offer to 5 or 9, player 5 only to 9, and 9 waits. A
    // player in cooldown is passed over until the time stored for it is reached.
    for (const auto& [id, presence] : m_players) {
        const auto cooling = m_cooldown.find(id);
        if (presence.state == PresenceState::Seeking && id > m_me.id
            && (cooling == m_cooldown.end() || cooling->second <= m_now)) {
            candidates.push_back(&presence);
        }
    }
    if (candidates.empty()) {
        return;
    }
    // A random pick spreads the offers when several players search at once. The reference points
    // into m_players, which stays unchanged until the end of this method.
    const Presence& chosen = *candidates[m_newId() % candidates.size()];
    const Id room = m_newId();
    m_transport.subscribe(roomTopic(room));
    m_seek = Seek::Offering;
    m_pairing = Pending{chosen.id, room, m_now + m_timing.handshakeMs, chosen.name, chosen.country};
    sendHandshake(TopicKind::Lobby, chosen.id, HandshakeKind::Offer, room);
}

void Session::stopSeeking()
{
    // Returning early also saves publishing a card that has not changed.
    if (m_seek == Seek::Off) {
        return;
    }
    if (m_seek == Seek::Offering || m_seek == Seek::Accepting) {
        dropRoomTopic(m_pairing.room);
    }
    m_seek = Seek::Off;
    publishPresence();
}

void Session::withdrawOutgoing()
{
    if (!m_outgoing) {
        return;
    }
    // Copied and cleared first, so the session no longer counts the invitation as open while the
    // withdrawal goes out.
    const Pending outgoing = *m_outgoing;
    m_outgoing.reset();
    if (m_connected) {
        sendHandshake(TopicKind::Invite, outgoing.peer, HandshakeKind::Withdraw, outgoing.room);
    }
    dropRoomTopic(outgoing.room);
}

// The game gets 'd' only if the notice on show was for this invitation; dropping another one
// leaves the notice alone.
void Session::forgetIncoming(Id player)
{
    if (m_incoming.erase(player) == 0) {
        return;
    }
    if (m_noticeFor == player) {
        m_noticeFor.reset();
        m_game.letter('d');
    }
}

void Session::dropRoomTopic(Id room)
{
    // The room being played keeps its subscription, even when a leftover pairing or invitation
    // names the same id.
    if (m_connected && (!m_room || m_room->id != room)) {
        m_transport.unsubscribe(roomTopic(room));
    }
}

// A snapshot that changes nothing. The counts cover the span since the last race start or room
// entry, while gaps, stale and rejected run on across rooms; "room" and "inviting" are null when
// there is none.
nlohmann::json Session::dump() const
{
    nlohmann::json players = nlohmann::json::array();
    for (const auto& [id, presence] : m_players) {
        players.push_back({{"id", formatId(id)}, {"name", presence.name},
            {"state",
                presence.state == PresenceState::Racing        ? "racing"
                    : presence.state == PresenceState::Seeking ? "seeking"
                                                               : "idle"}});
    }
    nlohmann::json invitations = nlohmann::json::array();
    for (const auto& [id, pending] : m_incoming) {
        invitations.push_back(pending.name);
    }
    nlohmann::json json{
        {"connected", m_connected},
        {"id", formatId(m_me.id)},
        {"name", m_me.name},
        {"seeking", m_seek != Seek::Off},
        {"players", players},
        {"invitations", invitations},
        {"sentCounts", m_figures.sentCounts},
        {"receivedCounts", m_figures.receivedCounts},
        {"gaps", m_figures.gaps},
        {"stale", m_figures.stale},
        {"rejected", m_figures.rejected},
        {"latencyMs", m_figures.latencyMs},
        {"room", nullptr},
        {"inviting", m_outgoing ? nlohmann::json(m_outgoing->name) : nlohmann::json()},
    };
    if (m_room) {
        json["room"] = {{"id", formatId(m_room->id)}, {"peer", m_room->peerName}, {"peerId", formatId(m_room->peer)},
            {"race", m_room->race}, {"started", m_room->started}};
    }
    return json;
}

} // namespace race
