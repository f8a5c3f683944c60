#!/bin/sh
# Draws the application icon from the game's own card pictures: two cards fanned on a rounded
# square of table green, written at the usual sizes into OUT/hicolor/SIZExSIZE/apps/orvanta.png.
# usage: make_icons.sh ASSETS_DIR OUT_DIR
set -eu
assets=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 256x256 xc:none \
    -fill '#1f5e3a' -draw 'roundrectangle 8,8 247,247 44,44' \
    \( -size 256x256 radial-gradient:'#3f8f5c'-'#1f5e3a' \) -compose src-atop -composite \
    "$work/table.png"
convert "$assets/card/card.webp" -resize x170 -background none -rotate -14 "$work/back.png"
convert "$assets/card/card_0_0.webp" -resize x170 -background none -rotate 10 "$work/ace.png"
convert "$work/table.png" \
    "$work/back.png" -gravity center -geometry -34-4 -composite \
    \( "$work/ace.png" \( +clone -background '#00000080' -shadow 60x4+3+5 \) +swap -background none -layers merge +repage \) \
    -gravity center -geometry +30+6 -composite \
    "$work/icon.png"

for size in 256 128 64 48 32 16; do
    mkdir -p "$out/hicolor/${size}x${size}/apps"
    convert "$work/icon.png" -resize "${size}x${size}" "$out/hicolor/${size}x${size}/apps/orvanta.png"
done
