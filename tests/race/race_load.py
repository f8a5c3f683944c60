"""Load test, run by hand: N pairs of headless games race at once on one private mosquitto.

usage: race_load.py ORVANTA [PAIRS]   (default 50)

Every game looks for a quick match at the same moment, brings what it can home, and races to the
end of the clock. Checks that every pair formed and finished, and that every count a player sent
reached its partner, all of them, in order; prints the latency of the room messages (publish in
one game to handling in the other, through the broker) as median and 99th percentile."""

import statistics
import sys
import threading
import time

from race_harness import Broker, Game, order, outcome, workspace


def drive(game, start_gate, report):
    """One game's life, stepped by its own thread so no game falls silent while others step."""
    try:
        for _ in range(56):  # the intro, to the main menu
            game.send("wait 0.05")
            time.sleep(0.02)
        start_gate.wait()
        game.send("tap-image menu/mainmenu_btn_multi.webp")
        deadline = time.time() + 90
        while order(game) != 2:
            if time.time() > deadline:
                raise RuntimeError("never paired")
            game.send("wait 0.05")
            time.sleep(0.02)
        report["paired_at"] = time.time()
        for _ in range(24):
            game.send("tap 440 625")
            for _ in range(12):
                game.send("frames 2")
                time.sleep(0.005)
        for _ in range(100):  # the last counts arrive
            game.send("frames 2")
            time.sleep(0.01)
        for _ in range(56):  # the race clock runs out
            game.send("wait 5")
        for _ in range(30):
            game.send("wait 0.05")
            time.sleep(0.02)
        report["outcome"] = outcome(game)
        report["race"] = game.dump("race")
        report["game"] = game.dump("game")
    except Exception as failure:  # reported below, with the others
        report["error"] = repr(failure)


def main():
    executable = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    folder = workspace()
    broker = Broker(folder).start()
    games = [Game(executable, broker, f"P{index:03d}", folder, seed=index + 1) for index in range(2 * pairs)]
    reports = [dict() for _ in games]
    gate = threading.Barrier(len(games))
    began = time.time()
    threads = [threading.Thread(target=drive, args=(game, gate, report)) for game, report in zip(games, reports)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    elapsed = time.time() - began
    for game in games:
        game.quit()
    broker.stop()

    failures = [f"{game.name}: {report['error']}" for game, report in zip(games, reports) if "error" in report]
    by_id = {report["race"]["id"]: (game, report) for game, report in zip(games, reports) if "race" in report}
    latencies, counts, finished = [], 0, 0
    for game, report in zip(games, reports):
        if "race" not in report:
            continue
        race = report["race"]
        partner = by_id.get((race.get("room") or {}).get("peerId"))
        if partner is None:
            failures.append(f"{game.name}: no partner known")
            continue
        received = partner[1]["race"]["receivedCounts"]
        if race["sentCounts"] != received:
            failures.append(f"{game.name}: sent {race['sentCounts']} but {partner[0].name} took {received}")
        if race["gaps"] or race["stale"]:
            failures.append(f"{game.name}: {race['gaps']} gaps, {race['stale']} stale")
        counts += len(race["sentCounts"])
        latencies += race["latencyMs"]
        if report.get("outcome") in ("win", "lose", "draw"):
            finished += 1
        else:
            failures.append(f"{game.name}: no result ({report.get('outcome')})")
    print(f"{pairs} pairs, {finished} of {2 * pairs} games finished their race in {elapsed:.1f} s")
    print(f"{counts} counts sent, every one delivered in order: {not any('sent' in f for f in failures)}")
    if latencies:
        latencies.sort()
        p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
        print(f"room message latency over {len(latencies)} messages: median {statistics.median(latencies):.1f} ms, "
              f"99th percentile {p99} ms, max {latencies[-1]} ms")
    for failure in failures[:40]:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
