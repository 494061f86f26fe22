#!/usr/bin/env bash
# The layer check: every #include "folder/..." of a source file, and every link of a folder's library in
# CMakeLists.txt, must reach a folder on a lower floor of layers.txt. Names both ends of each one that
# does not, and fails; also fails on a folder of sources that layers.txt does not place.
#   tools/layer_check.sh        (run by tools/test.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# folder -> floor number, from layers.txt
declare -A floor=()
n=0
while read -r line; do
  line="${line%%#*}"
  [ -n "${line// /}" ] || continue
  n=$((n + 1))
  for folder in $line; do floor[$folder]=$n; done
done < layers.txt

status=0
fail() { echo "layer_check: $*" >&2; status=1; }

# Every top folder with C++ sources has a floor.
while read -r folder; do
  [ -n "${floor[$folder]:-}" ] || fail "$folder/ holds sources but has no floor in layers.txt"
done < <(git ls-files '*.cpp' '*.h' | grep / | cut -d/ -f1 | sort -u)

# Includes: a file on floor F may include a listed folder only from a floor below F.
floors="$(for folder in "${!floor[@]}"; do echo "$folder ${floor[$folder]}"; done)"
includes="$(git ls-files '*.cpp' '*.h' | grep / | xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' /dev/null || true)"
while read -r problem; do
  [ -n "$problem" ] && fail "$problem"
done < <(awk -v floors="$floors" '
  BEGIN { n = split(floors, rows, "\n"); for (i = 1; i <= n; i++) { split(rows[i], f, " "); floor[f[1]] = f[2] } }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); lineno = rest; sub(/:.*/, "", lineno)
    match(rest, /"[^"]+"/); target = substr(rest, RSTART + 1, RLENGTH - 2)
    from = file; sub(/\/.*/, "", from)
    if (index(target, "/") == 0) next              # a file beside it, or a system header
    to = target; sub(/\/.*/, "", to)
    if (!(to in floor) || !(from in floor) || from == to) next
    if (floor[to] + 0 >= floor[from] + 0)
      printf "%s:%s includes %s: %s/ (floor %s) may use only lower floors, and %s/ is on floor %s\n", file, lineno, target, from, floor[from], to, floor[to]
  }' <<<"$includes")

# Links: pf_library(<target> <folder> <deps...>) and target_link_libraries(<target> ...) of the build.
# A library pf_<name> is its folder's (pf_library says which folder); a link to one of them must go down.
declare -A libfolder=()
calls="$(awk '
  /^[[:space:]]*(pf_library|target_link_libraries)\(/ { text = $0; start = NR; open = 1 }
  open && NR > start { text = text " " $0 }
  open && /\)/ { gsub(/[()]/, " ", text); print start ":" text; open = 0 }
' CMakeLists.txt)"
while IFS=: read -r lineno text; do
  set -- $text
  [ "$1" = pf_library ] && libfolder[$2]="$3"
done <<<"$calls"
folder_of() {  # <target>: its folder, or nothing when it is no folder's library
  if [ -n "${libfolder[$1]:-}" ]; then echo "${libfolder[$1]}"
  elif [[ "$1" == pf_* ]] && [ -n "${floor[${1#pf_}]:-}" ]; then echo "${1#pf_}"
  fi
}
while IFS=: read -r lineno text; do
  set -- $text
  kind="$1" target="$2"; shift 2
  [ "$kind" = pf_library ] && shift  # the folder
  from="$(folder_of "$target")"
  [ -n "$from" ] || continue
  for dep in "$@"; do
    to="$(folder_of "$dep")"
    [ -n "$to" ] && [ "$to" != "$from" ] || continue
    if [ "${floor[$to]}" -ge "${floor[$from]}" ]; then
      fail "CMakeLists.txt:$lineno: $target ($from/, floor ${floor[$from]}) links $dep ($to/, floor ${floor[$to]}), which is not below it"
    fi
  done
done <<<"$calls"

if [ "$status" -eq 0 ]; then echo "Layers: every include and library link runs downwards (layers.txt)."; fi
exit "$status"
