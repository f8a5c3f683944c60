#!/usr/bin/env bash
# orvanta solve freecell on the command line: JSON lines in deal order, board text that reads back
# as the same deals, the game's own saves, and exit code 2 for a bad command line or a bad save.
set -u
orvanta="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, condition result
  if [ "$2" -eq 0 ]; then echo "ok - $1"; else echo "FAILED - $1"; failures=$((failures + 1)); fi
}

"$orvanta" solve freecell --deal 1 --count 3 --threads 2 >"$work/deals.jsonl" 2>"$work/err"; status=$?
check "three numbered deals exit 0" "$status"
/usr/bin/python3 - "$work/deals.jsonl" <<'PY'
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
assert [l["deal"] for l in lines] == ["deal 1", "deal 2", "deal 3"], lines
for l in lines:
    assert l["game"] == "freecell" and l["verdict"] == "won" and l["moves"] and l["states"] > 0, l
    assert isinstance(l["ms"], int)
PY
check "one won line per deal, in deal order, with its moves" $?
grep -q '3 won' "$work/err"; check "the summary counts them" $?

"$orvanta" solve freecell --deal 11982 >"$work/lost.jsonl" 2>/dev/null
grep -q '"verdict":"lost"' "$work/lost.jsonl"; check "deal 11982 is proved lost" $?

"$orvanta" solve freecell --deal 1 --count 3 --write-boards >"$work/boards.txt"; status=$?
check "the deals as board text exit 0" "$status"
head -2 "$work/boards.txt" | tail -1 | grep -q '^JD KD 2S 4C 3S 6D 6S$'; check "deal 1's first column, top card first" $?
"$orvanta" solve freecell --boards "$work/boards.txt" >"$work/again.jsonl" 2>/dev/null
[ "$(grep -o '"moves":\[[^]]*\]' "$work/again.jsonl")" = "$(grep -o '"moves":\[[^]]*\]' "$work/deals.jsonl")" ]
check "the boards read back give the same answers" $?

for bad in "--deal 0" "--deal x" "--deal 1 --seed 1" "--count 3" "--boards $work/missing.txt" "--deal 1 --budget 0" \
  "--stage 101" "--deal 2147483647 --count 2"; do
  "$orvanta" solve freecell $bad >/dev/null 2>&1; status=$?
  [ "$status" -eq 2 ]; check "refused with exit 2: $bad" $?
done
printf 'JD 2D\n' >"$work/short.txt"
"$orvanta" solve freecell --boards "$work/short.txt" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 2 ] && grep -q 'board 1: not a whole deck' "$work/err"; check "a board that is not a deck is refused and named" $?
"$orvanta" solve klondike --deal 1 >/dev/null 2>&1
[ $? -eq 2 ]; check "numbered deals are FreeCell's only" $?

# Games the game itself saved: straight after the deal of seed 3, and after a move.
start='wait 2.5\ntap-image menu/mainmenu_btn_freecell.webp\nwait 1\nseed 3\ntap-image menu/submenu_btn_classic.webp\nwait 4\n'
printf "${start}background\n" | "$orvanta" --headless --writable "$work/dealt" --script - >/dev/null 2>&1
printf "${start}drag 443.6 451.0 276.4 635.0 12\nwait 1.5\nbackground\n" |
  "$orvanta" --headless --writable "$work/moved" --script - >/dev/null 2>&1
save=SaveKind_NowClassicMode_Freecell.plist
"$orvanta" solve freecell --save "$work/dealt/$save" --write-boards >"$work/dealt.txt"; status=$?
check "the game's own save is read" "$status"
"$orvanta" solve freecell --seed 3 --write-boards >"$work/seed3.txt"
[ "$(tail -n +2 "$work/dealt.txt")" = "$(tail -n +2 "$work/seed3.txt")" ]
check "a save made right after the deal holds that deal, cell for cell" $?
"$orvanta" solve freecell --save "$work/moved/$save" --write-boards >"$work/moved.txt"
! cmp -s <(tail -n +2 "$work/moved.txt") <(tail -n +2 "$work/seed3.txt"); check "a save after a move holds the moved table" $?
"$orvanta" solve freecell --save "$work/moved/$save" >"$work/moved.jsonl" 2>/dev/null; status=$?
/usr/bin/python3 -c 'import json,sys; l=json.load(open(sys.argv[1])); assert l["verdict"] == "won" and l["moves"], l; assert l["deal"].startswith("save "), l' "$work/moved.jsonl"
check "and solved as one deal" $((status + $?))

# Saves that do not hold a game to continue: refused with a message, never solved.
/usr/bin/python3 - "$work/dealt/$save" "$work" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def variant(name, old, new):
    assert re.search(old, text), old
    open(sys.argv[2] + "/" + name, "w").write(re.sub(old, new, text, count=1))
variant("twice.plist", r"(<key>card\[0\]\[2\]</key>\s*<string>)[^<]*", r"\g<1>" + re.search(r"<key>card\[0\]\[1\]</key>\s*<string>([^<]*)", text).group(1))
variant("old.plist", r"(<key>timecount</key>\s*<string>)[^<]*", r"\g<1>360000")
variant("notime.plist", r"<key>timecount</key>\s*<string>[^<]*</string>", "")
PY
printf 'not a save\n' >"$work/text.plist"
for bad in missing.plist text.plist twice.plist old.plist notime.plist dealt; do
  "$orvanta" solve freecell --save "$work/$bad" >"$work/out" 2>"$work/err"; status=$?
  [ "$status" -eq 2 ] && [ -s "$work/err" ] && [ ! -s "$work/out" ]; check "a save that is not a game to continue is refused: $bad" $?
done
"$orvanta" solve freecell --save "$work/dealt/$save" --seed 3 >/dev/null 2>&1
[ $? -eq 2 ]; check "a save and a seed together are refused" $?

[ "$failures" -eq 0 ]
