#!/usr/bin/env bash
# Installs the built game into a temporary prefix, checks the desktop files, and runs the installed
# program headless for a few frames: it must find its own installed assets (not the source tree's).
#   installed_tree_test.sh <build dir>
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/usr"
id=org.pairflow.pairflow

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install (is the whole tree built? the icons are drawn by the default target)"; }

for f in bin/pairflow share/pairflow/assets/Text/Levels.json share/pairflow/assets/Settings/settings.json \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -s "$icon" ] || fail "no ${size}px icon"
    # A PNG of that size: the IHDR width and height are bytes 16-23.
    [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ] ||
        fail "the ${size}px icon has another size"
done

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
# The validators come with the test command's packages (tools/deps.sh): without them a file that a
# software centre refuses would pass here.
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing: install desktop-file-utils and appstream (tools/test.sh installs them)"
done
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q "^Icon=$id\$" "$desktop" || fail "the desktop file does not name the installed icon"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo file lacks its id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo file does not name the desktop file"
grep -q '@PROJECT_VERSION@' "$metainfo" && fail "the metainfo file's version was not filled in"
# Pedantic hints do not fail appstreamcli itself; here any hint at all does.
appstreamcli validate --no-net --pedantic --explain "$metainfo" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate"; }
grep -qx '.*Validation was successful\.' "$tmp/appstream.log" ||
    { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate --pedantic has remarks"; }

# Started from elsewhere with no asset folder given: the program must find the installed one.
cd "$tmp"
env -u PF_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$prefix/bin/pairflow" --headless --frames 5 --data-dir "$tmp/data" >"$tmp/run.log" 2>&1 ||
    { cat "$tmp/run.log" >&2; fail "the installed program did not run"; }
grep -q "Assets in $prefix/share/pairflow/assets\$" "$tmp/data/pairflow.log" ||
    { cat "$tmp/data/pairflow.log" >&2; fail "the installed program did not use its installed assets"; }
grep -q "Level list not found" "$tmp/data/pairflow.log" && fail "the installed program found no level list"
grep -q "Quit after 5 frames" "$tmp/data/pairflow.log" || fail "the installed program did not run its frames"

# The translations: a catalogue per language, used by the installed program, and in the desktop entry.
for lang in fr de es; do
    [ -s "$prefix/share/locale/$lang/LC_MESSAGES/pairflow.mo" ] || fail "the $lang catalogue is not installed"
    grep -q "^Comment\[$lang\]=" "$desktop" || fail "the desktop entry has no $lang comment"
done
env -u PF_ASSETS -u PF_LOCALEDIR -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$prefix/bin/pairflow" --headless --frames 5 --data-dir "$tmp/data-de" >"$tmp/run-de.log" 2>&1 ||
    { cat "$tmp/run-de.log" >&2; fail "the installed program did not run in German"; }
grep -q "Language de, catalogue $prefix/share/locale/de/LC_MESSAGES/pairflow.mo\$" "$tmp/data-de/pairflow.log" ||
    { cat "$tmp/data-de/pairflow.log" >&2; fail "the installed program did not use its installed German catalogue"; }
echo "installed tree OK"
