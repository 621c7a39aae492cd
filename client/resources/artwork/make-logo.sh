#!/usr/bin/env bash
# Redraws the company logo and the application icons from scratch with ImageMagick.
# The results are committed; the build never runs this.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
res="$here/.."
font=/usr/share/fonts/opentype/inter/Inter-ExtraBold.otf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert -size 512x512 xc:none -fill '#EA580C' -draw "roundrectangle 0,0 511,511 112,112" \
  -fill white -font "$font" -pointsize 330 -gravity center -annotate +52+8 'B' \
  -stroke white -strokewidth 26 \
  -draw "stroke-linecap round line 112,196 174,196" \
  -draw "stroke-linecap round line 84,262 174,262" \
  -draw "stroke-linecap round line 120,328 174,328" \
  "$work/logo.png"

convert "$work/logo.png" -background white -flatten -resize 256x256 -quality 90 -strip "$res/brenmoor.jpeg"
for s in 32 128 256; do
  convert "$work/logo.png" -resize "${s}x${s}" -strip "$res/app-icons/app-$s.png"
done
