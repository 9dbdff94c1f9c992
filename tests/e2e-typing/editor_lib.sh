# What the typing end-to-end tests share: the test editor, the list and Lexora's start-up.
# Source it after tests/e2e/lib/harness.sh. fresh_editor needs EDITOR_X, EDITOR_Y and
# editor_wid (the editor's X window) set by the script.

editor_text() { e2e_probe text LexoraTestEditor; }
text_is() { [ "$(editor_text)" = "$1" ]; }
# Waits until the editor holds the text (up to MS, default 5000), then checks it.
expect_text() { e2e_wait_for "${3:-5000}" text_is "$2"; e2e_eq "$1" "$2" "$(editor_text)"; }
list_shown() { [ "$(e2e_probe visible LEXORA)" = visible ]; }
list_hidden() { [ "$(e2e_probe visible LEXORA)" = hidden ]; }
entries() { e2e_wine "$E2E_TESTBIN/listprobe.exe" | tail -n +2 | paste -sd, -; }
selected_entry() {
  local out n
  out=$(e2e_wine "$E2E_TESTBIN/listprobe.exe") || return 1
  n=$(head -1 <<<"$out" | cut -d' ' -f2)
  [ "$n" -ge 0 ] && sed -n "$((n + 2))p" <<<"$out"
}

# Starts over: an empty editor, and a click in it ends Lexora's word and reports the caret.
# The click goes to a new point each time: xdotool's synchronous move waits for a motion
# that never comes when the pointer is already there.
clicks=0
fresh_editor() {
  clicks=$((clicks + 1))
  e2e_probe post LexoraTestEditor $((0x8001)) 0 0 >/dev/null
  e2e_focus "$editor_wid"
  e2e_click $((EDITOR_X + 200 + clicks * 7)) $((EDITOR_Y + 60))
  e2e_wait_for 3000 text_is ""
  e2e_wait_for 3000 list_hidden
}

# Start-up is over (splash gone, message loop running) once the tray icon is there and the
# main window answers.
lexora_started() {
  e2e_probe exists __winex11_standalone_tray >/dev/null &&
    [ "$(e2e_probe windows | grep -c ' LEXORA ')" = 1 ] && e2e_probe command LEXORA 32790 >/dev/null
}

# Starts DIR/Lexora.exe and, once it is up, the test editor at X Y, and clicks into it; sets
# lexora_pid, editor_pid and editor_wid. Says which did not start and fails.
start_typing() {
  local dir=$1 x=$2 y=$3
  e2e_start lexora_pid "$dir/Lexora.exe"
  e2e_wait_for 30000 lexora_started || { echo "Lexora did not start"; return 1; }
  e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" "$x" "$y"
  editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { echo "the test editor did not start"; return 1; }
  e2e_focus "$editor_wid"
  e2e_click $((x + 300)) $((y + 60))
}
