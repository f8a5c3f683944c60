"""The two-player race between two headless games on a private mosquitto.

usage: race_test.py ORVANTA CASE   (CASE: match, killed, broker-stopped, broker-late, garbage, invitations, stale-ready)"""

import shutil
import signal
import subprocess
import sys
import time

from race_harness import (ENEMY_LEFT_NOTICE, INVITATION_NOTICE, Broker, Check, Game, has_tag, order, outcome,
                          play_state, quick_match, step, tap_text, to_main_menu, turn_stock, until, workspace)

# The opponent-left result must come within this many seconds of the peer's end.
OPPONENT_LEFT_SECONDS = 5.0


def run_clock_out(games, seconds=275):
    """Runs the race clocks to 0:00 in chunks, so no game stays silent long enough to seem gone."""
    for _ in range(int(seconds / 5) + 1):
        for game in games:
            game.send("wait 5")


def case_match(executable, broker, folder, check):
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4, country="fr")
    games = [alice, bob]
    to_main_menu(games)
    quick_match(games)
    check(alice.dump("game")["m_nEnemyCardCount"] == 52 and bob.dump("game")["m_nEnemyCardCount"] == 52,
          "paired by quick match: both races dealt, each sees the other at 52")
    check(alice.dump("race")["room"]["peer"] == "Bob" and bob.dump("race")["room"]["peer"] == "Alice",
          "each side's room holds the other's name")

    turn_stock(alice, 30)
    mine = alice.dump("game")["m_nMyCardCount"]
    until(games, lambda: bob.dump("game")["m_nEnemyCardCount"] == mine, 5, "Alice's count at Bob")
    check(mine < 52, f"Alice brought cards home ({52 - mine})")
    sent = alice.dump("race")["sentCounts"]
    check(bob.dump("race")["receivedCounts"] == sent and len(sent) >= 1,
          f"every count Alice sent reached Bob, in order ({sent})")

    run_clock_out(games)
    until(games, lambda: outcome(alice) and outcome(bob), 10, "both results")
    check(outcome(alice) == "win" and outcome(bob) == "lose",
          f"race to the end: Alice wins, Bob loses ({outcome(alice)}, {outcome(bob)})")

    step(games, 1.5)  # the result's buttons fade in
    for game in games:
        game.send("tap-image result/result_btn_retry.webp")
    until(games, lambda: all(order(game) == 2 for game in games), 15, "the rematch dealt on both sides")
    check(alice.dump("race")["room"]["race"] == 2 and bob.dump("race")["room"]["race"] == 2,
          "rematch: both sides race again in race 2")
    check(alice.dump("game")["m_nEnemyCardCount"] == 52, "the rematch starts both counts at 52")
    for game in games:
        game.quit()
    check(alice.process.returncode == 0 and bob.process.returncode == 0, "both games end cleanly")


def case_killed(executable, broker, folder, check):
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4)
    games = [alice, bob]
    to_main_menu(games)
    quick_match(games)
    step(games, 1)
    killed_at = time.time()
    alice.kill()
    seen_at = until([bob], lambda: outcome(bob) is not None, 10, "Bob's result after Alice is killed")
    check(seen_at - killed_at < OPPONENT_LEFT_SECONDS,
          f"the opponent-left result within {OPPONENT_LEFT_SECONDS} s ({seen_at - killed_at:.2f} s)")
    check(outcome(bob) == "win", "an opponent who left counts as a win")
    check(has_tag(bob, ENEMY_LEFT_NOTICE), "the opponent-left notice is up")
    check(bob.dump("race")["room"] is None, "Bob has left the room")
    bob.quit()
    check(bob.process.returncode == 0, "Bob ends cleanly")


def case_silent_peer(executable, broker, folder, check):
    """A peer whose game stops answering (frozen, cut off) without the socket closing."""
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4)
    games = [alice, bob]
    to_main_menu(games)
    quick_match(games)
    alice.process.send_signal(signal.SIGSTOP)
    stopped_at = time.time()
    seen_at = until([bob], lambda: outcome(bob) is not None, 15, "Bob's result after Alice froze")
    check(seen_at - stopped_at < OPPONENT_LEFT_SECONDS + 1,
          f"a frozen peer is taken as gone within the heartbeat limit ({seen_at - stopped_at:.2f} s)")
    alice.process.send_signal(signal.SIGCONT)
    alice.kill()
    bob.quit()


def case_broker_stopped(executable, broker, folder, check):
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4)
    games = [alice, bob]
    to_main_menu(games)
    quick_match(games)
    step(games, 1)
    broker.stop()
    until(games, lambda: all(order(game) == 3 and has_tag(game, ENEMY_LEFT_NOTICE) for game in games), 8,
          "both races stopped with the notice")
    check(True, "broker stopped mid-race: both races stop with the opponent-left notice")
    check(all(not game.dump("race")["connected"] for game in games), "both know the broker is gone")
    for game in games:
        game.send("tap-image global/global_btn_smallok.webp")
    until(games, lambda: all(play_state(game) == 1 for game in games), 5, "both back on the main menu")
    check(True, "the notice leads both back to the main menu")
    for game in games:
        game.quit()
    check(alice.process.returncode == 0 and bob.process.returncode == 0, "both games end cleanly")


def case_broker_late(executable, broker, folder, check):
    broker.stop()
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4)
    games = [alice, bob]
    to_main_menu(games)
    check(all(not game.dump("race")["connected"] for game in games), "no broker yet: neither is connected")
    broker.start()
    until(games, lambda: all(game.dump("race")["connected"] for game in games), 20, "both on the broker")
    check(True, "a broker that comes up after the games is reached by both")
    quick_match(games)
    check(alice.dump("race")["room"]["peer"] == "Bob" and bob.dump("race")["room"]["peer"] == "Alice",
          "and they pair by quick match on it")
    for game in games:
        game.quit()
    check(alice.process.returncode == 0 and bob.process.returncode == 0, "both games end cleanly")


def publish(broker, topic, payload):
    if shutil.which("mosquitto_pub") is None:
        print("SKIP: mosquitto_pub is not installed (./orvanta setup installs mosquitto-clients)")
        sys.exit(77)
    subprocess.run(["mosquitto_pub", "-h", "127.0.0.1", "-p", str(broker.port), "-q", "1", "-t", topic,
                    "-m", payload], check=True, timeout=10)


def case_garbage(executable, broker, folder, check):
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4)
    games = [alice, bob]
    to_main_menu(games)
    quick_match(games)
    turn_stock(alice, 10)
    step(games, 1)
    before = [(game.dump("game")["m_nMyCardCount"], game.dump("game")["m_nEnemyCardCount"]) for game in games]
    a, b = alice.dump("race"), bob.dump("race")
    room = "orvanta/v1/room/" + a["room"]["id"]
    peer = a["id"]
    garbage = [
        (room, "not json at all"),
        (room, "{}"),
        (room, '{"v":2,"from":"%s","race":1,"seq":999,"t":"p","n":0}' % peer),
        (room, '{"v":1,"from":"%s","race":1,"seq":999,"t":"p","n":99}' % peer),
        (room, '{"v":1,"from":"%s","race":1,"seq":999,"t":"p","n":-1}' % peer),
        (room, '{"v":1,"from":"%s","race":1,"seq":999,"t":"q"}' % peer),
        (room, '{"v":1,"from":"%s","race":1,"seq":1,"t":"p","n":0}' % peer),  # an old sequence number
        (room, '{"v":1,"from":"%s","race":0,"seq":99999,"t":"p","n":0}' % peer),  # no such race
        (room, '{"v":1,"from":"00000000000000ff","race":1,"seq":5,"t":"z"}'),  # not the peer
        (room, '{"v":1,"from":"%s","race":1,"seq":1e3,"t":"z"}' % peer),
        (room, "x" * 5000),
        ("orvanta/v1/room/0123456789abcdef", '{"v":1,"from":"%s","race":1,"seq":99999,"t":"z"}' % peer),
        ("orvanta/v1/lobby/" + b["id"], '{"v":1,"t":"offer","from":"00000000000000ff","room":"zz"}'),
        ("orvanta/v1/lobby/" + b["id"], '{"v":1,"t":"invite","from":"00000000000000ff","room":"00000000000000aa",'
                                        '"name":"Mallory","country":"xx"}'),
        ("orvanta/v1/invite/" + b["id"], '{"v":1,"t":"confirm","from":"00000000000000ff","room":"%s"}'
         % a["room"]["id"]),
        ("orvanta/v1/presence/" + peer, '{"v":1,"id":"00000000000000ff","name":"x","country":"gb","state":"idle"}'),
        ("orvanta/v1/presence/../../etc", "{}"),
        ("orvanta/v1/presence/00000000000000ff", '{"v":1,"id":"00000000000000ff","name":"../../x","country":"../",'
                                                  '"state":"racing"}'),
    ]
    for topic, payload in garbage:
        publish(broker, topic, payload)
    # A forged last will: the peer's card cleared while the peer still plays.
    subprocess.run(["mosquitto_pub", "-h", "127.0.0.1", "-p", str(broker.port), "-q", "1", "-r", "-n", "-t",
                    "orvanta/v1/presence/" + peer], check=True, timeout=10)
    step(games, 2)
    step(games, 2)
    after = [(game.dump("game")["m_nMyCardCount"], game.dump("game")["m_nEnemyCardCount"]) for game in games]
    check(after == before, f"garbage changes no count ({before} -> {after})")
    check(all(order(game) == 2 for game in games), "both races still playing")
    check(alice.dump("race")["room"] is not None and bob.dump("race")["room"] is not None, "both still in the room")
    rejected = bob.dump("race")["rejected"] + bob.dump("race")["stale"]
    check(rejected >= 10, f"the garbage was seen and refused ({rejected} messages)")
    mallory = [p for p in bob.dump("race")["players"] if p["id"] == "00000000000000ff"]
    check(not mallory or mallory[0]["name"] == "../../x", "a third player's odd name stays text, never a path")
    turn_stock(alice, 2)
    step(games, 1)
    check(bob.dump("game")["m_nEnemyCardCount"] == alice.dump("game")["m_nMyCardCount"],
          "the race goes on: the next count still arrives")
    for game in games:
        game.quit()


def case_invitations(executable, broker, folder, check):
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4, country="fr")
    carol = Game(executable, broker, "Carol", folder, seed=5, country="de")
    games = [alice, bob, carol]
    to_main_menu(games)
    step(games, 1)

    def invite(host, guest_row):
        host.send("tap-image menu/mainmenu_sidebar_control.webp")
        step(games, 0.5)
        host.send("tap-image menu/mainmenu_slidebar_friends_0.webp")
        step(games, 0.3)
        tap_text(host, guest_row)

    invite(alice, "Bob  (fr)")
    until(games, lambda: has_tag(bob, INVITATION_NOTICE), 5, "the invitation notice at Bob")
    check(not has_tag(carol, INVITATION_NOTICE), "only the invited player gets the notice")
    bob.send("tap-image global/global_btn_smallok.webp")
    until([alice, bob, carol], lambda: order(alice) == 2 and order(bob) == 2, 15, "Alice and Bob racing")
    check(alice.dump("race")["room"]["peer"] == "Bob" and bob.dump("race")["room"]["peer"] == "Alice",
          "Alice invited Bob by name and they race")

    # Alice leaves; Bob's race ends with the notice and both are back on the main menu.
    alice.send("background")
    alice.send("foreground")
    until(games, lambda: has_tag(bob, ENEMY_LEFT_NOTICE), 6, "Bob told that Alice left")
    bob.send("tap-image global/global_btn_smallok.webp")
    until(games, lambda: play_state(alice) == 1 and play_state(bob) == 1, 6, "both on the main menu")

    # The other way round: Bob invites Alice; Alice first declines, then accepts a second one.
    invite(bob, "Alice  (gb)")
    until(games, lambda: has_tag(alice, INVITATION_NOTICE), 5, "the invitation notice at Alice")
    alice.send("tap-image global/global_btn_close.webp")
    until(games, lambda: not has_tag(alice, INVITATION_NOTICE), 3, "Alice's notice closed")
    until(games, lambda: bob.dump("race")["inviting"] is None, 3, "Bob told of the decline")
    check(True, "a declined invitation is withdrawn on the inviter's side")
    invite(bob, "Alice  (gb)")
    until(games, lambda: has_tag(alice, INVITATION_NOTICE), 5, "the second invitation at Alice")
    alice.send("tap-image global/global_btn_smallok.webp")
    until(games, lambda: order(alice) == 2 and order(bob) == 2, 15, "Bob and Alice racing")
    check(alice.dump("race")["room"]["peer"] == "Bob", "Bob invited Alice by name and they race")
    check(carol.dump("race")["room"] is None and play_state(carol) == 1, "Carol was never drawn in")
    for game in games:
        game.quit()


def case_stale_ready(executable, broker, folder, check):
    """A match found while the player is on another screen waits for the main menu; by then the
    menu has left its room. The race screen that opens must not wait for good."""
    alice = Game(executable, broker, "Alice", folder, seed=3)
    bob = Game(executable, broker, "Bob", folder, seed=4, country="fr")
    games = [alice, bob]
    to_main_menu(games)
    alice.send("tap-image menu/mainmenu_btn_multi.webp")
    alice.send("tap-image menu/mainmenu_btn_solitaire.webp")
    step(games, 0.5)
    check(play_state(alice) == 2, "Alice asked for a match and went on to the Klondike menu")
    bob.send("tap-image menu/mainmenu_btn_multi.webp")
    until(games, lambda: alice.dump("control")["m_bMultiReady"] and play_state(bob) == 6, 15,
          "the match found: Bob's race screen up, Alice's ready flag set on the sub-menu")

    alice.send("tap-image global/global_btn_back.webp")
    until(games, lambda: play_state(alice) == 6, 5, "Alice's race screen opened by the main menu")
    until(games, lambda: has_tag(alice, ENEMY_LEFT_NOTICE), 5, "Alice told the match is gone")
    check(True, "the race screen without a room ends its wait with the notice at once")
    until(games, lambda: has_tag(bob, ENEMY_LEFT_NOTICE), 5, "Bob told that Alice left")
    for game in games:
        game.send("tap-image global/global_btn_smallok.webp")
    until(games, lambda: all(play_state(game) == 1 for game in games), 6, "both back on the main menu")

    quick_match(games)
    check(alice.dump("race")["room"]["peer"] == "Bob" and bob.dump("race")["room"]["peer"] == "Alice",
          "a later match goes through the handshake and both race")
    for game in games:
        game.quit()


def case_command_line(executable, broker, folder, check):
    """Bad race options are refused with exit code 2 and a message; the password is never echoed."""
    secret = folder + "/secret"
    with open(secret, "w") as out:
        out.write("hunter2-do-not-print\n")
    base = [executable, "--headless", "--writable", folder + "/cli", "--script", "-"]
    refused = [
        ["--desktop-services", "--broker", "127.0.0.1:0"],
        ["--desktop-services", "--broker", "127.0.0.1:70000"],
        ["--desktop-services", "--broker", ""],
        ["--desktop-services", "--broker", "::1"],
        ["--broker", broker.address],
        ["--desktop-services", "--broker", broker.address, "--broker-password-file", folder + "/missing"],
        ["--desktop-services", "--broker", broker.address, "--country", "../"],
        ["--desktop-services", "--broker", broker.address, "--name", ""],
        ["--desktop-services", "--broker", broker.address, "--broker-user"],
    ]
    for extra in refused:
        result = subprocess.run(base + extra, input="quit\n", capture_output=True, text=True, timeout=30)
        check(result.returncode == 2 and result.stderr.startswith("orvanta: "),
              f"refused with exit 2 and a message: {' '.join(extra)}")
    result = subprocess.run(base + ["--desktop-services", "--broker", broker.address, "--broker-user", "ann",
                                    "--broker-password-file", secret],
                            input="wait 1\ndump race\nquit\n", capture_output=True, text=True, timeout=30)
    check(result.returncode == 0, "a readable password file is taken")
    check("hunter2" not in result.stdout + result.stderr, "the password appears in no output")


CASES = {
    "command-line": case_command_line,
    "match": case_match,
    "killed": case_killed,
    "silent-peer": case_silent_peer,
    "broker-stopped": case_broker_stopped,
    "broker-late": case_broker_late,
    "garbage": case_garbage,
    "invitations": case_invitations,
    "stale-ready": case_stale_ready,
}


def main():
    executable, name = sys.argv[1], sys.argv[2]
    folder = workspace()
    broker = Broker(folder).start()
    check = Check()
    try:
        CASES[name](executable, broker, folder, check)
    except AssertionError as failure:
        check(False, str(failure))
    finally:
        broker.stop()
    if check.failures:
        print("logs in", folder)
    return check.exit_code()


if __name__ == "__main__":
    sys.exit(main())
