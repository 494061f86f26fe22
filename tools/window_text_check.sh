#!/usr/bin/env bash
# Plays the game in a real window on a virtual 800 x 600 screen (where the first start opens a
# 320 x 560 window) and reports the smallest text the run drew; fails when it is under 11 px.
#
#   tools/window_text_check.sh [pairflow=build/release/pairflow] [frames=1500]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release/pairflow}"
frames="${2:-1500}"
command -v xvfb-run >/dev/null || { echo "window_text_check.sh: xvfb-run is needed" >&2; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x600x24' \
    "$game" --data-dir "$data" --assets "$root/assets" --autoplay --frames "$frames" >/dev/null 2>&1 || true
size="$(grep -o '"window_width": *[0-9]*\|"window_height": *[0-9]*' "$data/prefs.json" | grep -o '[0-9]*$' | paste -sd x)"
line="$(grep -o 'Smallest text drawn: .*' "$data/pairflow.log" | tail -1)"
[ -n "$line" ] || { echo "window_text_check.sh: the run drew no text (see $data/pairflow.log)" >&2; exit 1; }
echo "window ${size}: ${line}"
px="$(echo "$line" | grep -o '[0-9]* px' | grep -o '[0-9]*')"
[ "$px" -ge 11 ]
