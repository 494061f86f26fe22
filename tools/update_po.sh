#!/usr/bin/env bash
# Gathers every text a player reads into po/pairflow.pot and merges it into each language's catalogue.
# Run it after adding or changing a text; then translate the new entries of po/*.po (msgfmt --statistics
# po/de.po tells what is left).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# The builders of labels and captions take their text at a fixed argument; N_ marks texts of tables and
# Tr / TrFormat texts put together in code. (xgettext does not count braces as brackets, so a text after a
# brace-initialised argument is marked with N_ where it stands.) The boot's status line is a log line and stays as it is.
keywords=(Tr N_ TrFormat:1 SetFormat:1 FillTemplate:1 Label:3 AddText:2 AddLabel:3 TextButton:4 DialogPanel:2 CaptionButton:4
          SoundRow:3 FillLabel:2 MakeButton:3 SceneButton:3 SkyLabel:3 BuildBoard:3 BuildGuide:3
          SideButton:4 SetMessage:1 Paragraph:3 StatCard:3)
args=()
for k in "${keywords[@]}"; do args+=("--keyword=$k"); done
mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v -E '^(tests|bench|fuzz|tools|partner)/')
xgettext --from-code=UTF-8 --language=C++ --package-name=pairflow --add-comments=TRANSLATORS: \
  --sort-by-file "${args[@]}" -o po/pairflow.pot.all "${sources[@]}" 2>&1 | grep -v -E 'Empty msgid|gettext\(""\)|meta information' || true
# The desktop entry and the metainfo are translated from the same catalogues.
xgettext --from-code=UTF-8 --language=Desktop -k -kName -kGenericName -kComment -kKeywords \
  -o po/pairflow.pot.desktop dist/*.desktop
xgettext --from-code=UTF-8 -o po/pairflow.pot.metainfo dist/*.metainfo.xml
sed -i 's/charset=CHARSET/charset=UTF-8/' po/pairflow.pot.all po/pairflow.pot.desktop po/pairflow.pot.metainfo
# The empty labels of the code ("" placeholders) take the place of xgettext's header, so it is written here.
cat > po/pairflow.pot.header <<'HEADER'
msgid ""
msgstr ""
"Project-Id-Version: pairflow\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
msgcat --use-first po/pairflow.pot.header po/pairflow.pot.all po/pairflow.pot.desktop po/pairflow.pot.metainfo -o po/pairflow.pot.cat
# Placeholders made only of digits, signs and spaces ("0", "+0", "00:00") are not texts to translate.
msggrep --msgid -E -e '[A-Za-z]' po/pairflow.pot.cat -o po/pairflow.pot
rm -f po/pairflow.pot.header po/pairflow.pot.all po/pairflow.pot.desktop po/pairflow.pot.metainfo po/pairflow.pot.cat
shopt -s nullglob
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" po/pairflow.pot
done
