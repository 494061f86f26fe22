#!/usr/bin/env bash
# Play: installs what the game needs, builds it in Release and starts it in a window.
# Extra arguments go to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/deps.sh
. "$root/tools/deps.sh"
pf_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$root/build/play" -DCMAKE_BUILD_TYPE=Release -DPF_WERROR=OFF -DPF_TESTS=OFF -DPF_BENCH=OFF
cmake --build "$root/build/play" --target pairflow -j "$jobs"
exec "$root/build/play/pairflow" --assets "$root/assets" "$@"
