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
settings_line() { sed -i "/^\[Settings\]/a $1\r" "$program/Lexora.ini"; }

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

*)
  echo "wordlists_e2e: unknown scenario $scenario" >&2
  exit 2
  ;;
esac
e2e_finish
