#!/usr/bin/env bash
# probe.exe against windows whose answers are known: message boxes of each kind (msgbox.exe)
# and the plain target window (keytarget.exe).
# Usage: probe_test.sh BUILD_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/harness.sh"
e2e_init probe "$1"

# Shows a message box and leaves its exit code (the pressed button) in $E2E_TMP/rc-NAME.
show_box() {
  local name=$1; shift
  ("$E2E_ROOT/tools/wine-run.sh" "$E2E_TESTBIN/msgbox.exe" "$@" >/dev/null 2>&1; echo $? >"$E2E_TMP/rc-$name") &
}
box_result() { e2e_wait_for 10000 test -s "$E2E_TMP/rc-$1" && cat "$E2E_TMP/rc-$1"; }

e2e_check "no message box: msgbox times out with 1" eval "! e2e_probe msgbox 300"
e2e_check "no such window: wait fails" eval "! e2e_probe wait NOSUCHCLASS 200"
e2e_check "bad command line: exit 2" eval "e2e_probe frobnicate >/dev/null 2>&1; test \$? = 2"

# Each icon kind, a two-line text, the buttons, and pressing by label.
while read -r kind caption text buttons press rc; do
  show_box "$kind" "$kind" "$caption" "$text"
  out=$(e2e_probe msgbox 15000)
  e2e_eq "$kind box: caption" "caption=$caption" "$(grep '^caption=' <<<"$out")"
  e2e_eq "$kind box: text" "text=$text" "$(grep '^text=' <<<"$out")"
  e2e_eq "$kind box: icon" "icon=$kind" "$(grep '^icon=' <<<"$out")"
  e2e_eq "$kind box: buttons" "buttons=$buttons" "$(grep '^buttons=' <<<"$out")"
  e2e_check "$kind box: press $press" e2e_probe press "#32770/$caption" "$press"
  e2e_eq "$kind box: the box answered the pressed button" "$rc" "$(box_result "$kind")"
  e2e_check "$kind box: gone" e2e_probe gone "#32770/$caption" 5000
done <<'CASES'
error Lexora Cannot\nContinue OK,Cancel Cancel 2
warning DEBUG-ERROR 1428 OK,Cancel OK 1
information About-Lexora Version\n1.20 OK,Cancel ok 1
question Ask Save\nnow? Yes,No &No 7
none 1 plain OK,Cancel OK 1
CASES

# Pressing by control id, a child control's text, and WM_COMMAND with its answer.
show_box byid error "By id" "text"
e2e_check "box by id: up" e2e_probe wait "#32770/By id" 15000 visible
e2e_eq "box by id: first button's text" "OK" "$(e2e_probe childtext "#32770/By id" Button 1)"
e2e_eq "box by id: second button's text" "Cancel" "$(e2e_probe childtext "#32770/By id" Button 2)"
e2e_check "box by id: no third button" eval "! e2e_probe childtext '#32770/By id' Button 3"
e2e_check "box by id: no button of that label" eval "! e2e_probe press '#32770/By id' Retry 2>/dev/null"
e2e_check "box by id: press id 2" e2e_probe press "#32770/By id" 2
e2e_eq "box by id: answered Cancel" 2 "$(box_result byid)"
show_box command warning "By command" "text"
e2e_check "box by command: up" e2e_probe wait "#32770/By command" 15000 visible
e2e_eq "box by command: WM_COMMAND IDOK answers 0" 0 "$(e2e_probe command "#32770/By command" 1)"
e2e_eq "box by command: answered OK" 1 "$(box_result command)"

# A plain window: wait, text, rectangle, visibility, messages, pid, list, close.
log=$E2E_TMP/target.log
e2e_start target_pid "$E2E_TESTBIN/keytarget.exe" "$(e2e_winpath "$log")"
hwnd=$(e2e_probe wait HOOKTARGET 15000 visible)
e2e_check "window: wait prints a handle" test -n "$hwnd"
e2e_eq "window: text" "Hook target" "$(e2e_probe text HOOKTARGET)"
e2e_eq "window: found by class and title" "$hwnd" "$(e2e_probe wait "HOOKTARGET/Hook target" 1000)"
e2e_eq "window: found by title alone" "$hwnd" "$(e2e_probe wait "*/Hook target" 1000)"
e2e_eq "window: found by handle" "Hook target" "$(e2e_probe text "$hwnd")"
e2e_check "window: wrong title not found" eval "! e2e_probe exists 'HOOKTARGET/Other' >/dev/null"
e2e_eq "window: rectangle" "100 100 500 400" "$(e2e_probe rect HOOKTARGET)"
e2e_eq "window: visible" visible "$(e2e_probe visible HOOKTARGET)"
e2e_eq "window: exists" yes "$(e2e_probe exists HOOKTARGET)"
e2e_eq "window: send answers" 1 "$(e2e_probe send HOOKTARGET 0x8001 77 0)"
e2e_check "window: sent message handled" grep -qx "mark 77" "$log"
e2e_check "window: post" e2e_probe post HOOKTARGET 0x8001 78 0
e2e_check "window: posted message handled" e2e_wait_for 5000 grep -qx "mark 78" "$log"
pid=$(e2e_probe pid HOOKTARGET)
e2e_check "window: listed under its process" eval "e2e_probe windows $pid | grep -q '^$hwnd $pid visible HOOKTARGET 100,100,500,400 Hook target\$'"
e2e_check "window: close" e2e_probe close HOOKTARGET
e2e_check "window: gone after close" e2e_probe gone HOOKTARGET 10000
e2e_eq "window: exists no more" no "$(e2e_probe exists HOOKTARGET)"
e2e_eq "window: visible no more" hidden "$(e2e_probe visible HOOKTARGET)"
e2e_stop "$target_pid" 5000

# end: every process of that name closes its windows and is waited for.
e2e_start first_pid "$E2E_TESTBIN/keytarget.exe" "$(e2e_winpath "$E2E_TMP/first.log")"
e2e_start second_pid "$E2E_TESTBIN/keytarget.exe" "$(e2e_winpath "$E2E_TMP/second.log")"
e2e_check "end: both up" e2e_wait_for 15000 eval "[ \$(e2e_probe windows | grep -c ' visible HOOKTARGET ') = 2 ]"
e2e_eq "end: both programs found" 2 "$(e2e_probe end keytarget.exe 10000)"
e2e_check "end: first ended by itself" e2e_wait_for 5000 eval "! e2e_running $first_pid"
e2e_check "end: second ended by itself" e2e_wait_for 5000 eval "! e2e_running $second_pid"
e2e_eq "end: none left" 0 "$(e2e_probe end keytarget.exe 1000)"
e2e_finish
