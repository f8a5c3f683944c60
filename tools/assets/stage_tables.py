"""Builds the three stage tables from one difficulty curve and checks every line before writing.

The curve: stage 1 is short and forgiving (many cards already home, few columns, empty columns to
park kings in), and difficulty grows steadily until the last third plays like a full classic deal.
Times come from a per-card pace: three stars for a quick, clean clear, two for a steady one.

  stage_tables.py ASSET_DIR [--doc FILE]
"""
import sys

STAGES = 100


def progress(stage):
    return (stage - 1) / (STAGES - 1)


def spread(total, parts, offset):
    """`total` split over `parts` as evenly as possible; which parts take the remainder rotates."""
    base, extra = divmod(total, parts)
    return [base + (1 if (i - offset) % parts < extra else 0) for i in range(parts)]


def tightening(p):
    """Full deals keep getting a little faster to star: 10 % less time by the last stage."""
    return 1 - 0.10 * max(0.0, (p - 0.65) / 0.35)


def star_times(cards, pace, lead_in):
    """Limit, three-star remaining time and two-star remaining time for `cards` cards to play."""
    three = round(lead_in + pace * cards)          # a quick, clean clear
    two = round(lead_in * 1.5 + pace * 1.4 * cards)  # a steady clear
    limit = round(lead_in * 2 + pace * 1.8 * cards)
    return limit, limit - three, limit - two


# ---- Klondike: home counts (4), seven column counts, two-star margin, three-star margin, limit ----

def klondike_columns(p):
    """The classic staircase 1, 2, 3 … cut short: its newest column grows a card every stage or two
    instead of arriving whole, because the face-down cards are what make a deal hard, and a whole
    seventh column at once brought six of them in one step."""
    depth = 3 + p * 4 / 0.55
    whole = min(7, int(depth + 1e-9))
    columns = [c + 1 for c in range(whole)]
    if whole < 7:
        growing = round((depth - whole) * (whole + 1))
        if growing:
            columns.append(growing)
    return columns + [0] * (7 - len(columns))


def klondike(stage):
    p = progress(stage)
    home_total = round(36 * max(0.0, 1 - p / 0.65))
    home = spread(home_total, 4, stage)
    columns = klondike_columns(p)
    columns_used = sum(1 for c in columns if c)
    dealt = sum(c % 100 for c in columns)
    cards = 52 - home_total
    limit, three, two = star_times(cards, 2.6 * tightening(p), 25)
    return home + columns + [two, three, limit], {"home": home_total, "field": dealt, "stock": cards - dealt,
                                                   "columns": columns_used, "limit": limit,
                                                   "three": limit - three, "two": limit - two}


# ---- FreeCell: eight column counts, home rank per suit (-1 none), limit, three-star, two-star ----

def freecell(stage):
    p = progress(stage)
    home_total = round(32 * max(0.0, 1 - p / 0.7))
    home_cards = spread(home_total, 4, stage + 1)
    home = [n - 1 for n in home_cards]  # rank index of the top home card, -1 for an empty cell
    pack = 52 - home_total
    columns_used = min(8, 4 + int(p * 4 / 0.55 + 1e-9))
    columns = spread(pack, columns_used, 0) + [0] * (8 - columns_used)
    limit, three, two = star_times(pack, 2.6 * tightening(p), 25)
    return columns + home + [limit, three, two], {"home": home_total, "field": pack, "columns": columns_used,
                                                   "limit": limit, "three": limit - three, "two": limit - two}


# ---- Spider: level, completed suits, stock rows, ten column counts, limit, three-star, two-star ----

SPIDER_LEVELS = [(1, 1, 40), (2, 41, 75), (3, 76, 100)]  # level, first stage, last stage
SPIDER_PACE = {1: 2.2, 2: 3.4, 3: 5.0}
SPIDER_FIRST_RUNS = {1: 5}
SUITS_AT_LEVEL = {1: 1, 2: 2, 3: 4}
# Two and four suits walk through deal shapes from the easiest to the hardest the solver still wins
# within the stage screening's budget: (runs already home, stock rows); the columns share the rest.
# Neither band reaches a full deal, and four suits start about as hard as two suits end, so the
# share of deals that can be won never jumps up from one stage to the next.
SPIDER_SHAPES = {2: [(4, 2), (4, 1), (3, 3), (2, 4), (1, 5), (3, 2)],
                 3: [(3, 5), (3, 4), (3, 3)]}


def spider_shape(level, q):
    if level == 1:
        runs = round(SPIDER_FIRST_RUNS[level] * max(0.0, 1 - q / 0.7))
        return runs, max(1, min(5, round((104 - 13 * runs) * 0.48 / 10)))
    shapes = SPIDER_SHAPES[level]
    return shapes[min(len(shapes) - 1, int(q * len(shapes)))]


def spider(stage):
    level, first, last = next(entry for entry in SPIDER_LEVELS if entry[1] <= stage <= entry[2])
    q = (stage - first) / (last - first)
    runs, rows = spider_shape(level, q)
    suits_in_play = SUITS_AT_LEVEL[level]
    completed = "".join(str(1 + (i + stage) % suits_in_play) for i in range(runs))
    remaining = 104 - 13 * runs
    columns = spread(remaining - 10 * rows, 10, 0)
    limit, three, two = star_times(remaining, SPIDER_PACE[level] * (1 - 0.1 * q), 30)
    line = [level, int(completed or "0"), rows] + columns + [limit, three, two]
    return line, {"level": level, "runs": runs, "stock": rows, "field": sum(columns), "limit": limit,
                  "three": limit - three, "two": limit - two}


# ---- checks: a table that breaks a rule of its game is never written ----

def check_klondike(line):
    assert len(line) == 14
    home, columns = line[0:4], line[4:11]
    assert all(0 <= h <= 13 for h in home)
    assert all(0 <= c % 100 <= 19 and c < 200 for c in columns)
    assert sum(home) + sum(c % 100 for c in columns) <= 51, "no card left for the stock"
    two, three, limit = line[11], line[12], line[13]
    assert 0 < two < three < limit


def check_freecell(line):
    assert len(line) == 15
    columns, home = line[0:8], line[8:12]
    assert all(-1 <= h <= 12 for h in home)
    pack = 52 - sum(h + 1 for h in home)
    assert sum(columns) == pack, "every card of the pack must be dealt"
    assert all(0 <= c <= 19 for c in columns)
    limit, three, two = line[12], line[13], line[14]
    assert 0 < two < three < limit


def check_spider(line):
    assert len(line) == 16
    level, completed, rows, columns = line[0], str(line[1]), line[2], line[3:13]
    assert level in (1, 2, 3)
    runs = [] if completed == "0" else [int(d) for d in completed]
    for d in set(runs):
        assert 1 <= d <= SUITS_AT_LEVEL[level], "completed run of a suit not in play"
        assert runs.count(d) <= 8 // SUITS_AT_LEVEL[level], "more runs of a suit than its blocks"
    assert all(c >= 1 for c in columns), "an empty column would block the stock"
    assert 13 * len(runs) + 10 * rows + sum(columns) == 104
    limit, three, two = line[13], line[14], line[15]
    assert 0 < two < three < limit


GAMES = [("stagedata0.txt", freecell, check_freecell, "FreeCell"),
         ("stagedata1.txt", klondike, check_klondike, "Klondike"),
         ("stagedata2.txt", spider, check_spider, "Spider")]


def table_text(make, check):
    lines = []
    for stage in range(1, STAGES + 1):
        line, _ = make(stage)
        try:
            check(line)
        except AssertionError as fault:
            sys.exit("stage %d breaks its rules (%s): %s" % (stage, fault, line))
        lines.append(",".join(str(v) for v in line))
    return "\n".join(lines) + "\n"


def doc_text(rates):
    shown = [1, 10, 25, 40, 55, 70, 85, 100]
    out = ["# Stage tables", "",
           "`tools/assets/stage_tables.py` writes `assets/stageinfotxt/stagedata0.txt` (FreeCell), `1` (Klondike)",
           "and `2` (Spider), 100 stages each, and refuses to write a table whose line breaks its game's rules",
           "(Klondike always leaves a card for the stock, FreeCell deals exactly its pack, Spider adds up to 104).",
           "", "The curve: early stages start with many cards at home and only a few columns in play (the unused",
           "columns are empty, which makes room for kings); both ease off until the last third of the stages is",
           "a full classic deal. Times follow a per-card pace over the cards still to play: three stars for",
           "finishing within the three-star time, two within the two-star time, one otherwise.", ""]
    for _, make, _, name in GAMES:
        info = [make(s)[1] for s in shown]
        out.append("## %s" % name)
        out.append("")
        if name == "Spider":
            out.append("| stage | suits level | runs done | stock rows | cards in columns | 3 stars within | 2 stars within | limit |")
            out.append("|---|---|---|---|---|---|---|---|")
            for s, i in zip(shown, info):
                out.append("| %d | %d | %d | %d | %d | %d s | %d s | %d s |" % (
                    s, i["level"], i["runs"], i["stock"], i["field"], i["three"], i["two"], i["limit"]))
        else:
            out.append("| stage | cards home | columns in play | cards dealt | 3 stars within | 2 stars within | limit |")
            out.append("|---|---|---|---|---|---|---|")
            for s, i in zip(shown, info):
                out.append("| %d | %d | %d | %d | %d s | %d s | %d s |" % (
                    s, i["home"], i["columns"], i["field"], i["three"], i["two"], i["limit"]))
        out.append("")
    out += ["Once the deals are full, the pace keeps tightening: the last stage gives 10 % less time than",
            "the first full one. Within each Spider band the pace tightens by up to 10 %.",
            "Klondike's columns in play form the classic staircase (1, 2, 3 … cards), and the newest column",
            "grows by a card every stage or two rather than arriving whole, so the face-down cards come in gently.",
            "Spider plays one suit up to stage 40, two suits up to 75 and four suits after; each band starts",
            "again with runs already completed. Two and four suits never reach a full deal (two suits keep at",
            "least one run home, four suits three), so that the stage screening finds a deal the solver wins",
            "within its small budget; within a band the shapes go from fewer cards in the columns to more.", ""]
    out += win_rate_text(rates)
    return "\n".join(out)


# 3.3 standard errors: a flat curve of 100 stages then trips the check by chance in fewer than one
# measurement in 20 (99 stage pairs, each one-sided at 0.05 %).
RISE_SIGMAS = 3.3
GAME_NAMES = {"klondike": "Klondike", "freecell": "FreeCell", "spider": "Spider"}
# The games whose curve is held to never rising sharply (see sharp_rises).
RISE_CHECKED = ("klondike", "freecell")


def sharp_rises(stages):
    """The stages whose win rate rises above the last stage's by more than the measurement's own noise
    explains: more than RISE_SIGMAS standard errors of the difference between two independent shares
    of that many deals, at the two stages' pooled rate (with 200 deals: about 12 points near 85 %,
    3 points near 99 %).
    A stage not measured yet (None) is skipped. Returns (stage, rise in points, threshold in points)."""
    found = []
    for stage in range(2, len(stages) + 1):
        before, after = stages[stage - 2], stages[stage - 1]
        if before is None or after is None:
            continue
        rise = after["won"] / after["deals"] - before["won"] / before["deals"]
        pooled = (before["won"] + after["won"]) / (before["deals"] + after["deals"])
        noise = (pooled * (1 - pooled) * (1 / before["deals"] + 1 / after["deals"])) ** 0.5
        if rise > RISE_SIGMAS * noise:
            found.append((stage, 100 * rise, 100 * RISE_SIGMAS * noise))
    return found


def read_win_rates():
    import json
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stage_win_rates.json")
    if not os.path.exists(path):
        return {}
    with open(path) as source:
        return json.load(source)


def curve_faults(rates):
    """One line per sharp rise in a checked game's measured curve."""
    return ["%s stage %d wins %.1f points more than stage %d (more than %.1f is beyond the noise)" % (
                game, stage, rise, stage - 1, threshold)
            for game in RISE_CHECKED if game in rates
            for stage, rise, threshold in sharp_rises(rates[game]["stages"])]


def win_rate_text(rates):
    """The share of each stage's deals the solver wins, as measured by tools/stage_win_rates.py."""
    if not rates:
        return []
    out = ["## Win rates", "",
           "Measured by `tools/stage_win_rates.py` with `orvanta solve` (which sees every card, see",
           "docs/solve.md) on deals of each stage as the shuffle draws them, before the game's own screening",
           "draws a hopeless deal again: the win rate is the share of those raw deals the solver wins within",
           "its budget (a deal it cannot decide in time counts as not won), so it measures how hard the stage's",
           "shape is, not what a player meets, since every deal a player is given has been shown winnable.",
           "Each cell: the share won, then the median solution length in moves.", "",
           "The curve must never rise sharply from one stage to the next. Sharply means beyond the",
           "measurement's own noise: a rise of more than %g standard errors of the difference between two" % RISE_SIGMAS,
           "independent shares of 200 deals at the two stages' pooled rate, which is about 12 points near",
           "85 %, 7 points near 95 % and 3 points near 99 %. A curve that is really flat trips this by chance",
           "in fewer than one measurement of all 100 stages in 20 (each stage pair at 0.05 %), so a rise it",
           "flags is the curve's own. The generator refuses to write these notes when the %s" % " or the ".join(
               GAME_NAMES[g] for g in RISE_CHECKED),
           "curve breaks it, and `tests/assets/stage_curve_test.py` checks the committed figures the same way.",
           "FreeCell's raw deals are won at nearly every stage, so its stages grow harder in the length of a",
           "solution rather than in the share won; Klondike's share falls as face-down cards come in.", ""]
    for game, measured in sorted(rates.items()):
        stages = measured["stages"]
        undecided = sum(r["undecided"] for r in stages if r)
        out.append("%s, %d deals per stage, %s positions per deal at most (%d of the %s deals undecided):" % (
            GAME_NAMES.get(game, game), measured["count"], "{:,}".format(measured["budget"]), undecided,
            "{:,}".format(sum(r["deals"] for r in stages if r))))
        out.append("")
        out.append("| stages | " + " | ".join("+%d" % k for k in range(10)) + " |")
        out.append("|---|" + "---|" * 10)
        for first in range(0, len(stages), 10):
            cells = ["%d %% (%g)" % (round(100.0 * r["won"] / r["deals"]), r["median_moves"]) if r else "–"
                     for r in stages[first:first + 10]]
            out.append("| %d–%d | %s |" % (first + 1, first + 10, " | ".join(cells)))
        out.append("")
    return out


def main():
    import os
    root = sys.argv[1]
    folder = os.path.join(root, "stageinfotxt")
    os.makedirs(folder, exist_ok=True)
    for file_name, make, check, _ in GAMES:
        with open(os.path.join(folder, file_name), "w", newline="\n") as out:
            out.write(table_text(make, check))
    if "--doc" in sys.argv:
        rates = read_win_rates()
        faults = curve_faults(rates)
        if faults:
            sys.exit("the measured win rates rise sharply:\n" + "\n".join(faults))
        with open(sys.argv[sys.argv.index("--doc") + 1], "w") as out:
            out.write(doc_text(rates))


if __name__ == "__main__":
    main()
