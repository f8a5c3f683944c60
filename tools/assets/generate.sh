#!/usr/bin/env bash
# Regenerates every picture, sound, text and stage table under assets/, then the contact sheet and
# the stage-table notes under docs/. Everything is drawn or synthesised here; nothing is fetched.
# The new files replace assets/ only after they pass validate.py, so a broken generator never
# leaves a half-written asset folder behind.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
# Debian's interpreter: it is the one that sees python3-pil
python="${ORVANTA_PYTHON:-/usr/bin/python3}"

for tool in "$python" sox; do
    command -v "$tool" >/dev/null || { echo "assets: $tool is missing (./orvanta setup installs it)" >&2; exit 1; }
done
"$python" -c 'import PIL.features, sys; sys.exit(0 if PIL.features.check("webp") else 1)' ||
    { echo "assets: python3-pil without WebP support" >&2; exit 1; }

# every font the pictures use must be on the machine (fonts-dejavu-core, -extra, fonts-noto-cjk)
(cd "$here" && "$python" -c 'import os, sys, common
missing = [p for p in common.FONTS.values() if not os.path.exists(p)]
sys.exit("assets: missing fonts: " + ", ".join(missing) if missing else 0)')

work="$(mktemp -d "${TMPDIR:-/tmp}/orvanta-assets.XXXXXX")"
trap 'rm -rf "$work"' EXIT
out="$work/assets"
mkdir -p "$out"

cd "$here"
echo "assets: pictures"
"$python" pictures.py "$out"
echo "assets: the 1x pictures"
"$python" one_x.py "$out"
echo "assets: sounds"
"$python" sounds.py "$out"
echo "assets: texts and stage tables"
"$python" consent.py "$out"
"$python" stage_tables.py "$out" --doc "$work/stage-tables.md"
echo "assets: checking"
"$python" validate.py "$out" "$here/pictures.txt"

# only now replace the committed folder
rm -rf "$repo/assets"
mv "$out" "$repo/assets"
mkdir -p "$repo/docs"
mv "$work/stage-tables.md" "$repo/docs/stage-tables.md"
"$python" contact_sheet.py "$repo/assets" "$repo/docs/assets.png"
echo "assets: done"
