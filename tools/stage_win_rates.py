#!/usr/bin/env python3
"""Measures how often each stage's deal can be won: N deals per stage through `orvanta solve`,
the share won and the median solution length, written to tools/assets/stage_win_rates.json
(which tools/assets/stage_tables.py puts into docs/stage-tables.md).

usage: tools/stage_win_rates.py ORVANTA [--game klondike] [--count 200] [--budget 200000] [--threads N]
"""
import argparse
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("orvanta")
    parser.add_argument("--game", default="klondike", choices=["klondike", "spider"])
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--budget", type=int, default=200000)
    parser.add_argument("--threads", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    rates = {}
    if os.path.exists(OUT):
        with open(OUT) as existing:
            rates = json.load(existing)
    stages = []
    for stage in range(1, 101):
        stages.append(measure(args.orvanta, args.game, stage, args.count, args.budget, args.threads))
        print("%s stage %d: %d of %d won" % (args.game, stage, stages[-1]["won"], stages[-1]["deals"]),
              file=sys.stderr)
    rates[args.game] = {"count": args.count, "budget": args.budget, "stages": stages}
    with open(OUT, "w") as out:
        json.dump(rates, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
