#!/usr/bin/env bash
# Renders the README screenshots: plays through the screens with the headless driver.
set -euo pipefail
orvanta="$1"
docs="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$docs"
# Each script starts from an empty save folder of its own.
for script in shots shots-freecell; do
  sed "s|@DOCS@|$docs|g" "$here/$script.script" >"$work/$script.script"
  SDL_AUDIODRIVER=dummy "$orvanta" --headless --writable "$work/$script-save" --seed 7 --script "$work/$script.script" >/dev/null
done
# Spider: a seeded game played from the main menu in a fresh folder.
sed "s|@DOCS@|$docs|g" "$here/spider-shots.script" >"$work/spider-shots.script"
SDL_AUDIODRIVER=dummy "$orvanta" --headless --writable "$work/spider" --seed 1 --script "$work/spider-shots.script" >/dev/null
echo "screenshots written to $docs"
