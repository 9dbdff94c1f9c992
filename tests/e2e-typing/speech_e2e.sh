#!/usr/bin/env bash
# Speech with the real Lexora.exe: TALVERO.exe, started by Lexora from the program folder in
# test mode, records every text it is handed; what typing, completing and speak-all hand it;
# speech unavailable without TALVERO.exe; and a speech window that never answers, while the
# typing goes on. Usage: speech_e2e.sh BUILD_DIR   (the cross build)
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/harness.sh"
source "$(dirname "$0")/editor_lib.sh"
e2e_init speech "$1"

product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
ini=$product/Lexora.ini
record=$E2E_TMP/spoken.txt
# Lexora starts TALVERO.exe without parameters: test mode comes from the environment it
# inherits. 5 ms per character keeps it busy a little after each text.
export TALVERO_TEST=$(e2e_winpath "$record") TALVERO_PACE=5
EDITOR_X=200
EDITOR_Y=600

# The speech settings of the next start, in place of any saved before.
speech_settings() {
  sed -i '/^Speak/d; /^HowManyWords=/d; /^HorizontalList=/d' "$ini"
  printf '%s\r\n' "$@" HowManyWords=7 HorizontalList=1 >"$E2E_TMP/settings"
  sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$ini"
}

start_lexora() {
  e2e_start lexora_pid "$product/Lexora.exe"
  e2e_check "Lexora starts ($1)" e2e_wait_for 30000 lexora_started
}
# The Exit command: it saves the settings, and Lexora closes the speech program.
exit_lexora() {
  e2e_probe command LEXORA 107 >/dev/null
  e2e_stop "$lexora_pid" 15000
}

# A fresh editor, "hel" typed, and its list on show.
type_hel() {
  fresh_editor
  e2e_type "hel"
  e2e_check "the list shows for hel" e2e_wait_for 5000 list_shown
}
# The record's lines from line N on, joined by commas.
spoken_from() { tail -n +"$1" "$record" 2>/dev/null | paste -sd, -; }
lines() { wc -l <"$record" 2>/dev/null || echo 0; }
last_spoken_is() { [ "$(tail -1 "$record" 2>/dev/null)" = "$1" ]; }

e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" "$EDITOR_X" "$EDITOR_Y"
editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "test editor starts"; e2e_finish; }

# --- The selection is spoken: typing and the arrows -------------------------------------
speech_settings SpeakEnabled=1 SpeakSelection=1
start_lexora "with speech of the selection"
e2e_check "Lexora started TALVERO.exe in test mode" [ "$(e2e_probe exists "TALVERO/Talvero (test mode)")" = yes ]
type_hel
first=$(selected_entry)
e2e_check "the typed word's top match is spoken" e2e_wait_for 5000 last_spoken_is "$first"
e2e_key Right
second=$(entries | cut -d, -f2)
e2e_check "the arrow's selection is spoken" e2e_wait_for 5000 last_spoken_is "$second"
e2e_key space
expect_text "Space completes while speech is on" "$second "
exit_lexora
e2e_check "at exit TALVERO gets WM_CLOSE" e2e_probe gone TALVERO 5000

# --- Completions are spoken ---------------------------------------------------------------
speech_settings SpeakEnabled=1 SpeakOnComplete=1
start_lexora "with speech of completions"
before=$(($(lines) + 1))
type_hel
first=$(selected_entry)
sleep 0.5
e2e_eq "typing alone speaks nothing" "" "$(spoken_from "$before")"
e2e_key space
expect_text "Space completes" "$first "
e2e_check "the completed word is spoken" e2e_wait_for 5000 last_spoken_is "$first"
sleep 0.5
e2e_eq "and only it (the suffix list is silent)" "$first" "$(spoken_from "$before")"
exit_lexora

# --- All matches, one after another -----------------------------------------------------
speech_settings SpeakEnabled=1 SpeakAll=1 SpeakWordDelay=300
start_lexora "speaking all matches"
type_hel
shown=$(entries)
count=$(tr ',' '\n' <<<"$shown" | wc -l)
before=$(($(lines) + 1))
all_spoken() { [ "$(spoken_from "$before" | tr ',' '\n' | wc -l)" -ge "$count" ] && [ -n "$(spoken_from "$before")" ]; }
# Lines for the letters before "hel" may come first: the run for "hel" is the last.
e2e_wait_for 15000 all_spoken
e2e_eq "every entry spoken in the list's order" "$shown" "$(tail -n "$count" "$record" | paste -sd, -)"
top=$(cut -d, -f1 <<<"$shown")
e2e_check "then the selection goes back to the top" e2e_wait_for 3000 eval '[ "$(selected_entry)" = "$top" ]'
e2e_key Escape
exit_lexora

# --- A speech window that never answers ---------------------------------------------------
hung_note=$E2E_TMP/hung.txt
e2e_start hung_pid "$E2E_TESTBIN/hungspeech.exe" "$(e2e_winpath "$hung_note")"
e2e_check "the hung speech window is up" e2e_wait_for 10000 eval '[ "$(e2e_probe exists "TALVERO/Hung speech")" = yes ]'
speech_settings SpeakEnabled=1 SpeakSelection=1 SpeakOnComplete=1
start_lexora "with a speech window that never answers"
type_hel
first=$(selected_entry)
e2e_key space
expect_text "a completion still types" "$first " 3000
# Each word is the first entry of its own letters, so the text that arrives is the text typed.
sentence="they said that this was what we have when then with from the and it "
fresh_editor
begun=$(date +%s%N)
e2e_type "$sentence"
typed=$(date +%s%N)
expect_text "typing goes on: every key arrives" "$sentence" 5000
arrived=$(date +%s%N)
echo "  typing took $(((typed - begun) / 1000000)) ms, the text was complete $(((arrived - typed) / 1000000)) ms after the last key"
e2e_check "the speech window was asked and never answered" grep -q asked "$hung_note"
e2e_probe close LEXORA >/dev/null
e2e_stop "$lexora_pid" 15000
e2e_wine taskkill.exe /F /IM hungspeech.exe >/dev/null 2>&1
e2e_stop "$hung_pid" 5000
e2e_check "no speech window is left" e2e_probe gone TALVERO 5000

# --- Without TALVERO.exe --------------------------------------------------------------------
rm -f "$product/TALVERO.exe"
speech_settings SpeakEnabled=1 SpeakSelection=1
start_lexora "without TALVERO.exe"
e2e_eq "no speech window" no "$(e2e_probe exists TALVERO)"
fresh_editor
e2e_type "hel"
e2e_check "typing works without speech" e2e_wait_for 5000 list_shown
e2e_key Escape
exit_lexora
e2e_contains "speech unavailable: SpeakEnabled saved as 0 at Exit" "$ini" $'SpeakEnabled=0\r'

e2e_probe close LexoraTestEditor >/dev/null
e2e_stop "$editor_pid"
e2e_finish
