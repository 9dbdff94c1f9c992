# End-to-end test harness: source it from a bash test script.
#
#   source "$(dirname "$0")/../e2e/lib/harness.sh"   (path from your test folder)
#   e2e_init NAME BUILD_DIR       once, first: BUILD_DIR is the cross build (holds Lexora/ and
#                                 testbin/). Starts Xvfb when DISPLAY is unset (on
#                                 $E2E_DISPLAY, e.g. :71, or the first free one from :71), prepares the
#                                 Wine prefix, arranges the clean-up at exit. Sets E2E_BUILD,
#                                 E2E_PRODUCT (the program folder), E2E_TESTBIN, E2E_TMP (a
#                                 fresh scratch folder), E2E_SHOTS.
#   e2e_start VAR EXE ARGS...     starts a Windows program in the background; its pid goes
#                                 into variable VAR; its output goes to
#                                 $E2E_TMP/started-N-EXE.out. At exit every program of that
#                                 name is asked to close (probe end), then killed if need be.
#   e2e_stop PID [MS]             waits up to MS (default 5000) for it to end (ask it first,
#                                 e.g. e2e_probe close CLASS), then kills it (SIGKILL).
#   e2e_running PID               true while it runs.
#   e2e_wine EXE ARGS...          runs a Windows program and waits for it (stdout without \r);
#                                 after the clean-up it runs nothing and fails.
#   e2e_probe ARGS...             runs testbin/probe.exe (see tools/probe/README.md).
#   e2e_winpath UNIXPATH          prints the path as Wine programs see it (Z:\...).
#   e2e_wait_for MS COMMAND...    runs COMMAND until it succeeds; false after MS.
#   e2e_xwindow NAME [MS]         prints the X window id of a visible window whose whole title
#                                 matches NAME (a regular expression), waiting up to MS (5000).
#   e2e_focus WID                 gives it the keyboard focus (xdotool windowfocus --sync).
#   e2e_type TEXT / e2e_key KEY...  types into the focused window (xdotool type / key).
#   e2e_click X Y [BUTTON]        moves the pointer to the screen point and clicks (1 left, 3 right).
#   e2e_shot LABEL                saves a screenshot to $E2E_SHOTS/NAME-LABEL.png.
#   e2e_check WHAT COMMAND...     one check: passes when COMMAND succeeds (its stdout is dropped).
#   e2e_eq WHAT EXPECTED ACTUAL   one check: passes when the two texts are equal.
#   e2e_contains WHAT FILE LINE   one check: passes when FILE has a line equal to LINE.
#   e2e_window_manager            starts openbox on the display (one check: it is up); it is
#                                 stopped at the end with the rest.
#   e2e_finish                    stops what was started, prints "e2e NAME: N passed, N failed"
#                                 and exits 0 only when every check passed.
# A failed check prints what differed, takes one screenshot (the first failure only) and
# returns 1, so a script can add its own diagnosis: e2e_check ... || e2e_probe windows.
# The Wine prefix is $LEXORA_WINEPREFIX; when unset the harness uses its own
# (build/e2e-wineprefix in the checkout). Its wineserver is stopped at the end when the prefix
# or the display is the harness's own; under tools/test.sh (DISPLAY and prefix given, shared
# with tests running meanwhile) it is left running.

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
E2E_PASSED=0
E2E_FAILED=0
E2E_PIDS=()
E2E_EXES=()
E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_OWN_PREFIX=0
E2E_SHOT_TAKEN=0
E2E_ENDED=0

e2e_init() {
  E2E_NAME=$1
  E2E_BUILD=$(cd "$2" && pwd)
  E2E_PRODUCT=$E2E_BUILD/Lexora
  E2E_TESTBIN=$E2E_BUILD/testbin
  E2E_SHOTS=$E2E_BUILD/e2e-shots
  E2E_TMP=$E2E_BUILD/e2e-tmp/$E2E_NAME
  rm -rf "$E2E_TMP"
  mkdir -p "$E2E_TMP" "$E2E_SHOTS"
  trap e2e_cleanup EXIT
  if [ -z "${DISPLAY:-}" ]; then
    local n candidates=${E2E_DISPLAY:-$(seq 71 120)}
    for n in ${candidates//:/}; do
      if [ -z "${E2E_DISPLAY:-}" ] && { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; }; then continue; fi
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
      E2E_XVFB_PID=$!
      # Another test may have taken the same free number at the same moment: the display is
      # ours only when our server holds its lock.
      e2e_wait_for 5000 own_display "$n" && break
      kill "$E2E_XVFB_PID" 2>/dev/null
      wait "$E2E_XVFB_PID" 2>/dev/null
      E2E_XVFB_PID=""
    done
    [ -n "$E2E_XVFB_PID" ] || { echo "e2e: Xvfb did not start (${E2E_DISPLAY:-:71 to :120})"; exit 1; }
    export DISPLAY=":$n"
  fi
  if [ -z "${LEXORA_WINEPREFIX:-}" ]; then
    export LEXORA_WINEPREFIX=$E2E_ROOT/build/e2e-wineprefix
    E2E_OWN_PREFIX=1
  fi
  WINEPREFIX=$("$E2E_ROOT/tools/wine-prefix.sh") || { echo "e2e: no Wine prefix"; exit 1; }
  export WINEPREFIX WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
}

# Display N answers (xdotool needs nothing more) and its server is the one started here.
own_display() {
  [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$E2E_XVFB_PID" ] &&
    DISPLAY=":$1" xdotool getmouselocation >/dev/null 2>&1
}

# Every program started is first asked to close its windows (probe end, by image name, so a
# program that a launcher started is found too): a Wine program that is killed leaves its
# in-context hooks (WH_MOUSE, accessibility events) registered, and they go on firing in
# every later program of the prefix. What still runs then is killed.
e2e_cleanup() {
  local pid exe
  if [ ${#E2E_PIDS[@]} -gt 0 ] && [ -n "${WINEPREFIX:-}" ]; then
    for exe in $(printf '%s\n' "${E2E_EXES[@]}" | sort -u); do
      # One that will not close (a "save changes?" question) is ended by Windows means.
      e2e_probe end "$exe" 5000 >/dev/null 2>&1 || e2e_wine taskkill /f /im "$exe" >/dev/null 2>&1
    done
  fi
  for pid in "${E2E_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null; fi
  done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  # Wine processes of a prefix live on the display they were started on: with our own
  # display gone they are of no use to anyone.
  if [ "$E2E_OWN_PREFIX" = 1 ] || [ -n "$E2E_XVFB_PID" ]; then
    WINEPREFIX=$LEXORA_WINEPREFIX wineserver -k >/dev/null 2>&1
  fi
  if [ -n "$E2E_WM_PID" ]; then kill "$E2E_WM_PID" 2>/dev/null; wait "$E2E_WM_PID" 2>/dev/null; fi
  if [ -n "$E2E_XVFB_PID" ]; then kill "$E2E_XVFB_PID" 2>/dev/null; wait "$E2E_XVFB_PID" 2>/dev/null; fi
  E2E_WM_PID=""
  E2E_PIDS=()
  E2E_EXES=()
  E2E_XVFB_PID=""
  E2E_ENDED=1
}

e2e_window_manager() {
  openbox >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_check "openbox runs" e2e_wait_for 10000 eval "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
}

e2e_start() {
  local var=$1; shift
  # Output of each start kept apart: started-N-NAME.out in $E2E_TMP.
  "$E2E_ROOT/tools/wine-run.sh" "$@" >"$E2E_TMP/started-${#E2E_PIDS[@]}-$(basename "$1").out" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  local exe=${1##*/}
  [[ "$exe" == *.* ]] || exe=$exe.exe
  E2E_EXES+=("$exe")
  printf -v "$var" '%s' "$pid"
}

e2e_running() { kill -0 "$1" 2>/dev/null; }

e2e_stop() {
  local pid=$1 ms=${2:-5000}
  e2e_wait_for "$ms" eval "! kill -0 $pid 2>/dev/null" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

e2e_wine() {
  # After the clean-up (a script's own exit trap runs after e2e_finish) a Windows program would
  # start a Wine server anew, on a display that may be gone, and the next test would meet it.
  [ "$E2E_ENDED" = 1 ] && return 1
  "$E2E_ROOT/tools/wine-run.sh" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

e2e_probe() { e2e_wine "$E2E_TESTBIN/probe.exe" "$@"; }

e2e_winpath() { printf 'Z:%s\n' "${1//\//\\}"; }

e2e_wait_for() {
  local ms=$1; shift
  local deadline=$(($(date +%s%N) / 1000000 + ms))
  until "$@" >/dev/null 2>&1; do
    [ "$(($(date +%s%N) / 1000000))" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

e2e_xwindow() {
  local name=$1 ms=${2:-5000} wid=""
  local deadline=$(($(date +%s%N) / 1000000 + ms))
  while :; do
    wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    [ "$(($(date +%s%N) / 1000000))" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

e2e_focus() { xdotool windowfocus --sync "$1"; }
e2e_type() { xdotool type --delay 30 -- "$1"; }
e2e_key() { xdotool key --delay 30 "$@"; }
e2e_click() { xdotool mousemove --sync "$1" "$2" click "${3:-1}"; }

e2e_shot() {
  local file="$E2E_SHOTS/$E2E_NAME-$1.png"
  import -window root "$file" 2>/dev/null && echo "e2e: screenshot $file"
}

e2e_pass() { E2E_PASSED=$((E2E_PASSED + 1)); echo "ok   $1"; }

e2e_fail() {
  E2E_FAILED=$((E2E_FAILED + 1))
  echo "FAIL $1"
  if [ "$E2E_SHOT_TAKEN" = 0 ]; then
    E2E_SHOT_TAKEN=1
    e2e_shot "failure"
  fi
}

e2e_check() {
  local what=$1; shift
  if "$@" >/dev/null; then e2e_pass "$what"; else e2e_fail "$what"; return 1; fi
}

e2e_eq() {
  if [ "$2" = "$3" ]; then
    e2e_pass "$1"
  else
    e2e_fail "$1"
    printf '  expected: %s\n  actual:   %s\n' "$2" "$3"
    return 1
  fi
}

e2e_contains() {
  if grep -qxF -- "$3" "$2" 2>/dev/null; then
    e2e_pass "$1"
  else
    e2e_fail "$1"
    printf '  no line "%s" in %s:\n' "$3" "$2"
    sed 's/^/    /' "$2" 2>/dev/null | tail -20
    return 1
  fi
}

e2e_finish() {
  e2e_cleanup
  echo "e2e $E2E_NAME: $E2E_PASSED passed, $E2E_FAILED failed"
  [ "$E2E_FAILED" -eq 0 ] && [ "$E2E_PASSED" -gt 0 ]
  exit $?
}
