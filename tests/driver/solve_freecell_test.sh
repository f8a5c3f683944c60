#!/usr/bin/env bash
# orvanta solve freecell on the command line: JSON lines in deal order, board text that reads back
# as the same deals, and exit code 2 for a bad command line.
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

[ "$failures" -eq 0 ]
