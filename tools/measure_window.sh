#!/usr/bin/env bash
# Measures what the game costs in a window under a virtual display: the share of one core it takes,
# its frame rate and its memory, on a still screen (nothing is tapped but the one pick of `clock`).
#
#   tools/measure_window.sh [pairflow=build/release/pairflow] [scene=home|play|still|clock|minigame] [seconds=10]
#
# play opens the play scene as a first launch meets it (level 1, the tutorial's hand moving); still is
# level 4 before its first pick (its clock waits for it), nothing moving at all; clock is a
# player thinking on level 4 with its clock running: one tile picked with the keyboard (xdotool presses
# the keys), nothing moving but the clock.
#
# The game starts under xvfb-run with a fresh data folder, settles for 4 s (boot, first textures),
# then the script samples /proc for the given number of seconds. Numbers on this shared machine vary
# with the load of the others: compare runs made one after the other.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release/pairflow}"
scene="${2:-home}"
seconds="${3:-10}"
settle=4
case "$scene" in
    home) args=() ;;
    play | still | clock) args=(--scene GamePlayScene) ;;
    minigame) args=(--scene MinigameScene) ;;
    *) echo "measure_window.sh: scene is home, play, still, clock or minigame" >&2; exit 2 ;;
esac
command -v xvfb-run >/dev/null || { echo "measure_window.sh: xvfb-run is needed" >&2; exit 2; }
[ "$scene" = clock ] && ! command -v xdotool >/dev/null && { echo "measure_window.sh: xdotool is needed" >&2; exit 2; }

data="$(mktemp -d)"
if [ "$scene" = clock ] || [ "$scene" = still ]; then
    # A player at level 4 who has seen the first-time cards already.
    echo '{"userStatus":{"level":4}}' >"$data/userdata_pairflow.txt"
    printf '{"intro_seen_swap_pictures":1,"intro_seen_bombs":1,"intro_seen_hammers":1,"intro_seen_sliding":1}\n' \
        >"$data/prefs.json"
fi
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$data"
}
trap cleanup EXIT

SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$game" --data-dir "$data" --assets "$root/assets" "${args[@]}" >/dev/null 2>&1 &
wrapper=$!
# xvfb-run starts the X server and then the game: wait for the game's own process.
for _ in $(seq 50); do
    pid="$(pgrep -n -P "$wrapper" -x pairflow || true)"
    [ -n "$pid" ] && break
    sleep 0.1
done
[ -n "$pid" ] || { echo "measure_window.sh: the game did not start" >&2; exit 1; }
sleep "$settle"
if [ "$scene" = clock ]; then
    # On the game's own virtual display: the first key shows the keyboard cursor, the second picks the
    # tile under it, and the clock starts with that first pick.
    env_of() { tr '\0' '\n' <"/proc/$pid/environ" | sed -n "s/^$1=//p"; }
    export DISPLAY="$(env_of DISPLAY)" XAUTHORITY="$(env_of XAUTHORITY)"
    window="$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool mousemove --window "$window" 4 4
    sleep 0.3
    xdotool key Return
    sleep 0.3
    xdotool key Return
    sleep 2  # the pick's tint settles
fi

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
threads=$(awk '/Threads/ {print $2}' "/proc/$pid/status")
kill "$pid"
wait "$wrapper" 2>/dev/null || true
pid=""
# The game's log counts its frames, and those it drew, when it quits.
frames=$(grep -o 'Quit after [0-9]* frames, [0-9]* drawn' "$data/pairflow.log" | sed 's/Quit after \([0-9]*\) frames, \([0-9]*\) drawn/\1 (\2 drawn)/' || echo "?")

awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v rss="$rss" -v hwm="$hwm" \
    -v th="$threads" -v scene="$scene" -v frames="$frames" 'BEGIN {
    wall = s1 - s0
    printf "scene %s: cpu %.1f%% of one core over %.1f s, rss %.1f MB (peak %.1f MB), %d threads, %s frames in all\n",
        scene, 100 * (t1 - t0) / hz / wall, wall, rss / 1024, hwm / 1024, th, frames
}'
