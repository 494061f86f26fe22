#!/usr/bin/env bash
# Kill test: the real game, playing itself, is killed with SIGKILL at random moments (half of them
# close to the end of the run, where it saves on quitting); after every kill the progress file and
# prefs.json (and every other .json file the game keeps in its folder) must each be the old or a new
# complete file, never a torn one. Then the game's preference
# writer is killed the same way while it rewrites prefs.json in a loop.
#   tools/kill_test.sh [RUNS] [BUILD_DIR]     default 200 runs of each, build/release
# Builds pairflow and the data_check tool first. Exits 1 on the first damaged file, keeping the folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-200}"
build="${2:-$root/build/release}"
cmake --build "$build" -j 2 --target pairflow data_check >/dev/null
game="$build/pairflow"
check="$build/tools/data_check"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work="$(mktemp -d)"
dir="$work/data"
mkdir -p "$dir"
keep=0
trap '[ "$keep" -eq 1 ] || rm -rf "$work"' EXIT

now_ms() { date +%s%3N; }
# The game only reads prefs.json unless a sound switch changes; it must come through whole all the same.
printf '{\n  "sfx": 1,\n  "bgm": 0\n}\n' >"$dir/prefs.json"
# A whole run, to know how long one lasts on this machine.
# The quickest of three, as other work on the machine only slows runs down.
frames=6000
length=0
for seed in 1 2 3; do
  start=$(now_ms)
  "$game" --headless --autoplay --seed "$seed" --frames "$frames" --data-dir "$dir/" >/dev/null 2>&1
  took=$(( $(now_ms) - start ))
  if [ "$length" -eq 0 ] || [ "$took" -lt "$length" ]; then length=$took; fi
done
[ "$length" -gt 0 ] || length=1
echo "one run of $frames frames takes ${length} ms"

fail() {
  keep=1
  echo "DAMAGED after $1: $2 (folder kept in $dir)"
  exit 1
}

# Kills the command started in the background after `delay` ms; prints "killed" or "finished".
run_and_kill() {  # <delay ms> <command...>
  local delay="$1"; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
    echo killed
  else
    wait "$pid" 2>/dev/null || true
    echo finished
  fi
}

# A temporary file left beside a file means the kill came in the middle of a save.
mid_save() { ls -a "$dir" | grep -q '\.tmp-' && echo 1 || echo 0; }

killed=0 finished=0 midsave=0
for i in $(seq 1 "$runs"); do
  if [ $((i % 2)) -eq 0 ]; then
    delay=$((RANDOM % length))
  else
    # Around the end, where the quit-save runs.
    window=$(( length / 5 + 5 ))
    delay=$(( length - window / 2 + RANDOM % window ))
  fi
  outcome=$(run_and_kill "$delay" "$game" --headless --autoplay --seed "$i" --frames "$frames" --data-dir "$dir/")
  [ "$outcome" = killed ] && killed=$((killed + 1)) || finished=$((finished + 1))
  midsave=$((midsave + $(mid_save)))
  why=$("$check" "$dir") || fail "game run $i (kill at ${delay} ms)" "$why"
done
echo "game: $runs runs, $killed killed before their end ($midsave of them in the middle of a save), $finished finished;"
echo "      every progress file, prefs.json and other .json file old or new and whole"

# A run that is not killed starts cleanly after all that and leaves no temporary file behind.
"$game" --headless --frames 60 --data-dir "$dir/" >/dev/null 2>&1 || fail "a clean start" "the game did not start"
if ls "$dir" | grep -q '\.tmp'; then fail "a clean start" "temporary files are left: $(ls "$dir" | grep '\.tmp' | tr '\n' ' ')"; fi

start=$(now_ms)
"$check" --write-prefs 200 "$dir"
length=$(( $(now_ms) - start ))
[ "$length" -gt 0 ] || length=1
pkilled=0 pmid=0
for i in $(seq 1 "$runs"); do
  outcome=$(run_and_kill $((RANDOM % length)) "$check" --write-prefs 200 "$dir")
  [ "$outcome" = killed ] && pkilled=$((pkilled + 1))
  pmid=$((pmid + $(mid_save)))
  why=$("$check" "$dir") || fail "prefs writer run $i" "$why"
done
echo "prefs writer: $runs runs of 200 saves each, $pkilled killed ($pmid in the middle of a save); prefs.json always whole"
