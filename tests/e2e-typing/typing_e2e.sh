#!/usr/bin/env bash
# Typing with Lexora's help into the test editor (which reports its caret) and into Notepad
# (which does not): the text, the list's place, visibility and entries, and the word files
# after learning. Usage: typing_e2e.sh BUILD_DIR [openbox]   (BUILD_DIR: the cross build;
# openbox: on a display of its own with that window manager running, as a user's desktop has)
# An installed Lexora is typed with instead of the build's when TYPING_PROGRAM (the path Wine
# starts it by), TYPING_PROGRAM_DIR and TYPING_CONFIG_DIR (its folders here) are set.
set -uo pipefail
wm=${2:-none}
case $wm in none | openbox) ;; *) echo "typing_e2e: unknown window manager $wm" >&2; exit 2 ;; esac
if [ "$wm" = openbox ]; then
  # A display of its own needs a prefix of its own: one Wine server keeps to one display.
  unset DISPLAY
  export LEXORA_WINEPREFIX=$(cd "$1" && pwd)/typing-openbox-wineprefix
fi
source "$(dirname "$0")/../e2e/lib/harness.sh"
source "$(dirname "$0")/editor_lib.sh"
e2e_init "typing-$wm${TYPING_PROGRAM:+-installed}" "$1"
[ "$wm" = openbox ] && e2e_window_manager

# A program folder of our own: its word files and Lexora.ini (the configuration lives there).
# An installed program's configuration folder gets them from its program folder at its first
# start, so what is written below into the program folder reaches it all the same.
# The list settings the checks below rely on are written out rather than taken as defaults.
if [ -n "${TYPING_PROGRAM:-}" ]; then
  product=$TYPING_PROGRAM_DIR
  config=$TYPING_CONFIG_DIR
  lexora=$TYPING_PROGRAM
else
  product=$E2E_TMP/product
  cp -r "$E2E_PRODUCT" "$product"
  config=$product
  lexora=$product/Lexora.exe
fi
printf 'UseNumbers=1\r\nHowManyWords=7\r\nHorizontalList=1\r\nAllignOnWords=0\r\nFontSizeList=12\r\n' >"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"
# An abbreviation at the head of its two-letter group, with the top frequency so that it stays
# there when learning re-orders the file.
awk 'BEGIN { done = 0 } NR > 3 && !done && substr($0, 1, 2) >= "bt" { printf "btw==by the way 32001\r\n"; done = 1 } { print }' \
  "$product/B.TXT" >"$E2E_TMP/B.TXT" && cp "$E2E_TMP/B.TXT" "$product/B.TXT"

EDITOR_X=200
EDITOR_Y=760
CARET_H=16
COLUMN_WIDTH=144   # 12 x FontSizeList

# What a word file holds: the words starting with PREFIX in file order (the order the list
# shows them), and one word's count.
words_of() { tr -d '\r' <"$config/$1" | tail -n +4 | awk -v p="$2" 'index($1, p) == 1 { print $1 }'; }
count_of() { tr -d '\r' <"$config/$1" | awk -v w="$2" '$1 == w { print $2; exit }'; }

# The programs end by their own WM_CLOSE: a killed one can leave its hooks behind in the
# Wine server that the next test shares.
end_programs() {
  [ -n "${editor_pid:-}" ] && e2e_running "$editor_pid" && { e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"; }
  [ -n "${lexora_pid:-}" ] && e2e_running "$lexora_pid" && { e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000; }
  return 0
}

# The caret's top-left corner on the screen, "x y".
editor_caret() {
  local v
  v=$(e2e_probe send LexoraTestEditor $((0x8002)) 0 0) || return 1
  echo "$((v & 0xFFFF)) $(((v >> 16) & 0xFFFF))"
}
e2e_start lexora_pid "$lexora"
e2e_check "Lexora starts" e2e_wait_for 30000 lexora_started

# Checks that the list of a word typed at the start of a program's text stands below its
# caret: between MIN and MAX pixels below the window's top and near its left edge; and that
# the inline window has a caret's height just above the list.
list_under_caret() {
  local what=$1 window=$2 min=$3 max=$4 wl wt wr wb ll lt lr lb il it ir ib
  read -r wl wt wr wb <<<"$(e2e_probe rect "$window")"
  read -r ll lt lr lb <<<"$(e2e_probe rect LEXORA)"
  read -r il it ir ib <<<"$(e2e_probe rect LEXORAINLINE)"
  e2e_check "the list under $what caret, not over its title bar" list_below_window_top
  e2e_check "the inline window at $what caret" inline_above_list
}
# Each check one condition of all its parts (they see list_under_caret's corners).
list_below_window_top() { [ "$lt" -ge $((wt + min)) ] && [ "$lt" -le $((wt + max)) ] && [ "$ll" -ge "$wl" ] && [ "$ll" -le $((wl + 100)) ]; }
inline_above_list() { [ "$it" -lt "$lt" ] && [ "$it" -ge $((lt - 60)) ] && [ $((ib - it)) -ge 8 ]; }

# --- Notepad: no caret events, the text still completes ----------------------------------
# First, while no caret has gone away yet: after a caret is destroyed the list is hidden
# every 200 ms until a caret location arrives, and Wine's Notepad never reports one.
# Notepad opens at the top left; the test editor goes below it.
notepad_text() { e2e_probe childtext Notepad Edit; }
# Wine starts Notepad in a process of its own, which outlives the one started here.
stop_notepad() {
  local pid
  pid=$(e2e_probe pid Notepad 2>/dev/null) || return 0
  e2e_wine taskkill.exe /F /PID "$pid" >/dev/null 2>&1
  e2e_wait_for 5000 eval '[ "$(e2e_probe exists Notepad)" = no ]'
}
trap 'stop_notepad; end_programs; e2e_cleanup' EXIT
e2e_start notepad_pid notepad.exe
notepad_wid=$(e2e_xwindow "Untitled - Notepad" 20000) || notepad_wid=""
if [ -n "$notepad_wid" ]; then
  e2e_focus "$notepad_wid"
  e2e_type "hel"
  e2e_wait_for 5000 eval '[ "$(notepad_text)" = hel ]'
  e2e_check "the list shows over Notepad" e2e_wait_for 3000 list_shown
  # Notepad reports no caret, yet the list goes under its caret (the system's caret of its
  # thread): below the title bar and menu, near the text's start.
  list_under_caret "Notepad's" Notepad 40 120
  [ -n "${LEXORA_SHOTS:-}" ] && e2e_shot notepad
  first=$(selected_entry)
  count=$(count_of H.TXT "$first")
  e2e_key space
  e2e_wait_for 5000 eval '[ "$(notepad_text)" = "$first " ]'
  e2e_eq "typing into Notepad completes words" "$first " "$(notepad_text)"
  # Its learning is over before the word file is read again below.
  e2e_check "and learns them" e2e_wait_for 5000 eval '[ "$(count_of H.TXT "$first")" = $((count + 1)) ]'
else
  e2e_fail "Notepad starts"
fi
stop_notepad

# --- WordPad: its rich edit control reports no caret either ------------------------------
e2e_start wordpad_pid 'C:\Program Files\Windows NT\Accessories\wordpad.exe'
wordpad_wid=$(e2e_xwindow ".* - Wine Wordpad" 20000) || wordpad_wid=""
if [ -n "$wordpad_wid" ]; then
  e2e_focus "$wordpad_wid"
  e2e_type "hel"
  e2e_check "the list shows over WordPad" e2e_wait_for 3000 list_shown
  # Below the toolbars and the ruler, where the text starts.
  list_under_caret "WordPad's" WORDPADTOP 100 220
  [ -n "${LEXORA_SHOTS:-}" ] && e2e_shot wordpad
  e2e_key Escape
else
  e2e_fail "WordPad starts"
fi
e2e_probe end wordpad.exe 5000 >/dev/null

e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" "$EDITOR_X" "$EDITOR_Y"
editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "test editor starts"; e2e_finish; }
fresh_editor

# --- Completion with Space, where the list goes ---------------------------------------
# The word starts after other text, so the list's place shows it follows the word's start.
e2e_type "so "
e2e_wait_for 3000 text_is "so "
read -r word_x word_y <<<"$(editor_caret)"
e2e_type "hel"
e2e_check "the list shows while typing" e2e_wait_for 5000 list_shown
expected=$(words_of H.TXT hel | head -7 | paste -sd, -)
e2e_eq "entries for hel: the first seven in the word file" "$expected" "$(entries)"
read -r left top right bottom <<<"$(e2e_probe rect LEXORA)"
e2e_eq "list 10 pixels below the caret where the word began" "$word_x $((word_y + CARET_H + 10))" "$left $top"
e2e_check "the caret moved on since" [ "$(editor_caret)" != "$word_x $word_y" ]
e2e_check "inline window shown" [ "$(e2e_probe visible LEXORAINLINE)" = visible ]
first=$(cut -d, -f1 <<<"$expected")
second=$(cut -d, -f2 <<<"$expected")
count=$(count_of H.TXT "$first")
e2e_key space
expect_text "Space completes" "so $first "
e2e_check "suffix list after the completion" e2e_wait_for 3000 eval '[ "$(entries | cut -c1)" = "-" ]'

# --- Learning of the completed word ---------------------------------------------------
e2e_check "the completion is learned" e2e_wait_for 5000 eval '[ "$(count_of H.TXT "$first")" = $((count + 1)) ]'

# --- Escape undo ----------------------------------------------------------------------
e2e_key Escape
expect_text "Escape undoes the completion" "so hel"
e2e_check "and shows the matches again" e2e_wait_for 3000 list_shown
e2e_eq "with the first selected" "$first" "$(selected_entry)"

# --- A number key -----------------------------------------------------------------------
second=$(entries | cut -d, -f2)
e2e_key 2
expect_text "number key 2 completes the second entry" "so $second "

# --- Punctuation after a completion -------------------------------------------------------
e2e_key period
expect_text "the full stop moves before the space" "so $second. "
e2e_check "list hidden after punctuation" e2e_wait_for 3000 list_hidden

# --- A suffix ---------------------------------------------------------------------------
fresh_editor
e2e_type "mak"
e2e_wait_for 3000 list_shown
e2e_eq "make first for mak" "make" "$(selected_entry)"
e2e_key space
expect_text "make completed" "make "
for _ in $(seq 1 20); do
  [ "$(selected_entry)" = "-ing" ] && break
  e2e_key Right
done
e2e_eq "-ing selected" "-ing" "$(selected_entry)"
e2e_key space
expect_text "the suffix drops the e" "making "

# --- An abbreviation --------------------------------------------------------------------
fresh_editor
e2e_type "bt"
e2e_check "the list shows for bt" e2e_wait_for 3000 list_shown
e2e_eq "the abbreviation is offered" "btw==by the way" "$(selected_entry)"
e2e_key space
expect_text "the abbreviation is expanded" "by the way "

# --- Double click on an entry -------------------------------------------------------------
fresh_editor
e2e_type "hel"
e2e_check "the list shows for hel" e2e_wait_for 3000 list_shown
read -r left top right bottom <<<"$(e2e_probe rect LEXORA)"
second=$(entries | cut -d, -f2)
# Into the second column of the horizontal list.
xdotool mousemove --sync $((left + COLUMN_WIDTH + 40)) $(((top + bottom) / 2)) click --repeat 2 --delay 80 1
expect_text "a double click completes the entry under the pointer" "$second "

# --- Learning a new word -------------------------------------------------------------------
fresh_editor
e2e_check "the word was new" [ -z "$(count_of Z.TXT zorblax)" ]
e2e_type "zorblax "
expect_text "a new word typed out" "zorblax "
e2e_check "the new word is learned" e2e_wait_for 5000 eval '[ "$(count_of Z.TXT zorblax)" = 1 ]'

# --- Keys that overlap, and keys back to back --------------------------------------------
fresh_editor
e2e_type "hel"
e2e_check "the list shows for hel" e2e_wait_for 3000 list_shown
first=$(selected_entry)
xdotool keydown space keydown t keyup space keyup t
expect_text "a key pressed before Space is let go comes after the completion" "$first t"

# Each word is the first entry of its own letters, so completing it adds only the space: the
# text that arrives is the text typed, however fast it comes.
sentence="they said that this was what we have when then with from the and it "
fresh_editor
xdotool type --delay 0 -- "$sentence"
expect_text "typed back to back, every key arrives in order" "$sentence"
fresh_editor
# The full stop after a word on the list gets its space from Lexora.
xdotool type --delay 0 -- "Then they said it was his."
expect_text "a capital, Shift and a full stop back to back" "Then they said it was his. "

# --- Capitals while the list appears under a resting pointer --------------------------------
# A window that appears under the pointer is sent the X server's snapshot of the keys held;
# under Wine it reached the key state after Shift was let go, and "The" came out as "THE".
# The pointer rests over the first entry, which is selected anyway: hovering selects.
fresh_editor
e2e_type "The"
e2e_wait_for 3000 list_shown
read -r left top right bottom <<<"$(e2e_probe rect LEXORA)"
capital="The meeting. "
capital_arrived() { local t; t=$(editor_text); [ ${#t} -ge ${#capital} ]; }
typed=()
for _ in 1 2 3 4 5 6; do
  fresh_editor
  xdotool mousemove $((left + 20)) $(((top + bottom) / 2))
  xdotool type --delay 40 "$capital"
  e2e_wait_for 5000 capital_arrived
  typed+=("$(editor_text)")
done
e2e_eq "Shift let go while the list appears under the pointer" \
  "$(printf '%s|' "$capital" "$capital" "$capital" "$capital" "$capital" "$capital")" "$(printf '%s|' "${typed[@]}")"

end_programs
e2e_finish
