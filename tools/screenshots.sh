#!/usr/bin/env bash
# Screenshots: builds the game in Release, draws the screens a player sees most (headless, software
# renderer, the real scenes played by the self-playing driver and taps on named buttons) and writes
# them to docs/screenshots/ as PNGs small enough for the repository (under 150 KB each).
#
#   tools/screenshots.sh [build-dir=build/screenshots] [seed=1] [table]
#
# With "table" it draws home, a level in play, a dialog and the puzzle's choice at each size of a table
# of portrait and landscape windows, and after a live resize, into <build-dir>/table/ instead (to look
# at; pick the few worth keeping by hand).
#
# Needs ImageMagick (convert) for the shrinking.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/screenshots}"
seed="${2:-1}"
mode="${3:-}"
out="$root/docs/screenshots"
[ "$mode" = table ] && out="$build/table"
limit=$((150 * 1024))

command -v convert >/dev/null || { echo "screenshots.sh: ImageMagick's convert is needed" >&2; exit 2; }
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPF_WERROR=OFF -DPF_TESTS=OFF -DPF_BENCH=OFF >/dev/null
cmake --build "$build" --target screenshot_set -j "$jobs" >/dev/null

raw="$(mktemp -d)"
trap 'rm -rf "$raw"' EXIT
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PF_ASSETS="$root/assets" \
    "$build/tools/screenshot_set" "$raw" "$seed" ${mode:+"$mode"} || status=$?

mkdir -p "$out"
for shot in "$raw"/*.png; do
    [ -e "$shot" ] || continue
    name="$(basename "$shot")"
    # Smaller steps until the picture fits; no alpha channel, 8 bits, strongest compression.
    for scale in 70 60 50 40; do
        convert "$shot" -resize "${scale}%" -depth 8 -strip -define png:color-type=2 \
            -define png:compression-level=9 "$out/$name"
        [ "$(stat -c %s "$out/$name")" -le "$limit" ] && break
    done
    printf '%-28s %4s KB\n' "$name" $(($(stat -c %s "$out/$name") / 1024))
done
[ "$status" -eq 0 ] || echo "screenshots.sh: some screens could not be reached (see above)" >&2
exit "$status"
