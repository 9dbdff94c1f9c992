#!/usr/bin/env bash
# Builds Lexora if needed and starts it under Wine with a text editor to type into.
# Uses your display when DISPLAY is set; otherwise starts a virtual one (Xvfb) and says how to
# watch it. Ctrl+C stops Lexora, the editor, this prefix's wineserver and the virtual display.
#
# With --demo it shows Lexora at work by itself instead: on a virtual display of its own it
# types a sentence into the test editor and saves screenshots (tools/demo.sh).
#
#   bash tools/run.sh            # build/run-win32, prefix build/wineprefix (or $LEXORA_WINEPREFIX)
#   LEXORA_EDITOR=notepad bash tools/run.sh
#   bash tools/run.sh --demo [OUT_DIR]   # screenshots in OUT_DIR, default build/run-win32/demo
set -uo pipefail
demo=0
if [ "${1:-}" = --demo ]; then
  demo=1
  shift
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh || { echo "run: setup failed" >&2; exit 1; }

build=build/run-win32
echo "run: building $build ..."
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >"$build.configure.log" 2>&1 &&
       cmake --build "$build" >"$build.build.log" 2>&1; }; then
  mkdir -p "$(dirname "$build")"
  echo "run: the build failed; see $build.configure.log and $build.build.log" >&2
  tail -20 "$build.build.log" >&2 2>/dev/null
  exit 1
fi
product=$root/$build/Lexora
[ -f "$product/Lexora.exe" ] || { echo "run: $product/Lexora.exe is missing" >&2; exit 1; }
[ "$demo" = 1 ] && exec bash tools/demo.sh "$build" "$@"

prefix=$(tools/wine-prefix.sh) || { echo "run: could not prepare the Wine prefix" >&2; exit 1; }
export WINEARCH=win32 WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 50 89); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  echo "run: started a virtual display $DISPLAY. To watch it:"
  echo "       x11vnc -display $DISPLAY -localhost -nopw &  then  vncviewer localhost:0"
  echo "     or take a picture:  DISPLAY=$DISPLAY import -window root shot.png"
  echo "     or run with your own display:  DISPLAY=:0 bash tools/run.sh"
fi

stop() {
  trap - INT TERM EXIT
  echo "run: stopping Lexora and the editor"
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1
  exit 0
}
trap stop INT TERM EXIT

# The editor to type into: the test editor when it is built, else Wine's Notepad.
editor=${LEXORA_EDITOR:-}
if [ -z "$editor" ]; then
  if [ -f "$root/$build/testbin/testeditor.exe" ]; then editor=$root/$build/testbin/testeditor.exe; else editor=notepad; fi
fi
wine "$editor" >/dev/null 2>&1 &
# Lexora is started from its own folder, as an installed program is.
(cd "$product" && wine ./Lexora.exe >/dev/null 2>&1) &
lexora=$!
echo "run: Lexora is running from $product (icon in the notification area), with $editor to type into."
echo "run: Alt+X turns it off and on, Alt+W opens the settings. Press Ctrl+C here to stop both."
wait "$lexora"
echo "run: Lexora has ended"
stop
