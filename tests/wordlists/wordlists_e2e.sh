#!/usr/bin/env bash
# End-to-end tests of the About box, the Wordlists page with its word edit dialog, and the
# word list editor LEXIPAD, with the real Lexora.exe under Wine.
#   wordlists_e2e.sh SCENARIO BUILD_DIR
# Scenarios: about-ini, about-registry, lexipad, wordlists.
# Each runs on a scratch copy of the program folder, whose path has a blank in it (the
# configuration, INI or word files, lives there), so the build is never changed.
set -uo pipefail
scenario=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/lib/harness.sh"
e2e_init "wordlists-$scenario" "$2"

program="$E2E_TMP/Program Files/Lexora"
mkdir -p "$(dirname "$program")"
cp -r "$E2E_PRODUCT" "$program"
winprogram=$(e2e_winpath "$program")
shots_dir=$E2E_SHOTS

probe() { e2e_probe "$@"; }
disabled_state() { probe command LEXORA 32790; }
start_lexora() {   # VAR: starts Lexora and waits until it runs its message loop
  e2e_start "$1" "$program/Lexora.exe"
  probe wait LEXORA 20000 >/dev/null && e2e_wait_for 10000 eval '[ -n "$(disabled_state)" ]'
}
stop_lexora() { probe close LEXORA >/dev/null; e2e_stop "$1" 15000; }
# A line after [Settings] of the program folder's Lexora.ini, backslashes and all.
settings_line() {
  LINE=$1 awk '{ print } /^\[Settings\]/ { printf "%s\r\n", ENVIRON["LINE"] }' "$program/Lexora.ini" >"$E2E_TMP/ini" &&
    cp "$E2E_TMP/ini" "$program/Lexora.ini"
}

# A word file's entries as lines without CR, and one word's frequency.
entries_of() { tr -d '\r' <"$program/$1" | tail -n +4; }
count_of() { entries_of "$1" | awk -v w="$2" '{ f = $NF; $NF = ""; sub(/ $/, ""); if ($0 == w) { print f; exit } }'; }
# Every line of the file ends in CR LF and the header is as shipped.
well_formed() {   # FILE
  [ "$(head -c 94 "$program/$1" | md5sum)" = "$(head -c 94 "$E2E_PRODUCT/$1" | md5sum)" ] &&
    [ "$(tr -cd '\n' <"$program/$1" | wc -c)" = "$(tr -cd '\r' <"$program/$1" | wc -c)" ] &&
    [ "$(tail -c 1 "$program/$1" | od -An -c | tr -d ' ')" = '\n' ]
}

# The About box's four texts (the icon is the first static control).
about_text() { probe childtext '#32770/About Lexora...' Static "$1"; }
open_about() {
  probe post LEXORA 0x111 105 0 >/dev/null
  probe wait '#32770/About Lexora...' 10000 visible >/dev/null
}

case $scenario in
about-ini | about-registry)
  if [ "$scenario" = about-registry ]; then
    key='HKCU\Software\Quorvane\Lexora'
    e2e_wine reg delete "$key" /f >/dev/null 2>&1
    printf '[Settings]\r\nDoNotUseRegistry=0\r\n[Configuration]\r\nConfigPath=0\r\n' >"$program/Lexora.ini"
  fi
  start_lexora lexora
  e2e_check "the About box opens" open_about
  e2e_eq "the version line" "Lexora Version 1.20" "$(about_text 2)"
  e2e_eq "the notice begins with the copyright" "Copyright (C) Quorvane" "$(about_text 3 | head -1)"
  if [ "$scenario" = about-ini ]; then
    e2e_eq "INI mode: the heading" "Configuration and Word List files are located at:" "$(about_text 4)"
    e2e_eq "INI mode: the path of Lexora.ini" "$winprogram\\Lexora.ini" "$(about_text 5)"
    e2e_shot about
  else
    e2e_eq "registry mode: the heading" "Configuration in Registry, Word List files are located at:" "$(about_text 4)"
    e2e_eq "registry mode: the folder" "$winprogram\\" "$(about_text 5)"
  fi
  probe press '#32770/About Lexora...' OK >/dev/null
  e2e_check "OK closes it" probe gone '#32770/About Lexora...' 5000
  open_about
  probe close '#32770/About Lexora...' >/dev/null
  e2e_check "the close box closes it" probe gone '#32770/About Lexora...' 5000

  # A Marvant library that reports an update level: it follows the version directly.
  stop_lexora "$lexora"
  cp "$E2E_TESTBIN/marvant-level/MARVANT.DLL" "$program/MARVANT.DLL"
  start_lexora lexora
  open_about
  e2e_eq "the update level follows the version" "Lexora Version 1.20b" "$(about_text 2)"
  probe press '#32770/About Lexora...' OK >/dev/null
  probe gone '#32770/About Lexora...' 5000 >/dev/null
  stop_lexora "$lexora"
  [ "$scenario" = about-registry ] && e2e_wine reg delete "$key" /f >/dev/null 2>&1
  ;;

lexipad)
  # Lexora learns what is typed into LEXIPAD's find box while LEXIPAD saves its changes to
  # the same file.
  settings_line "MinAutoLearnLength=3"
  settings_line "EnableAutoLearn=1"
  start_lexora lexora
  e2e_start pad "$program/LEXIPAD.EXE" "$winprogram"
  pad_window() { probe windows | awk '$4 == "#32770" && / LEXIPAD/ { print $1; exit }'; }
  e2e_check "LEXIPAD opens" e2e_wait_for 15000 eval '[ -n "$(pad_window)" ]'
  pad=$(pad_window)
  pad_status() { probe childtext "$pad" Static 6; }
  pad_field() { probe childtext "$pad" Edit "$1"; }
  e2e_eq "the first letter file is open" "LEXIPAD - $winprogram\\A.TXT" "$(probe text "$pad")"
  e2e_eq "its entries are listed" "A.TXT: $(entries_of A.TXT | grep -c ' ') entries, 0 changes not saved" "$(pad_status)"
  xpad=$(e2e_xwindow "LEXIPAD - .*A.TXT" 5000)

  # The changes are made with Lexora off, so that it learns none of the words typed for them.
  probe command LEXORA 32789 >/dev/null
  e2e_focus "$xpad"
  e2e_key alt+i Home
  e2e_type "t"
  e2e_check "T.TXT opens on T in the file list" e2e_wait_for 5000 eval '[[ "$(probe text "$pad")" == *"\\T.TXT" ]]'
  e2e_key alt+f
  e2e_type "timel"
  e2e_check "find as you type selects the first match" e2e_wait_for 3000 eval '[ "$(pad_field 2)" = timeless ]'
  e2e_eq "its frequency is shown" "$(count_of T.TXT timeless)" "$(pad_field 3)"
  # A dialog selects an edit's whole text when a mnemonic moves there.
  e2e_key alt+q alt+f
  e2e_type "t"
  e2e_check "by frequency the most frequent t word comes first" \
    e2e_wait_for 3000 eval '[ "$(pad_field 2)" = "$(entries_of T.TXT | sort -t" " -k2,2nr | head -1 | cut -d" " -f1)" ]'
  e2e_shot lexipad
  # Alt+W and Alt+X are Lexora's own keys (its settings, on and off), wherever they are typed.
  e2e_key alt+b
  # Change: "time" gets 4321.
  e2e_key alt+f
  e2e_type "time"
  e2e_wait_for 3000 eval '[ "$(pad_field 2)" = time ]'
  e2e_key alt+e
  e2e_type "4321"
  e2e_key alt+c
  # Add "tulipwood" 77, delete "tomato".
  e2e_key alt+o
  e2e_type "tulipwood"
  e2e_key alt+e
  e2e_type "77"
  e2e_key alt+a
  e2e_key alt+f
  e2e_type "tomato"
  e2e_wait_for 3000 eval '[ "$(pad_field 2)" = tomato ]'
  e2e_key alt+d
  e2e_check "three changes wait for Save" e2e_wait_for 3000 eval '[[ "$(pad_status)" == *", 3 changes not saved" ]]'
  cp "$program/T.TXT" "$E2E_TMP/T.before"
  e2e_check "nothing is written before Save" cmp -s "$E2E_TMP/T.before" "$E2E_PRODUCT/T.TXT"

  # Lexora on again: words typed into the find box are learned while Save runs.
  probe command LEXORA 32789 >/dev/null
  e2e_eq "Lexora is enabled" 0 "$(disabled_state)"
  e2e_key alt+f BackSpace
  words="tzorka tquibe tflamo"
  text=""
  for round in 1 2 3 4 5 6; do text="$text$words "; done
  xdotool type --delay 40 -- "$text" &
  typist=$!
  sleep 2
  probe press "$pad" Save >/dev/null
  wait "$typist"
  e2e_check "the changes are saved" e2e_wait_for 5000 eval '[[ "$(pad_status)" == *", 0 changes not saved" ]]'
  # The last word is learned when its Space is typed; learning runs on Lexora's workers.
  for w in $words; do
    e2e_check "every typed $w is learned" e2e_wait_for 10000 eval '[ "$(count_of T.TXT '"$w"')" = 6 ]' ||
      echo "  $w: $(count_of T.TXT "$w")"
  done
  e2e_eq "the changed frequency is saved" 4321 "$(count_of T.TXT time)"
  e2e_eq "the added word is saved" 77 "$(count_of T.TXT tulipwood)"
  e2e_eq "the deleted word is gone" "" "$(count_of T.TXT tomato)"
  e2e_check "the file keeps its header and CR LF ends" well_formed T.TXT
  e2e_eq "no other entry changed" \
    "$(entries_of A.TXT | md5sum)" "$(tr -d '\r' <"$E2E_PRODUCT/A.TXT" | tail -n +4 | md5sum)"
  e2e_check "every other T entry is as it was" diff <(tr -d '\r' <"$E2E_PRODUCT/T.TXT" | tail -n +4 | grep -v -e '^time ' -e '^tomato ' | sort) \
    <(entries_of T.TXT | grep -v -e '^time ' -e '^tulipwood ' -e '^tzorka ' -e '^tquibe ' -e '^tflamo ' | sort)
  e2e_eq "the file is in the store's order (a lookup sees the new frequency first)" "time" \
    "$(awk '$1 ~ /^ti/ { print $1; exit }' <(entries_of T.TXT))"
  probe close "$pad" >/dev/null
  e2e_stop "$pad" 5000
  stop_lexora "$lexora"
  ;;

wordlists)
  # The editor for Edit Word List File is LEXIPAD itself, which opens the one file it is given.
  settings_line "Editor=$winprogram\\LEXIPAD.EXE"
  start_lexora lexora
  expected="$E2E_TMP/expected"
  mkdir -p "$expected"
  cp "$program"/?.TXT "$expected/"
  winexpected=$(e2e_winpath "$expected")
  # The same call on the copy in $expected, by the store itself.
  store() { e2e_wine "$E2E_TESTBIN/wordstore.exe" "$winexpected\\" "$@"; }
  same_as_store() { cmp "$expected/$1" "$program/$1"; }

  open_page() {
    probe post LEXORA 0x111 32778 0 >/dev/null
    dialog=$(probe wait '#32770/Lexora Settings' 10000 visible) || return 1
    local left top right bottom
    read -r left top right bottom <<<"$(probe rect "$(probe control "$dialog" 1234)")"
    # The first tab, then three to the right: the Wordlists tab.
    e2e_click $((left + 20)) $((top + 10))
    e2e_key Right Right Right
    e2e_wait_for 5000 eval 'probe control "$dialog" 1083 >/dev/null' || return 1
    files=$(probe control "$dialog" 1083)
    words=$(probe control "$dialog" 1084)
    page=$(probe parent "$files")
  }
  # The list box's items without the selection line, and the selected index.
  items() { probe items "$1" | tail -n +2; }
  selected() { probe items "$1" | head -1; }
  # Selects a file-list item as a click would (the page hears of it).
  choose_file() {
    local index
    index=$(items "$files" | grep -nxF -- "$1" | cut -d: -f1)
    probe send "$files" $((0x186)) $((index - 1)) 0 >/dev/null
    probe send "$page" $((0x111)) $(((1 << 16) | 1083)) $((files)) >/dev/null
  }
  choose_entry() {
    local index
    index=$(items "$words" | grep -nxF -- "$1" | cut -d: -f1)
    [ -n "$index" ] && probe send "$words" $((0x186)) $((index - 1)) 0 >/dev/null
  }
  shown_entries() { items "$words" | sort; }
  file_entries() { entries_of "$1" | grep ' ' | sort; }
  edit_dialog() { probe wait '#32770/Lexora Word Edit' 5000 visible; }
  # A message box's caption, text and icon, then OK.
  expect_box() {   # WHAT CAPTION TEXT ICON
    local box
    box=$(probe msgbox 10000 "#32770/$2")
    e2e_eq "$1: caption" "caption=$2" "$(grep '^caption=' <<<"$box")"
    e2e_eq "$1: text" "text=$3" "$(grep '^text=' <<<"$box")"
    [ -n "$4" ] && e2e_eq "$1: icon" "icon=$4" "$(grep '^icon=' <<<"$box")"
    probe press "$(sed -n 's/^hwnd=//p' <<<"$box")" OK >/dev/null
    probe gone "$(sed -n 's/^hwnd=//p' <<<"$box")" 5000 >/dev/null
  }
  # The word edit dialog's fields, Save, and the dialog gone.
  fill_and_save() {   # WORD FREQUENCY
    local box=$(edit_dialog)
    probe settext "$(probe control "$box" 1053)" "$1" >/dev/null
    probe settext "$(probe control "$box" 1085)" "$2" >/dev/null
    probe press "$box" Save >/dev/null
  }

  e2e_check "the Wordlists page opens" open_page
  e2e_eq "the file list: the suffix list and every letter file" \
    "$(cd "$program" && ls -- ?.TXT | cut -c1 | LC_ALL=C sort | paste -sd,)" "$(items "$files" | LC_ALL=C sort | paste -sd,)"
  e2e_eq "the first letter file is selected" A "$(items "$files" | sed -n "$(($(selected "$files") + 1))p")"
  e2e_eq "its entries are listed" "$(file_entries A.TXT)" "$(shown_entries)"
  e2e_eq "New, Edit and Delete are enabled" "enabled enabled enabled" \
    "$(for id in 1043 1053 1047; do probe state "$(probe control "$dialog" $id)" | cut -d' ' -f1; done | paste -sd' ')"

  choose_file T
  e2e_check "choosing T lists its entries" e2e_wait_for 5000 eval '[ "$(shown_entries)" = "$(file_entries T.TXT)" ]'
  e2e_shot page
  # Edit: a new frequency.
  choose_entry "time $(count_of T.TXT time)"
  probe press "$dialog" 1053 >/dev/null
  box=$(edit_dialog)
  e2e_check "Edit opens the word edit dialog" test -n "$box"
  e2e_eq "Edit mode shows the word" time "$(probe childtext "$box" Edit 1)"
  e2e_eq "and its frequency" "$(count_of T.TXT time)" "$(probe childtext "$box" Edit 2)"
  probe settext "$(probe control "$box" 1085)" 300 >/dev/null
  e2e_shot word-edit
  probe press "$box" Save >/dev/null
  e2e_check "Save closes the dialog" probe gone '#32770/Lexora Word Edit' 5000
  store delete time
  store update time 300
  e2e_check "the file is as DeleteWord and UpdateWord leave it" same_as_store T.TXT
  e2e_check "the list shows the change" e2e_wait_for 3000 eval 'items "$words" | grep -xF "time 300"' ||
    items "$words" | grep '^time' | head -3

  # Edit: another word.
  tomato=$(count_of T.TXT tomato)
  choose_entry "tomato $tomato"
  probe press "$dialog" 1053 >/dev/null
  fill_and_save tomatillo "$tomato"
  probe gone '#32770/Lexora Word Edit' 5000 >/dev/null
  store delete tomato
  store update tomatillo "$tomato"
  e2e_check "a changed word replaces the old one" same_as_store T.TXT
  e2e_eq "the old word is gone" "" "$(count_of T.TXT tomato)"

  # New, with both errors first.
  probe press "$dialog" New >/dev/null
  fill_and_save tulipwood 12a
  expect_box "a frequency with a letter" Error "Frequency must be a number.  " error
  fill_and_save tulipwood -5
  expect_box "a negative frequency" Error "Frequency must be a number.  " error
  fill_and_save "" 12
  expect_box "an empty word" Error "Frequency or word field empty.  " error
  fill_and_save tulipwood ""
  expect_box "an empty frequency" Error "Frequency or word field empty.  " error
  e2e_check "the dialog stays open after an error" edit_dialog
  e2e_check "the errors changed nothing" same_as_store T.TXT
  fill_and_save tulipwood 12
  e2e_check "New's Save closes the dialog" probe gone '#32770/Lexora Word Edit' 5000
  store update tulipwood 12
  e2e_check "New adds the word as UpdateWord does" same_as_store T.TXT
  probe press "$dialog" New >/dev/null
  fill_and_save the 999
  probe gone '#32770/Lexora Word Edit' 5000 >/dev/null
  e2e_check "New with a word already there changes nothing" same_as_store T.TXT

  # Delete.
  choose_entry "tulipwood 12"
  probe press "$dialog" Delete >/dev/null
  store delete tulipwood
  e2e_check "Delete removes the entry as DeleteWord does" e2e_wait_for 3000 same_as_store T.TXT
  e2e_check "and the list no longer shows it" e2e_wait_for 3000 eval '! items "$words" | grep "^tulipwood "'
  probe send "$words" $((0x186)) -1 0 >/dev/null
  probe press "$dialog" Delete >/dev/null
  expect_box "Delete without a selection" Lexora "Select a word to delete first" ""
  probe press "$dialog" 1053 >/dev/null
  expect_box "Edit without a selection" Lexora "Select a word to edit first" ""

  # The suffix list: no word buttons, and a double click says why.
  choose_file -
  e2e_eq "the suffix list disables New, Edit and Delete" "disabled disabled disabled" \
    "$(for id in 1043 1053 1047; do probe state "$(probe control "$dialog" $id)" | cut -d' ' -f1; done | paste -sd' ')"
  probe send "$words" $((0x186)) 0 0 >/dev/null
  # Sent: the page answers once its message box is gone.
  probe send "$page" $((0x111)) $(((2 << 16) | 1084)) $((words)) >/dev/null &
  doubleclick=$!
  expect_box "a double click on a suffix" Lexora "Cannot edit suffixes here, use Edit Word List File" ""
  wait "$doubleclick"

  # Edit Word List File: the editor gets the whole path, blank and all.
  choose_file T
  probe press "$dialog" "Edit Word List File" >/dev/null
  e2e_check "the editor opens the selected file in a folder with a blank" \
    e2e_wait_for 15000 eval 'probe windows | grep -F "LEXIPAD - $winprogram\\T.TXT"'
  pad=$(probe windows | awk '/ LEXIPAD - / { print $1; exit }')
  [ -n "$pad" ] && probe close "$pad" >/dev/null
  e2e_wait_for 5000 eval '! probe windows | grep " LEXIPAD"'
  probe press "$dialog" Advanced >/dev/null
  e2e_check "Advanced starts LEXIPAD on the configuration folder" \
    e2e_wait_for 15000 eval 'probe windows | grep -F "LEXIPAD - $winprogram\\A.TXT"'
  pad=$(probe windows | awk '/ LEXIPAD - / { print $1; exit }')
  [ -n "$pad" ] && probe close "$pad" >/dev/null

  # Cancel keeps the word changes; the options wait for OK and, in the file, for Exit.
  probe press "$dialog" Cancel >/dev/null
  probe gone '#32770/Lexora Settings' 5000 >/dev/null
  e2e_check "Cancel keeps the word changes" same_as_store T.TXT
  e2e_check "the page opens again" open_page
  probe press "$dialog" 1010 >/dev/null
  probe press "$dialog" 1035 >/dev/null
  probe press "$dialog" OK >/dev/null
  probe gone '#32770/Lexora Settings' 5000 >/dev/null
  probe post LEXORA 0x111 107 0 >/dev/null
  e2e_stop "$lexora" 15000
  e2e_eq "Auto learning off reached the working copy" 0 "$(sed -n 's/^EnableAutoLearn=//p' "$program/Lexora.ini" | tr -d '\r')"
  e2e_eq "Move with caret reached the working copy" 2 "$(sed -n 's/^AllignOnWords=//p' "$program/Lexora.ini" | tr -d '\r')"
  ;;

*)
  echo "wordlists_e2e: unknown scenario $scenario" >&2
  exit 2
  ;;
esac
e2e_finish
