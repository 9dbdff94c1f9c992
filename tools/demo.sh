#!/usr/bin/env bash
# Shows Lexora at work by itself: on a virtual display of its own it types a sentence into the
# test editor as a person would, letter by letter, taking each word from the list (by Space
# when it is selected, else by its number) as soon as Lexora offers it, and saves screenshots
# of the list at work and of the finished text. Usually started by `bash tools/run.sh --demo`.
# Usage: demo.sh BUILD_DIR [OUT_DIR]   (BUILD_DIR: a cross build; OUT_DIR: default BUILD_DIR/demo)
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: demo.sh BUILD_DIR [OUT_DIR]" >&2; exit 2; }
unset DISPLAY
# A prefix of its own: a Wine server keeps to the display it started on.
export LEXORA_WINEPREFIX=${LEXORA_DEMO_WINEPREFIX:-$(cd "$1" && pwd)/demo-wineprefix}
source "$(dirname "$0")/../tests/e2e/lib/harness.sh"
source "$(dirname "$0")/../tests/e2e-typing/editor_lib.sh"
e2e_init demo "$1"
out=${2:-$E2E_BUILD/demo}
mkdir -p "$out"
rm -f "$out"/demo-*.png
# One line of the test editor's width.
sentence=${LEXORA_DEMO_TEXT:-"Lexora finishes the words you begin, and learns the ones you use."}

# A program folder of its own, so the demo's learning leaves the build's word lists alone.
product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
printf 'UseNumbers=1\r\nHowManyWords=7\r\n' >"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"

# The list's entries, one a line, and the selected one's number (from 1; 0 for none).
entry_lines() { e2e_wine "$E2E_TESTBIN/listprobe.exe" | tail -n +2; }
selected() { e2e_wine "$E2E_TESTBIN/listprobe.exe" | head -1 | awk '{ print $2 + 1 }'; }
shots=0
# A picture of the editor and, when shown, the list, with a margin of 10 pixels.
shot() {
  local file l t r b left top right bottom
  shots=$((shots + 1))
  file=$out/demo-$shots-$1.png
  read -r left top right bottom <<<"$(e2e_probe rect LexoraTestEditor)"
  if list_shown; then
    read -r l t r b <<<"$(e2e_probe rect LEXORA)"
    ((l < left)) && left=$l; ((t < top)) && top=$t; ((r > right)) && right=$r; ((b > bottom)) && bottom=$b
  fi
  left=$((left > 10 ? left - 10 : 0)); top=$((top > 10 ? top - 10 : 0))
  import -window root "$E2E_TMP/root.png" 2>/dev/null &&
    convert "$E2E_TMP/root.png" -crop "$((right + 10 - left))x$((bottom + 10 - top))+$left+$top" +repage "$file" &&
    echo "demo: $file"
}

start_typing "$product" 100 100 || exit 1

# Types one word (a run of letters), taking it from the list once it is there. Sets `text` to
# what the editor must now hold and `completed` to 1 when Lexora typed the rest and the space.
keys=0
text=""
type_word() {
  local word=$1 typed="" i n letter
  completed=0
  for ((i = 0; i < ${#word}; i++)); do
    letter=${word:i:1}
    e2e_type "$letter"
    keys=$((keys + 1))
    typed+=$letter
    e2e_wait_for 3000 text_is "$text$typed"
    # The list follows each key; a word on it is taken at once.
    e2e_wait_for 800 list_shown || continue
    n=$(entry_lines | grep -nixF -- "$word" | cut -d: -f1 | head -1)
    if [ -z "$n" ]; then
      # Typed out and not on the list: Escape puts the list away, or Space would take its entry.
      if [ "$typed" = "$word" ]; then
        e2e_key Escape
        keys=$((keys + 1))
        e2e_wait_for 3000 eval '! list_shown'
      fi
      continue
    fi
    [ "$shots" -lt 3 ] && shot "list-$word"
    if [ "$(selected)" = "$n" ]; then e2e_key space; else e2e_key "$n"; fi
    keys=$((keys + 1))
    text+="$word "
    completed=1
    e2e_wait_for 3000 text_is "$text"
    return
  done
}

# The sentence as runs of letters and the marks and blanks between them.
rest=$sentence
while [ -n "$rest" ]; do
  if [[ "$rest" =~ ^([A-Za-z\']+)(.*)$ ]]; then
    type_word "${BASH_REMATCH[1]}"
    rest=${BASH_REMATCH[2]}
    [ "$completed" = 1 ] || text+=${BASH_REMATCH[1]}
    continue
  fi
  mark=${rest:0:1}
  rest=${rest:1}
  if [ "$completed" = 1 ] && [ "$mark" = " " ]; then
    completed=0   # Lexora typed this space with the word
    continue
  fi
  if [ "$completed" = 1 ]; then
    # A mark after a completion goes before the space Lexora added.
    text="${text% }$mark "
    [ "${rest:0:1}" = " " ] && rest=${rest:1}
  else
    text+=$mark
  fi
  completed=0
  case $mark in
    " ") e2e_key space ;;
    *) e2e_type "$mark" ;;
  esac
  keys=$((keys + 1))
  e2e_wait_for 3000 text_is "$text"
done

e2e_wait_for 3000 eval '! list_shown'
shot text
final=$(editor_text)
echo "demo: the editor holds: $final"
if [ "$final" = "${sentence% } " ] || [ "$final" = "$sentence" ]; then
  echo "demo: ${#final} characters from $keys keys ($(((${#final} - keys) * 100 / ${#final}))% fewer)"
  status=0
else
  echo "demo: expected: $sentence"
  status=1
fi
e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"
e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000
e2e_cleanup
exit "$status"
