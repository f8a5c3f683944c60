#!/usr/bin/env python3
"""The stage curves' measured win rates: the check flags a rise the noise of 200 deals cannot explain
and lets noise through, and the shipped figures pass it."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
import stage_tables  # noqa: E402


def stages(wins, deals=200):
    return [None if won is None else {"won": won, "deals": deals, "undecided": 0, "median_moves": 1}
            for won in wins]


# description, deals won per stage (of 200), stages flagged
CASES = [
    ("a falling curve", [200, 196, 180, 150], []),
    ("noise on a plateau near 85 %", [160, 176, 166, 178], []),
    ("a jump on a plateau near 85 %", [160, 186], [2]),
    ("a small rise into all wins", [197, 200], []),
    ("a rise near the top that noise does not explain", [186, 200], [2]),
    ("a rise after a fall, flagged at the stage that rises", [200, 150, 190], [3]),
    ("a stage not measured yet is skipped", [150, None, 200], []),
]

failures = 0
for description, wins, flagged in CASES:
    found = [stage for stage, _, _ in stage_tables.sharp_rises(stages(wins))]
    if found != flagged:
        print("FAILED - %s: flagged %s, expected %s" % (description, found, flagged))
        failures += 1
    else:
        print("ok - %s" % description)

rates = stage_tables.read_win_rates()
for game in stage_tables.RISE_CHECKED:
    measured = rates.get(game, {}).get("stages", [])
    if len(measured) != 100 or None in measured or any(r["deals"] < 200 for r in measured):
        print("FAILED - %s: not every stage measured on 200 deals" % game)
        failures += 1
    else:
        print("ok - %s: every stage measured on 200 deals" % game)
for fault in stage_tables.curve_faults(rates):
    print("FAILED - " + fault)
    failures += 1

sys.exit(1 if failures else 0)
