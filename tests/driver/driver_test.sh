#!/usr/bin/env bash
# The driver's contract: one answer line per command, JSON dumps, exit code 2 for bad input.
set -u
orvanta="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, condition result
  if [ "$2" -eq 0 ]; then echo "ok - $1"; else echo "FAILED - $1"; failures=$((failures + 1)); fi
}

out="$(printf 'dump tree\n' | "$orvanta" --headless --writable "$work/a" --script -)"; status=$?
check "dump tree exits 0" "$status"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ]; check "dump tree answers one line" $?
printf '%s' "$out" | /usr/bin/python3 -c 'import json,sys; t=json.load(sys.stdin); assert t["type"]=="Scene"; assert isinstance(t["children"], list)'
check "the line is the running scene as JSON" $?

printf 'frames 1\nbogus command\ndump tree\n' | "$orvanta" --headless --writable "$work/b" --script - >"$work/out" 2>"$work/err"; status=$?
[ "$status" -eq 2 ]; check "an unknown command exits 2" $?
grep -q 'unknown command: bogus' "$work/err"; check "and says which command" $?
[ "$(cat "$work/out")" = "ok" ]; check "commands before it were answered, none after" $?

for bad in "frames -1" "tap 1" "touch sideways 1 2" "wait soon" "dump everything" "key up" "java message ab" "seed -4"; do
  printf '%s\n' "$bad" | "$orvanta" --headless --writable "$work/c" --script - >/dev/null 2>&1; status=$?
  [ "$status" -eq 2 ]; check "bad argument refused: $bad" $?
done

"$orvanta" --headless --writable "$work/d" --script "$work/missing.txt" >/dev/null 2>&1
[ $? -eq 2 ]; check "a missing script exits 2" $?
mkdir -p "$work/folder"
"$orvanta" --headless --writable "$work/d" --script "$work/folder" >/dev/null 2>"$work/err"
[ $? -eq 2 ]; check "a folder as the script exits 2" $?
grep -q 'folder' "$work/err"; check "and says it is a folder" $?
for bad in "quit now" "quit 0"; do
  printf '%s\ndump control\n' "$bad" | "$orvanta" --headless --writable "$work/c" --script - >"$work/out" 2>/dev/null; status=$?
  [ "$status" -eq 2 ] && [ ! -s "$work/out" ]; check "quit with extra words is refused: $bad" $?
done
printf 'quit\ndump control\n' | "$orvanta" --headless --writable "$work/c" --script - >"$work/out" 2>/dev/null
[ $? -eq 0 ] && [ "$(cat "$work/out")" = "ok" ]; check "a plain quit ends the script with 0" $?
# Where the picture cannot be written, the screenshot says so: a full device, a missing folder.
for target in /dev/full "$work/no/such/folder/shot.png"; do
  printf 'screenshot %s\n' "$target" | "$orvanta" --headless --writable "$work/s" --script - >"$work/out" 2>"$work/err"; status=$?
  [ "$status" -eq 2 ] && ! grep -q '^ok' "$work/out" && grep -q 'could not write the screenshot' "$work/err"
  check "a screenshot that cannot be written fails with 2: $target" $?
done
printf 'screenshot %s\n' "$work/shot.png" | "$orvanta" --headless --writable "$work/s" --script - >"$work/out" 2>/dev/null
[ $? -eq 0 ] && [ "$(head -c 4 "$work/shot.png" | od -An -c | tr -d ' ')" = "211PNG" ]; check "a written screenshot is a PNG" $?
"$orvanta" --headless --no-such-flag >/dev/null 2>&1
[ $? -eq 2 ]; check "an unknown flag exits 2" $?
"$orvanta" --headless --writable "$work/e" --lang 16 --script - </dev/null >/dev/null 2>&1
[ $? -eq 2 ]; check "a language outside 0-15 exits 2" $?

# Two seconds of intro, then the main menu; the intro's calls reach the Java side.
out="$(printf 'wait 2.2\ndump control\ndump calls\n' | "$orvanta" --headless --writable "$work/f" --seed 7 --script -)"
printf '%s\n' "$out" | sed -n 2p | /usr/bin/python3 -c 'import json,sys; c=json.load(sys.stdin); assert c["m_nowPlayGameKind"]==1, c["m_nowPlayGameKind"]; assert c["m_itemNum"]==5'
check "after the intro the play state is the main menu with first-start defaults" $?
printf '%s\n' "$out" | sed -n 3p | /usr/bin/python3 -c '
import json,sys
calls=json.load(sys.stdin)
codes=[c["args"][0] for c in calls if c["method"]=="doJniMessage"]
assert codes[:5]==[122,82,81,82,81], codes
assert {"method":"doAnalytics_ScreenName","signature":"(Ljava/lang/String;)V","args":["MAINMENU"]} in calls'
check "intro codes 122, 82, 81 twice, then the main menu's screen name" $?

[ "$failures" -eq 0 ]
