#!/usr/bin/env python3
"""Measures how often each stage's deal can be won: N deals per stage through `orvanta solve`,
the share won and the median solution length, written to tools/assets/stage_win_rates.json
(which tools/assets/stage_tables.py puts into docs/stage-tables.md).

usage: tools/stage_win_rates.py ORVANTA [--game klondike|freecell|spider] [--count 200] [--budget 200000]
                                 [--threads N] [--stages 3-56,60,...]

With --stages only those stages are measured again; the others keep their figures.
"""
import argparse
import fcntl
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "assets", "stage_win_rates.json")


def measure(orvanta, game, stage, count, budget, threads):
    # Stages with the same shape still get deals of their own.
    run = subprocess.run([orvanta, "solve", game, "--stage", str(stage), "--seed", str(stage * 100000),
                          "--count", str(count),
                          "--budget", str(budget), "--threads", str(threads)],
                         capture_output=True, text=True, check=True)
    lines = [json.loads(line) for line in run.stdout.splitlines()]
    won = [l for l in lines if l["verdict"] == "won"]
    undecided = sum(1 for l in lines if l["verdict"] == "undecided")
    return {"deals": len(lines), "won": len(won), "undecided": undecided,
            "median_moves": statistics.median(len(l["moves"]) for l in won) if won else 0}


def stage_list(text):
    """"3-56,60,65" as the stages it names, in order."""
    chosen = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        chosen += range(int(first), int(last or first) + 1)
    if not chosen or any(not 1 <= stage <= 100 for stage in chosen):
        sys.exit("stage_win_rates: stages run from 1 to 100")
    return sorted(set(chosen))


def read_rates():
    if not os.path.exists(OUT):
        return {}
    with open(OUT) as existing:
        return json.load(existing)


def write_stage(game, count, budget, stage, figures, fresh):
    """Puts one stage's figures into the file. Read again under a lock first, so that runs for other
    games or other stages at the same time keep theirs; `fresh` starts the game's figures anew."""
    with open(OUT + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        rates = read_rates()
        if fresh or game not in rates:
            rates[game] = {"count": count, "budget": budget, "stages": [None] * 100}
        rates[game]["stages"][stage - 1] = figures
        with open(OUT + ".part", "w") as out:
            json.dump(rates, out, indent=1)
            out.write("\n")
        os.replace(OUT + ".part", OUT)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("orvanta")
    parser.add_argument("--game", default="klondike", choices=["klondike", "freecell", "spider"])
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--budget", type=int, default=200000)
    parser.add_argument("--threads", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--stages", default="1-100")
    args = parser.parse_args()
    chosen = stage_list(args.stages)
    previous = read_rates().get(args.game, {})
    partial = chosen != list(range(1, 101))
    if partial and (previous.get("count"), previous.get("budget")) != (args.count, args.budget):
        sys.exit("stage_win_rates: a partial run must use the count and budget of the figures it joins")
    for stage in chosen:
        figures = measure(args.orvanta, args.game, stage, args.count, args.budget, args.threads)
        print("%s stage %d: %d of %d won" % (args.game, stage, figures["won"], figures["deals"]), file=sys.stderr)
        # written after every stage, so that a long run that is cut off keeps what it measured
        write_stage(args.game, args.count, args.budget, stage, figures, fresh=not partial and stage == chosen[0])


if __name__ == "__main__":
    main()
