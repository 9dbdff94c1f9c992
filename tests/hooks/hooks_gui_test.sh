#!/usr/bin/env bash
# HOOKS.DLL under Wine with real windows: a stand-in main window (hookhost, class "LEXORA")
# binds the library; xdotool types into and clicks on another program (keytarget), which also
# reports its caret. Both log what they receive; the checks compare the two logs.
# Usage: hooks_gui_test.sh BUILD_DIR
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/harness.sh"
e2e_init hooks_gui "$1"

host_log=$E2E_TMP/host.log
target_log=$E2E_TMP/target.log
SET_FLAGS=0x8001  # hookhost: new flags word in wParam
MARK=0x8001       # keytarget: "mark N"
ANSWER_CARET=0x8002
END_CARET=0x8003
RAISE=0x8004      # keytarget: raise scroll bar and move/size events
INJECT=0x8002     # hookhost: press and release virtual key wParam with SendInput

# Lines of a log after a marker line, up to the next marker.
segment() {
  awk -v m="$2" '$0 == m { on = 1; next } on && /^(flags|mark) / { exit } on' "$1"
}
# Starts a phase: the host answers FLAGS from now on; both logs get a marker.
phase() {
  e2e_probe send LEXORA $SET_FLAGS "$2" 0 >/dev/null
  e2e_probe send HOOKTARGET $MARK "$1" 0 >/dev/null
}
host_seg() { segment "$host_log" "flags $(($1))"; }
target_seg() { segment "$target_log" "mark $1"; }
has() { grep -qxF -- "$2" <<<"$1"; }
lacks() { ! grep -qxF -- "$2" <<<"$1"; }
count() { grep -cxF -- "$2" <<<"$1"; }
# Waits until both logs show the sentinel key 'z' (vk 90) of the phase fully handled.
settle() {
  e2e_type z
  e2e_wait_for 5000 eval "segment '$target_log' 'mark $1' | grep -qx 'keyup vk=90 scan=44'" &&
    e2e_wait_for 5000 eval "segment '$host_log' 'flags $(($2))' | grep -qx 'key 1 vk=90 scan=44'"
}

e2e_start target_pid "$E2E_TESTBIN/keytarget.exe" "$(e2e_winpath "$target_log")"
e2e_check "target window up" e2e_probe wait HOOKTARGET 15000 visible
# A "LEXORA" window left by an earlier test would take this host's place, and its hooks would
# double every event.
if ! e2e_check "no other LEXORA window" e2e_probe gone LEXORA 10000; then
  e2e_probe windows | grep ' LEXORA ' | sed 's/^/  left running: /'
fi
e2e_start host_pid "$E2E_TESTBIN/hookhost.exe" "$(e2e_winpath "$host_log")" 1
e2e_check "host installs all three hooks" e2e_wait_for 15000 grep -qx 'ready keyboard=1 mouse=1 event=1' "$host_log"
wid=$(e2e_xwindow "Hook target" 5000)
e2e_focus "$wid"

# 1. List hidden, nothing withheld: every key reaches the target and arrives as UM_KEY.
phase 1 0x0001
e2e_type "ab 1"
e2e_key Up Tab Return
e2e_check "phase 1: all keys handled" settle 1 0x0001
h=$(host_seg 0x0001); t=$(target_seg 1)
# Another program with HOOKS.DLL bound (a Lexora left running without its window) would
# report every event a second time.
e2e_eq "hidden: one UM_KEY per key event" 1 "$(count "$h" "key 2 vk=65 scan=30")" ||
  ps -eo pid,ppid,cmd | grep -iE '\.exe' | grep -vE 'system32|grep' | sed 's/^/  running: /'
for line in "key 2 vk=65 scan=30" "key 1 vk=65 scan=30" "key 2 vk=66 scan=48" "key 2 vk=32 scan=57" \
            "key 1 vk=32 scan=57" "key 2 vk=49 scan=2" "key 2 vk=38 scan=72" "key 2 vk=9 scan=15" \
            "key 2 vk=13 scan=28" "key 1 vk=13 scan=28"; do
  e2e_check "hidden: host got '$line'" has "$h" "$line"
done
for line in "char 97" "char 98" "char 32" "char 49" "keydown vk=38 scan=328" "keydown vk=9 scan=15" \
            "keydown vk=13 scan=28"; do
  e2e_check "hidden: target got '$line'" has "$t" "$line"
done
# The flags word is asked for before every UM_KEY, with wParam 1.
e2e_eq "hidden: UM_KEYFLAGS before each UM_KEY" "" \
  "$(awk '/^key / && prev != "keyflags 1" { print "unasked: " $0 } { prev = $0 }' <<<"$h")"

# 2. List visible, Space completes, vertical: Space (and Alt+Space) and Up/Down withheld.
phase 2 0xC001
e2e_type "c d"
e2e_key alt+space Up Down Left
e2e_check "phase 2: all keys handled" settle 2 0xC001
h=$(host_seg 0xC001); t=$(target_seg 2)
e2e_check "space: target got c" has "$t" "char 99"
e2e_check "space: target got d" has "$t" "char 100"
e2e_check "space: no Space char in target" lacks "$t" "char 32"
e2e_check "space: no Space key-down in target" lacks "$t" "keydown vk=32 scan=57"
e2e_check "space: no Alt+Space in target" lacks "$t" "syskeydown vk=32 scan=57"
e2e_check "space: no system menu char" lacks "$t" "syschar 32"
e2e_check "space: vertical list withholds Up" lacks "$t" "keydown vk=38 scan=328"
e2e_check "space: vertical list withholds Down" lacks "$t" "keydown vk=40 scan=336"
e2e_check "space: vertical list passes Left" has "$t" "keydown vk=37 scan=331"
e2e_check "space: withheld Space still sent as UM_KEY down" has "$h" "key 2 vk=32 scan=57"
e2e_eq "space: Alt+Space down (system key) not sent as UM_KEY" 1 "$(count "$h" "key 2 vk=32 scan=57")"
e2e_check "space: withheld Up still sent as UM_KEY" has "$h" "key 2 vk=38 scan=72"

# 3. Visible, horizontal, number keys, Enter completes: digits, Left/Right, Enter withheld.
phase 3 0xAC01
e2e_type "1x0"
e2e_key Up Left Right Return Tab space
e2e_check "phase 3: all keys handled" settle 3 0xAC01
t=$(target_seg 3)
e2e_check "numbers: '1' withheld" lacks "$t" "char 49"
e2e_check "numbers: '0' withheld" lacks "$t" "char 48"
e2e_check "numbers: letters pass" has "$t" "char 120"
e2e_check "horizontal: Up passes" has "$t" "keydown vk=38 scan=328"
e2e_check "horizontal: Left withheld" lacks "$t" "keydown vk=37 scan=331"
e2e_check "horizontal: Right withheld" lacks "$t" "keydown vk=39 scan=333"
e2e_check "enter: Enter withheld" lacks "$t" "keydown vk=13 scan=28"
e2e_check "enter: Tab passes" has "$t" "keydown vk=9 scan=15"
e2e_check "enter: Space passes" has "$t" "char 32"

# 4. Every bit but the list's: nothing withheld.
phase 4 0x7C01
e2e_type "1 "
e2e_key Up Left Return Tab
e2e_check "phase 4: all keys handled" settle 4 0x7C01
t=$(target_seg 4)
for line in "char 49" "char 32" "keydown vk=38 scan=328" "keydown vk=37 scan=331" "keydown vk=13 scan=28" \
            "keydown vk=9 scan=15"; do
  e2e_check "hidden with all bits: target got '$line'" has "$t" "$line"
done

# 5. Clicks in the target arrive as UM_MOUSEDOWN at the screen point, and still reach it.
phase 5 0x0003
read -r left top right bottom < <(e2e_probe rect HOOKTARGET)
x=$((left + 150)) y=$((top + 120))
e2e_click $x $y 1
e2e_click $((x + 7)) $((y + 9)) 3
e2e_wait_for 5000 eval "segment '$target_log' 'mark 5' | grep -q '^rbutton'"
h=$(host_seg 0x0003); t=$(target_seg 5)
e2e_check "left click sent" has "$h" "mouse 1 x=$x y=$y"
e2e_check "left click reached the target" has "$t" "lbutton x=$x y=$y"
e2e_check "right click sent" has "$h" "mouse 2 x=$((x + 7)) y=$((y + 9))"
e2e_check "right click reached the target" has "$t" "rbutton x=$((x + 7)) y=$((y + 9))"

# 6. The caret: every position the target reported arrives as UM_CARET code 1.
e2e_focus "$wid"
e2e_type "kk"
e2e_check "phase 5: all keys handled" settle 5 0x0003
t=$(target_seg 5); h=$(host_seg 0x0003)
carets=$(sed -nE 's/^caretat x=(-?[0-9]+) y=(-?[0-9]+) h=([0-9]+)$/caret 1 h=\3 x=\1 y=\2/p' <<<"$t")
e2e_eq "caret: three moves reported by the target" 3 "$(grep -c . <<<"$carets")"
while read -r line; do
  [ -n "$line" ] && e2e_check "caret: host got '$line'" has "$h" "$line"
done <<<"$carets"

# No accessible object for the caret: the pair of code 255 with the lookup's result.
phase 6 0x0005
e2e_probe send HOOKTARGET $ANSWER_CARET 0 0 >/dev/null
e2e_type "q"
e2e_check "phase 6: all keys handled" settle 6 0x0005
h=$(host_seg 0x0005)
caret=$(grep '^caret 255 result=' <<<"$h" | head -1); bar=$(grep '^scrollbar 255 result=' <<<"$h" | head -1)
e2e_check "no object: caret 255 posted" test -n "$caret"
e2e_eq "no object: scroll bar 255 with the same result" "${caret#caret }" "${bar#scrollbar }"
e2e_check "no object: a failure code, not 0" test "${caret#caret 255 result=}" != 0x00000000
e2e_check "no object: no caret position" eval "! grep -q '^caret 1 ' <<<\"\$h\""

# Hidden and destroyed carets, each after its own marker.
e2e_probe send HOOKTARGET $ANSWER_CARET 1 0 >/dev/null
e2e_probe send LEXORA $SET_FLAGS 0x0009 0 >/dev/null
e2e_probe post HOOKTARGET $END_CARET 3 0 >/dev/null
e2e_check "hidden caret: code 3" e2e_wait_for 5000 eval "host_seg 0x0009 | grep -qx 'caret 3'"
e2e_probe send LEXORA $SET_FLAGS 0x000B 0 >/dev/null
e2e_probe post HOOKTARGET $END_CARET 2 0 >/dev/null
e2e_check "destroyed caret: code 2" e2e_wait_for 5000 eval "host_seg 0x000B | grep -qx 'caret 2'"
e2e_check "destroyed caret: not taken for a hidden one" eval "! host_seg 0x000B | grep -qx 'caret 3'"

# Scroll bars and moving windows: posted with the scroll bar's corner, start and end.
e2e_probe send LEXORA $SET_FLAGS 0x0011 0 >/dev/null
for n in 1 2 3 4 5; do e2e_probe send HOOKTARGET $RAISE $n 0 >/dev/null; done
e2e_wait_for 5000 eval "host_seg 0x0011 | grep -q '^scrollbar 1 .*' && host_seg 0x0011 | grep -qx 'movesize 2'"
h=$(host_seg 0x0011)
corner=$(sed -n 's/^scrollat //p' "$target_log")
e2e_eq "scroll bar: scrolling start, then shown, at its corner" "scrollbar 1 $corner|scrollbar 1 $corner" \
  "$(grep '^scrollbar 1 ' <<<"$h" | paste -sd'|')"
e2e_check "scroll bar: scrolling end" has "$h" "scrollbar 2 $corner"
e2e_eq "move/size: start then end" "movesize 1|movesize 2" "$(grep '^movesize ' <<<"$h" | paste -sd'|')"
e2e_check "scroll bar: no caret message" eval "! grep -q '^caret' <<<\"\$h\""

# A press on a window's caption or frame (non-client) sends nothing; one in its client area does.
phase 8 0x000D
read -r left top right bottom < <(sed -n 's/^frame //p' "$target_log")
e2e_click $((left + 60)) $((top + 12)) 1
e2e_click $((left + 1)) $((top + 60)) 3
e2e_click $((left + 100)) $((top + 70)) 1
e2e_wait_for 5000 eval "segment '$target_log' 'mark 8' | grep -q '^lbutton'"
h=$(host_seg 0x000D); t=$(target_seg 8)
e2e_check "frame: the left press landed on the caption" has "$t" "nclbutton hit=2"
e2e_check "frame: the right press landed on the frame" has "$t" "ncrbutton hit=10"
e2e_check "frame: the client press arrived" has "$t" "lbutton x=$((left + 100)) y=$((top + 70))"
e2e_eq "frame: only the client press sent" "mouse 1 x=$((left + 100)) y=$((top + 70))" "$(grep '^mouse ' <<<"$h")"

# Keys the program injects itself pass through the hook during SendInput, by the same rule.
phase 9 0xC00F
e2e_focus "$wid"
e2e_probe post LEXORA $INJECT 32 0 >/dev/null
e2e_probe post LEXORA $INJECT 0x59 0 >/dev/null
e2e_check "phase 9: all keys handled" settle 9 0xC00F
h=$(host_seg 0xC00F); t=$(target_seg 9)
e2e_eq "injected: Space and its release re-enter the hook inside SendInput" \
  "injecting 32|key 2 vk=32 scan=57|key 1 vk=32 scan=57|injected 2" \
  "$(grep -E '^(injecting 32|injected|key [12] vk=32 )' <<<"$h" | head -4 | paste -sd'|')"
e2e_check "injected: Space withheld from the target" lacks "$t" "char 32"
e2e_check "injected: Y reaches the target" has "$t" "char 121"

# 7. Closing the host removes the hooks: nothing more is logged or withheld.
e2e_probe send LEXORA $SET_FLAGS 0xFC01 0 >/dev/null
e2e_probe close LEXORA >/dev/null
e2e_check "host stops" e2e_wait_for 10000 grep -qx stopped "$host_log"
e2e_stop "$host_pid" 5000
e2e_probe send HOOKTARGET $MARK 7 0 >/dev/null
e2e_focus "$wid"
e2e_type " z"
e2e_check "after unbinding: keys reach the target" \
  e2e_wait_for 5000 eval "segment '$target_log' 'mark 7' | grep -qx 'char 122'"
e2e_check "after unbinding: Space passes" eval "segment '$target_log' 'mark 7' | grep -qx 'char 32'"
e2e_eq "after unbinding: host logged nothing more" stopped "$(tail -1 "$host_log")"

# The library loaded under another name: GetModuleHandle("HOOKS") finds nothing, so the system
# refuses the mouse hook (it needs a module) and SetMouseProc answers 0 without a message;
# the low-level keyboard hook needs none and still works.
renamed_log=$E2E_TMP/renamed.log
cp "$E2E_PRODUCT/HOOKS.DLL" "$E2E_TMP/OTHER.DLL"
e2e_start renamed_pid "$E2E_TESTBIN/hookhost.exe" "$(e2e_winpath "$renamed_log")" 1 \
  "dll=$(e2e_winpath "$E2E_TMP/OTHER.DLL")"
e2e_check "renamed: mouse hook refused, keyboard hook installed" \
  e2e_wait_for 15000 grep -qx 'ready keyboard=1 mouse=0 event=1' "$renamed_log"
e2e_check "renamed: no message box" eval "! e2e_probe msgbox 1000"
e2e_focus "$wid"
e2e_type "m"
e2e_check "renamed: keys still arrive" e2e_wait_for 5000 grep -qx 'key 1 vk=77 scan=50' "$renamed_log"
e2e_click $x $y 1
e2e_check "renamed: the click reached the target" \
  e2e_wait_for 5000 eval "[ \$(grep -cx 'lbutton x=$x y=$y' '$target_log') = 2 ]"
e2e_check "renamed: no UM_MOUSEDOWN" eval "! grep -q '^mouse' '$renamed_log'"
e2e_probe close LEXORA >/dev/null
e2e_stop "$renamed_pid" 5000

e2e_probe close HOOKTARGET >/dev/null
e2e_stop "$target_pid" 5000
e2e_finish
