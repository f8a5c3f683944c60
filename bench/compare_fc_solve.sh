#!/usr/bin/env bash
# Side by side on the classic numbered FreeCell deals: orvanta's solver and Debian's fc-solve, each
# single-threaded, the range split over PARTS processes of each that run at the same time, so both
# meet the same machine load. Throughput is deals per CPU second (user + system) of all parts.
# fc-solve gets an iteration limit like orvanta's state budget: unbounded, it grows past the
# machine's memory on the hardest deals.
#   bench/compare_fc_solve.sh ORVANTA_BINARY [FIRST] [LAST] [PARTS] [BUDGET] [FC_SOLVE_ITERATIONS]
set -euo pipefail
orvanta="$1"
first="${2:-1}"
last="${3:-32000}"
parts="${4:-4}"
budget="${5:-5000000}"
iterations="${6:-2000000}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup_fc_solve.sh"
out="$(mktemp -d)"
echo "results in $out" >&2

deals=$((last - first + 1))
step=$(((deals + parts - 1) / parts))
for ((p = 0; p < parts; ++p)); do
  a=$((first + p * step))
  b=$((a + step - 1))
  if [ "$b" -gt "$last" ]; then b="$last"; fi
  [ "$a" -le "$b" ] || continue
  /usr/bin/time -f "%U %S" -o "$out/orvanta.$p.time" \
    "$orvanta" solve freecell --deal "$a" --count $((b - a + 1)) --budget "$budget" --threads 1 \
    > "$out/orvanta.$p.jsonl" 2> "$out/orvanta.$p.err" &
  /usr/bin/time -f "%U %S" -o "$out/fc-solve.$p.time" \
    freecell-solver-range-parallel-solve "$a" "$b" 1 --max-iters "$iterations" > "$out/fc-solve.$p.log" 2>&1 &
done
wait

cpu() { cat "$out"/"$1".*.time | awk '{ s += $1 + $2 } END { printf "%.1f", s }'; }
ours=$(cpu orvanta)
theirs=$(cpu fc-solve)
won=$(cat "$out"/orvanta.*.jsonl | grep -c '"verdict":"won"' || true)
lost=$(cat "$out"/orvanta.*.jsonl | grep '"verdict":"lost"' | grep -o '"deal":"deal [0-9]*"' | grep -o '[0-9]*' | tr '\n' ' ' || true)
undecided=$(cat "$out"/orvanta.*.jsonl | grep '"verdict":"undecided"' | grep -o '"deal":"deal [0-9]*"' | grep -o '[0-9]*' | tr '\n' ' ' || true)
# A board's "Reached" line comes when it is done; "Intractable" when the limit stopped it.
finished=$(cat "$out"/fc-solve.*.log | grep -c '^Reached Board' || true)
unsolved=$(cat "$out"/fc-solve.*.log | grep -E '^Unsolved Board' | grep -o 'No\. [0-9]*' | grep -o '[0-9]*' | tr '\n' ' ' || true)
intractable=$(cat "$out"/fc-solve.*.log | grep -E '^Intractable Board' | grep -o 'No\. [0-9]*' | grep -o '[0-9]*' | tr '\n' ' ' || true)
echo "deals $first-$last ($deals), $parts single-threaded processes of each side by side"
echo "orvanta:  $won won; lost: ${lost:-none}; undecided: ${undecided:-none}; $ours CPU s," \
  "$(awk -v d="$deals" -v s="$ours" 'BEGIN { printf "%.1f", d / s }') deals per CPU s"
echo "fc-solve: $finished deals done; proved unsolvable: ${unsolved:-none}; stopped by the limit: ${intractable:-none};" \
  "$theirs CPU s, $(awk -v d="$finished" -v s="$theirs" 'BEGIN { printf "%.1f", d / s }') deals per CPU s"
