#!/usr/bin/env bash
# Test: installs what the game needs, checks the layers, builds it and runs the whole suite headless.
#   tools/test.sh              Release build with warnings as errors, all tests
#   tools/test.sh --sanitize   the same, then the suite again under AddressSanitizer + UBSan
# A throwaway PostgreSQL runs for the partner store's tests (tools/pg_test_server.sh).
# Either ends with a short run of every fuzz target (tools/fuzz.sh --smoke).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/deps.sh
. "$root/tools/deps.sh"
pf_install_deps

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "unknown option: $arg (use --sanitize)"; exit 2 ;;
  esac
done

# The layers first: an include or a library link that runs upwards fails the run before any build.
"$root/tools/layer_check.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The partner store's cases run on SQLite and on a real PostgreSQL, started here for the run and
# stopped however the run ends.
# shellcheck source=tools/pg_test_server.sh
. "$root/tools/pg_test_server.sh"
trap pf_pg_stop EXIT
trap 'exit 130' INT TERM
pf_pg_start
jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {  # <build dir> <cmake args...>
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DPF_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
}

# Tests and benchmarks are asked for explicitly, whatever an earlier configure of the folder chose.
run_suite "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DPF_TESTS=ON -DPF_BENCH=ON
if [ "$sanitize" -eq 1 ]; then
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DPF_SANITIZE=ON -DPF_TESTS=ON -DPF_BENCH=OFF
fi
# A few seconds of each fuzz target, from its seed corpus, when clang-14 is there to build them.
if command -v clang++-14 >/dev/null 2>&1; then
  "$root/tools/fuzz.sh" --smoke
fi
echo "All tests passed."
