#!/usr/bin/env bash
# Password fields under Wine with the real Lexora.exe and HOOKS.DLL: a sentence typed into the
# test editor's ES_PASSWORD edit control, or into its own text marked protected through
# accessibility, shows no list and leaves every word file as it was, byte for byte; the focus
# moving into a password field in the middle of a word ends it; the same sentence typed into a
# normal field is learned. Usage: privacy_e2e.sh BUILD_DIR   (BUILD_DIR: the cross build)
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_init privacy "$1"

product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
printf 'UseNumbers=1\r\nHowManyWords=7\r\nHorizontalList=1\r\nAllignOnWords=0\r\n' >"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"

# The test editor's fields (WM_APP + 5).
FIELD_OWN=0
FIELD_PASSWORD_EDIT=1
FIELD_PROTECTED=2
FIELD_EDIT=3

count_of() { tr -d '\r' <"$product/$1" | awk -v w="$2" '$1 == w { print $2; exit }'; }
word_files() { (cd "$product" && sha256sum ./*.TXT); }
editor_text() { e2e_probe text LexoraTestEditor; }
text_is() { [ "$(editor_text)" = "$1" ]; }
list_shown() { [ "$(e2e_probe visible LEXORA)" = visible ]; }
list_hidden() { [ "$(e2e_probe visible LEXORA)" = hidden ] && [ "$(e2e_probe visible LEXORAINLINE)" = hidden ]; }
# The list stays away for a while: long enough for a list that was going to show to show.
stays_hidden() { local i; for i in 1 2 3 4 5; do list_hidden || return 1; sleep 0.1; done; }

end_programs() {
  [ -n "${editor_pid:-}" ] && e2e_running "$editor_pid" && { e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"; }
  [ -n "${lexora_pid:-}" ] && e2e_running "$lexora_pid" && { e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000; }
  return 0
}
trap 'end_programs; e2e_cleanup' EXIT

started() {
  e2e_probe exists __winex11_standalone_tray >/dev/null &&
    [ "$(e2e_probe windows | grep -c ' LEXORA ')" = 1 ] && e2e_probe command LEXORA 32790 >/dev/null
}
e2e_start lexora_pid "$product/Lexora.exe"
e2e_check "Lexora starts" e2e_wait_for 30000 started
e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" 200 700
editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "test editor starts"; e2e_finish; }

# An empty field of the kind given, with the keyboard focus; a click away from it first ends
# any word Lexora follows.
clicks=0
use_field() {
  clicks=$((clicks + 1))
  e2e_focus "$editor_wid"
  e2e_click $((700 + clicks * 7)) 800
  e2e_eq "field $1 chosen" "$1" "$(e2e_probe send LexoraTestEditor $((0x8005)) "$1" 0)"
  e2e_probe post LexoraTestEditor $((0x8001)) 0 0 >/dev/null
  e2e_wait_for 3000 text_is ""
  e2e_wait_for 3000 list_hidden
}

# Words with matches ("hel", "the"), a word the list completes to itself, and a new word.
sentence="hello there zorblax "
# Types the sentence in three parts, checking after each whether a list shows.
type_watching() {
  local what=$1 expect=$2
  e2e_type "hel"
  e2e_check "$what: $expect after hel" $expect
  [ -n "${LEXORA_SHOTS:-}$3" ] && e2e_shot "$3"
  e2e_type "lo the"
  e2e_check "$what: $expect after the" $expect
  e2e_type "re zorbl"
  e2e_type "ax "
  e2e_wait_for 5000 text_is "$sentence"
  e2e_eq "$what: the text arrives as typed" "$sentence" "$(editor_text)"
}

before=$(word_files)
e2e_check "zorblax is a new word" [ -z "$(count_of Z.TXT zorblax)" ]
hello=$(count_of H.TXT hello)
there=$(count_of T.TXT there)

# --- Password fields: nothing shown, nothing learned ---------------------------------------
use_field $FIELD_PASSWORD_EDIT
type_watching "ES_PASSWORD edit control" stays_hidden password-field
use_field $FIELD_PROTECTED
type_watching "text marked protected" stays_hidden ""
# Learning would have rewritten a file by now: the normal field's learning below shows it
# takes well under this.
sleep 2
e2e_eq "every word file unchanged, byte for byte" "$before" "$(word_files)"

# --- Into a password field in the middle of a word -----------------------------------------
for field in $FIELD_PASSWORD_EDIT $FIELD_PROTECTED; do
  use_field $FIELD_OWN
  e2e_type "hel"
  e2e_check "field $field: the list shows in the normal field" e2e_wait_for 3000 list_shown
  e2e_probe send LexoraTestEditor $((0x8005)) $field 0 >/dev/null
  e2e_check "field $field: the focus moving in ends the word" e2e_wait_for 3000 list_hidden
  e2e_type "lo "
  e2e_check "field $field: and the rest shows nothing" stays_hidden
done
sleep 2
e2e_eq "still every word file unchanged" "$before" "$(word_files)"

# --- The same sentence in normal fields is learned ------------------------------------------
use_field $FIELD_EDIT
type_watching "plain edit control" list_shown ""
e2e_check "the new word is learned" e2e_wait_for 5000 eval '[ "$(count_of Z.TXT zorblax)" = 1 ]'
e2e_check "the known words are learned" e2e_wait_for 5000 \
  eval '[ "$(count_of H.TXT hello)" = $((hello + 1)) ] && [ "$(count_of T.TXT there)" = $((there + 1)) ]'
use_field $FIELD_OWN
type_watching "the editor's own text" list_shown ""
e2e_check "learned again" e2e_wait_for 5000 eval '[ "$(count_of Z.TXT zorblax)" = 2 ]'

end_programs
e2e_finish
