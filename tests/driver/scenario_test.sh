#!/usr/bin/env bash
# Replays a driver script and compares every answer with the answers kept beside it.
# Run with --record to rewrite the kept answers after a change meant to alter what the player sees.
set -u
orvanta="$1"
script="$2"
expected="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$orvanta" --headless --seed 1 --writable "$work/w" --script "$script" >"$work/raw" 2>"$work/err"
status=$?
if [ "$status" -ne 0 ]; then
  echo "the driver exited with $status"
  cat "$work/err"
  exit 1
fi
# The writable folder and today's date differ per run; the answers name them.
sed -e "s#$work/w/#@WRITABLE@/#g" -e 's#"m_pToday":"[0-9]*"#"m_pToday":"@TODAY@"#g' \
  -e 's#"m_pSaveDay":"[0-9]*"#"m_pSaveDay":"@TODAY@"#g' "$work/raw" >"$work/out"
if [ "${4:-}" = "--record" ]; then
  cp "$work/out" "$expected"
  exit 0
fi
if ! cmp -s "$work/out" "$expected"; then
  echo "the answers differ from $expected:"
  diff <(tr ',' '\n' <"$expected") <(tr ',' '\n' <"$work/out") | head -40
  exit 1
fi
echo "ok - $(wc -l <"$expected") answers as kept"
