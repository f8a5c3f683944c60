#!/usr/bin/env bash
# Formats every tracked C++ source with the committed .clang-format; --check only reports.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.hpp')
[ ${#sources[@]} -gt 0 ] || exit 0
if [ "${1:-}" = "--check" ]; then
  if ! clang-format --dry-run --Werror "${sources[@]}" 2>/tmp/orvanta-format.$$; then
    grep -o '^[^:]*' /tmp/orvanta-format.$$ | sort -u | sed 's/^/unformatted: /' >&2
    rm -f /tmp/orvanta-format.$$
    echo "run tools/format.sh to format them" >&2
    exit 1
  fi
  rm -f /tmp/orvanta-format.$$
else
  clang-format -i "${sources[@]}"
fi
