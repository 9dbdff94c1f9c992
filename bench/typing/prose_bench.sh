#!/usr/bin/env bash
# The prose typing benchmark under Wine. prose_script (native) plays a person typing
# bench/typing/prose.txt through the real typing engine and writes the key script and the text
# it must give; prose_bench.exe replays the script into the test editor, first with a
# pass-through hook, then with the real Lexora.exe from a scratch copy of the program folder
# (UseNumbers=1, HowManyWords=7, EnableAutoLearn=0, no Q.TXT: the same as the native run).
# Usage: bench/typing/prose_bench.sh BUILD_DIR [gap-ms [wm]]
#   BUILD_DIR: the cross build. prose_script comes from the native build, build/native in the
#   checkout or $LEXORA_NATIVE_BUILD (cmake -S . -B build/native -G Ninja && cmake --build build/native).
#   gap-ms: the pause after each key press; 40 (the default) is a person's pace, 5 back to back.
#   wm: openbox runs on the display first, as a user's desktop has a window manager.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib/harness.sh"
if [ $# -lt 1 ]; then
  sed -n '8,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
gap=${2:-40}
wm=${3:-}
native=${LEXORA_NATIVE_BUILD:-$E2E_ROOT/build/native}
generator=$native/benchbin/prose_script
if [ ! -x "$generator" ]; then
  echo "prose_bench: no $generator; build the native tree first (cmake --build build/native)"
  exit 2
fi
e2e_init prose-bench "$1"

product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
rm -f "$product/Q.TXT"
printf 'UseNumbers=1\r\nHowManyWords=7\r\nEnableAutoLearn=0\r\n' >"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"
"$generator" --data "$E2E_PRODUCT" --scratch "$E2E_TMP" "$here/prose.txt" "$E2E_TMP/script.txt" \
  "$E2E_TMP/expected.txt" || exit 1

wm_pid=""
stop_all() {
  e2e_cleanup
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  return 0
}
trap stop_all EXIT
if [ "$wm" = wm ]; then
  openbox >"$E2E_TMP/openbox.log" 2>&1 &
  wm_pid=$!
  e2e_wait_for 5000 eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "prose_bench: openbox did not start on $DISPLAY"; exit 1; }
  echo "prose_bench: openbox on $DISPLAY"
fi

# The editor logs its keys to this file; prose_bench.exe reads it from the same variable.
LEXORA_EDITOR_LOG=$(e2e_winpath "$E2E_TMP/editor-log.txt")
export LEXORA_EDITOR_LOG
e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" 100 300
wid=$(e2e_xwindow "Lexora test editor" 20000) || { echo "prose_bench: the test editor did not start"; exit 1; }
e2e_focus "$wid"
# Both phases together stay far below this; a run that hangs is ended.
timeout 1500 "$E2E_ROOT/tools/wine-run.sh" "$E2E_BUILD/benchbin/prose_bench.exe" --gap "$gap" \
  "$(e2e_winpath "$product/Lexora.exe")" "$(e2e_winpath "$E2E_TMP/script.txt")" \
  "$(e2e_winpath "$E2E_TMP/expected.txt")" | tr -d '\r'
status=${PIPESTATUS[0]}
[ "$status" = 124 ] && echo "prose_bench: ended after 1500 s"
exit "$status"
