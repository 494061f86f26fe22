#!/usr/bin/env bash
# Fuzzing of the parsers of outside data (libFuzzer, clang-14): builds the targets of fuzz/ in
# build/fuzz and runs them one after the other, each from its seed corpus in fuzz/corpus/<target>.
#   tools/fuzz.sh                    every target for 5 minutes
#   tools/fuzz.sh --time 60 levels   one target for a minute
#   tools/fuzz.sh --smoke            every target for a few seconds (run by tools/test.sh)
# What a run learns stays in build/fuzz/work/<target>; an input that fails a check or crashes is kept
# in build/fuzz/work/<target>/findings/ and the script ends with an error. Add a finding to the seed
# corpus once it is fixed, so that it stays fixed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

seconds=300
smoke=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --smoke) smoke=1; seconds=5; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    -*) echo "unknown option: $1"; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(user_data statistics prefs save_string levels board_code date_time settings)
fi

if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "clang++-14 is not installed (tools/deps.sh installs it); no fuzzing"
  exit 2
fi

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DPF_FUZZ=ON -DPF_TESTS=OFF -DPF_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz

if [ "$smoke" -eq 1 ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
else
  work="$build/work"
fi

failed=0
printf '%-12s %12s %10s %s\n' target execs exec/s result
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  seeds="$root/fuzz/corpus/$t"
  [ -x "$bin" ] || { echo "no fuzz target $t"; exit 2; }
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  log="$work/$t/last.log"
  # One target at a time: the machine's cores are shared.
  set +e
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$work/$t/findings/" "$work/$t/corpus" "$seeds" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  if [ "$rc" -eq 0 ]; then
    result="no finding"
  else
    result="FINDING (exit $rc), see $log"
    failed=1
    grep -E 'check failed|ERROR: |SUMMARY' "$log" | head -n 5 || true
  fi
  printf '%-12s %12s %10s %s\n' "$t" "${execs:-?}" "${rate:-?}" "$result"
done
exit "$failed"
