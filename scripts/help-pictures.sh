#!/usr/bin/env bash
# Draws the help page's pictures of the perceptual ramp and sort anew: builds
# the native helppictures tool, which makes them with the palette code itself
# (Ramp RGB above Ramp OKLab; brightness sort above perceived lightness sort;
# a palette before and after merging and packing, with its frame; the first
# steps of two colour cycles), and saves them as
# resources/help/help_ramp_oklab.png, help_sort_lightness.png,
# help_merge_pack.png and help_color_cycling.png. Needs ImageMagick (convert).
# Run it after a change to the ramps, sorts or cycles, look at the pictures and
# commit them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v convert >/dev/null || { echo "help-pictures: FAILED: ImageMagick's convert is missing" >&2; exit 1; }
cmake -S . -B build/native >/dev/null
cmake --build build/native -j2 --target helppictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/native/tools/helppictures/helppictures "$work/ramp.ppm" "$work/sort.ppm" "$work/merge.ppm" "$work/cycle.ppm"
for pair in ramp:help_ramp_oklab sort:help_sort_lightness merge:help_merge_pack cycle:help_color_cycling; do
  convert "$work/${pair%%:*}.ppm" -strip -define png:compression-level=9 "resources/help/${pair#*:}.png"
done
ls -l resources/help/help_ramp_oklab.png resources/help/help_sort_lightness.png resources/help/help_merge_pack.png \
  resources/help/help_color_cycling.png
