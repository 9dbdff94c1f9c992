#!/usr/bin/env bash
# The key typed right after Lexora hides its list reaches the document at once. Wine hands
# some windows to the window manager, and before hiding one it waits up to 2 s for the
# manager to confirm that it was shown; with no manager running, the keyboard hook in the
# same thread held up every key behind each hide. Here Wine may hand windows to a manager,
# as it does by default (the shared prefix tells it not to, which would hide the fault).
# Usage: stall_e2e.sh BUILD_DIR [none|openbox]   the window manager on the display
set -uo pipefail
wm=${2:-none}
case $wm in none | openbox) ;; *) echo "stall_e2e: unknown window manager $wm" >&2; exit 2 ;; esac
# A display of its own, so no window manager runs on it but the one started here, and a
# prefix of its own for the window management setting.
unset DISPLAY
export LEXORA_WINEPREFIX=$(cd "$1" && pwd)/stall-wineprefix
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_init "stall-$wm" "$1"
e2e_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f >/dev/null 2>&1
e2e_check "Wine may hand windows to a window manager" \
  eval "e2e_wine reg query 'HKCU\\Software\\Wine\\X11 Driver' /v Managed | grep -q 'REG_SZ *Y'"

[ "$wm" = openbox ] && e2e_window_manager

# Without Q.TXT the q of "qu" matches nothing and hides the list.
product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
rm -f "$product/Q.TXT"
EDITOR_X=200
EDITOR_Y=760
ARRIVAL_MS=1000   # a stall is 2 s or more per hidden window; this only tells one from a key

end_programs() {
  [ -n "${editor_pid:-}" ] && e2e_running "$editor_pid" && { e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"; }
  [ -n "${lexora_pid:-}" ] && e2e_running "$lexora_pid" && { e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000; }
  return 0
}
trap 'end_programs; e2e_cleanup' EXIT

editor_text() { e2e_probe text LexoraTestEditor; }
text_is() { [ "$(editor_text)" = "$1" ]; }
text_matches() { [[ "$(editor_text)" =~ ^$1$ ]]; }
# Lexora's thread is free again: a message sent to its window is answered (within 5 s).
lexora_idle() { e2e_probe command LEXORA 32790 >/dev/null; }

# Types a key and waits for the editor to hold TEXT (a regular expression).
key_to() {
  e2e_key "$1"
  e2e_wait_for 10000 text_matches "$2" || { e2e_fail "$1 gives $2"; printf '  text: %s\n' "$(editor_text)"; return 1; }
}
letters_to() {
  local k typed=$1
  for k in $(grep -o . <<<"$2"); do
    typed=$typed$k
    key_to "$k" "$typed" || return 1
  done
}

# The last key of a sequence: it must reach the editor within ARRIVAL_MS and leave TEXT.
last_key() {
  local what=$1 key=$2 text=$3 start elapsed
  start=$(date +%s%N)
  e2e_key "$key"
  e2e_wait_for 10000 text_is "$text"
  elapsed=$((($(date +%s%N) - start) / 1000000))
  e2e_eq "$what: the text" "$text" "$(editor_text)"
  e2e_check "$what: the key arrives within $ARRIVAL_MS ms (took $elapsed ms)" [ "$elapsed" -lt "$ARRIVAL_MS" ]
}

# An empty editor, the word ended by a click away from the list, and whatever the click hid
# is done with before the sequence starts.
clicks=0
fresh_editor() {
  clicks=$((clicks + 1))
  e2e_probe post LexoraTestEditor $((0x8001)) 0 0 >/dev/null
  e2e_focus "$editor_wid"
  e2e_click $((EDITOR_X + 200 + clicks * 7)) $((EDITOR_Y + 100))
  e2e_wait_for 3000 text_is ""
  e2e_wait_for 3000 eval '[ "$(e2e_probe visible LEXORA)" = hidden ]'
  lexora_idle || lexora_idle
}

started() {
  e2e_probe exists __winex11_standalone_tray >/dev/null &&
    [ "$(e2e_probe windows | grep -c ' LEXORA ')" = 1 ] && lexora_idle
}
e2e_start lexora_pid "$product/Lexora.exe"
e2e_check "Lexora starts" e2e_wait_for 30000 started
e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" "$EDITOR_X" "$EDITOR_Y"
editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "test editor starts"; e2e_finish; }

# Backspace deletes the word it undid, which hides the list; the next letter shows it again.
fresh_editor
if letters_to "" hel && key_to space "hel[a-z']+ " && key_to Escape hel &&
   key_to BackSpace he && key_to BackSpace h && key_to BackSpace ""; then
  last_key "h after hel, Space, Escape, Backspace x3" h h
fi

# After a completion the suffix list shows; a q that matches nothing hides it. (Before the
# next sequence, which teaches Lexora a word in q.)
fresh_editor
if letters_to "" hel && key_to space "hel[a-z']+ "; then
  base=$(editor_text)
  if key_to q "${base}q"; then
    last_key "u after ${base}q with no word list for q" u "${base}qu"
    e2e_check "and the list was hidden" [ "$(e2e_probe visible LEXORA)" = hidden ]
  fi
fi

# Backspace deletes the first letter of a word, which hides the list; the next one deletes
# the space before the word.
fresh_editor
if letters_to "" quick && key_to space "quick " && letters_to "quick " the &&
   key_to space "quick the[a-z']* "; then
  base=$(editor_text)
  if letters_to "$base" wo && key_to BackSpace "${base}w" && key_to BackSpace "$base"; then
    last_key "Backspace into the word before, after ${base}wo and Backspace x2" BackSpace "${base% }"
  fi
fi

end_programs
e2e_finish
