#!/usr/bin/env bash
# `orvanta solve`: one JSON line per deal, boards read from the common text, saves read as the game
# wrote them, exit code 2 for a bad command line or unreadable input.
set -u
orvanta="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, condition result
  if [ "$2" -eq 0 ]; then echo "ok - $1"; else echo "FAILED - $1"; failures=$((failures + 1)); fi
}

for bad in "" "chess --seed 1" "klondike" "klondike --seed" "klondike --seed x" \
  "klondike --stage 101" "klondike --seed 1 --boards x" "klondike --seed 1 --count 0" "klondike --seed 1 --threads 0" "klondike --seed 1 --frob 2"; do
  # shellcheck disable=SC2086
  "$orvanta" solve $bad >"$work/out" 2>"$work/err"; status=$?
  [ "$status" -eq 2 ] && [ -s "$work/err" ] && [ ! -s "$work/out" ]; check "refused with a message: solve $bad" $?
done

for asking in "--help" "-h" "klondike --help" "spider --seed 1 -h" "freecell --seed --help"; do
  # shellcheck disable=SC2086
  "$orvanta" solve $asking >"$work/out" 2>"$work/err"; status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] && grep -q "orvanta solve klondike" "$work/out" && grep -q "orvanta solve spider" "$work/out"
  check "help answers every game's usage: solve $asking" $?
done

"$orvanta" solve klondike --seed 1 --count 3 --threads 2 >"$work/seeds" 2>"$work/err"; status=$?
check "three seeded deals exit 0" "$status"
/usr/bin/python3 - "$work/seeds" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert [l["deal"] for l in lines] == ["seed 1", "seed 2", "seed 3"], lines
for l in lines:
    assert l["verdict"] in ("won", "lost", "undecided") and isinstance(l["states"], int) and isinstance(l["ms"], int)
    assert (l["verdict"] == "won") == (len(l["moves"]) > 0)
    if l["verdict"] == "won":
        assert l["moves"][-1] == "auto-complete"
PY
check "one JSON line per deal, in deal order, with verdict, moves, states and ms" $?
grep -q "3 deals:" "$work/err"; check "a summary on standard error" $?

cat >"$work/boards.txt" <<'BOARDS'
# a king leaves, the queen under it turns up
Foundations: JS KH KD KC
(QS) KS
-
-
-
-
-
-

Foundations: KH KD
(AS) (2S) (3S) 4S
(AC) (2C) (3C) 4C
(5S) (6S) 7S
(5C) (6C) 7C
(8S) (9S) (TS) JS
(8C) (9C) (TC) JC
(QS) (KS) (QC) KC
BOARDS
"$orvanta" solve klondike --boards "$work/boards.txt" >"$work/boards.out" 2>/dev/null; status=$?
check "a boards file exits 0" "$status"
[ "$(/usr/bin/python3 -c 'import json,sys; print(" ".join(json.loads(l)["verdict"] for l in open(sys.argv[1])))' "$work/boards.out")" = "won lost" ]
check "the boards read as written: one won, one lost" $?

printf 'KS QX\n' >"$work/bad.txt"
"$orvanta" solve klondike --boards "$work/bad.txt" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 2 ] && grep -q "board 1" "$work/err"; check "a bad card is refused and its board named" $?
"$orvanta" solve klondike --boards "$work" >/dev/null 2>&1
[ $? -eq 2 ]; check "a folder as the boards file is refused" $?
"$orvanta" solve klondike --save "$work/missing.plist" >/dev/null 2>&1
[ $? -eq 2 ]; check "a missing save is refused" $?

# A classic game that the game itself saved, after two turns of the stock.
printf 'wait 2.5\ntap-image menu/mainmenu_btn_solitaire.webp\nwait 1\ntap-image menu/submenu_btn_classic.webp\nwait 3\ntap 440 625\nwait 0.5\ntap 440 625\nwait 0.5\nbackground\n' |
  "$orvanta" --headless --writable "$work/game" --seed 5 --script - >/dev/null 2>&1
"$orvanta" solve klondike --save "$work/game/SaveKind_NowClassicMode_Solitaire.plist" >"$work/save.out" 2>/dev/null; status=$?
check "the game's own save is read" "$status"
/usr/bin/python3 -c 'import json,sys; l=json.load(open(sys.argv[1])); assert l["verdict"] in ("won","lost","undecided"); assert l["deal"].startswith("save ")' "$work/save.out"
check "and solved as one deal" $?

# Spider: seeds at a suit count, a stage, boards in the common text.
for bad in "spider" "spider --seed 1 --suits 3" "spider --stage 0" "spider --stage 2 --suits 2" \
  "spider --boards x --seed 1" "spider --seed 1 --empty-deal maybe"; do
  # shellcheck disable=SC2086
  "$orvanta" solve $bad >"$work/out" 2>"$work/err"; status=$?
  [ "$status" -eq 2 ] && [ -s "$work/err" ] && [ ! -s "$work/out" ]; check "refused with a message: solve $bad" $?
done
"$orvanta" solve spider --seed 4 --count 2 --suits 2 --budget 20000 --threads 2 >"$work/spider" 2>"$work/err"; status=$?
check "two seeded Spider deals exit 0" "$status"
/usr/bin/python3 - "$work/spider" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert [l["deal"] for l in lines] == ["seed 4", "seed 5"], lines
for l in lines:
    assert l["game"] == "spider" and l["suits"] == 2 and l["verdict"] in ("won", "lost", "undecided"), l
    assert (l["verdict"] == "won") == (len(l["moves"]) > 0)
PY
check "Spider deals: one JSON line each, in deal order" $?
"$orvanta" solve spider --stage 1 --seed 3 --count 2 --budget 20000 >"$work/stage" 2>/dev/null; status=$?
[ "$status" -eq 0 ] && [ "$(head -1 "$work/stage" | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["deal"])')" = "stage 1 seed 3" ]
check "a Spider stage from its first seed" $?

cat >"$work/spider.txt" <<'BOARDS'
# the ace goes onto its run, which goes home
Foundations: KS KS KS KS KS KS KS
KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S
AS
-
-
-
-
-
-
-
-

# the ten comes from the stock, but the setting refuses a deal onto empty columns
Foundations: KS KS KS KS KS KS KS
Stock: TS 9S 8S 7S 6S 5S 4S 3S 2S AS
KS QS JS
-
-
-
-
-
-
-
-
-
BOARDS
"$orvanta" solve spider --boards "$work/spider.txt" >"$work/spider.out" 2>/dev/null; status=$?
[ "$status" -eq 0 ] && [ "$(/usr/bin/python3 -c 'import json,sys; print(" ".join(json.loads(l)["verdict"] for l in open(sys.argv[1])))' "$work/spider.out")" = "won won" ]
check "Spider boards read as written" $?
head -1 "$work/spider.out" | grep -q '"moves":\["field 1.0 > field 0"\]'; check "the one-move win names its move" $?
"$orvanta" solve spider --boards "$work/spider.txt" --empty-deal off >"$work/spider.out" 2>/dev/null
[ "$(/usr/bin/python3 -c 'import json,sys; print(" ".join(json.loads(l)["verdict"] for l in open(sys.argv[1])))' "$work/spider.out")" = "won lost" ]
check "with the empty-column deal off the second board is lost" $?
printf 'KS QS\n' >"$work/spider-bad.txt"
"$orvanta" solve spider --boards "$work/spider-bad.txt" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 2 ] && grep -q "board 1" "$work/err"; check "a Spider board that is not a table is refused" $?

# A one-suit Spider game that the game itself saved: the game in progress and its retry deal.
printf 'wait 2.5\ntap-image menu/mainmenu_btn_spider.webp\nwait 1\ntap-image menu/submenu_btn_classic.webp\nwait 1.5\ntap-image game/game_text_lv0.webp\nwait 3\nbackground\n' |
  "$orvanta" --headless --writable "$work/spider-game" --seed 5 --script - >/dev/null 2>&1
for saved in SaveKind_NowClassicMode_Spider SaveKind_RetryClassicMode_Spider; do
  "$orvanta" solve spider --save "$work/spider-game/$saved.plist" >"$work/spider-save.out" 2>/dev/null; status=$?
  check "the game's own Spider save $saved is read" "$status"
  /usr/bin/python3 - "$work/spider-save.out" "$work/spider-game/$saved.plist" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert len(lines) == 1, lines
l = lines[0]
assert l["deal"] == "save " + sys.argv[2] and l["suits"] == 1, l
# One suit from the deal is won well within the default budget.
assert l["verdict"] == "won" and l["moves"], l
PY
  check "and solved as one one-suit deal: $saved" $?
done
"$orvanta" solve spider --save "$work/missing.plist" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 2 ] && [ -s "$work/err" ]; check "a missing Spider save is refused" $?
head -c 300 "$work/spider-game/SaveKind_NowClassicMode_Spider.plist" >"$work/spider-cut.plist"
"$orvanta" solve spider --save "$work/spider-cut.plist" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 2 ] && [ -s "$work/err" ]; check "a cut Spider save is refused" $?
"$orvanta" solve spider --save "$work/spider-game/SaveKind_NowClassicMode_Spider.plist" --seed 1 >/dev/null 2>&1
[ $? -eq 2 ]; check "a Spider save with a seed is refused" $?

[ "$failures" -eq 0 ]
