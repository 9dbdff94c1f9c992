#!/usr/bin/env bash
# Runs every test: native unit tests, the same with sanitizers, a short fuzz run, and the
# cross-built Windows tests and end-to-end tests under Wine on a virtual display.
# Ends with the line "N passed, N failed" and exits non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh || { echo "setup failed"; echo "0 passed, 1 failed"; exit 1; }

jobs=$(nproc)
passed=0
failed=0
log=build/test-logs
mkdir -p "$log"

# Adds a ctest run's totals to the tally; a run that printed no totals counts as one failure.
tally() {
  local out=$1 line p f t
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -1)
  if [ -z "$line" ]; then
    if grep -q 'No tests were found' "$out"; then return; fi
    failed=$((failed + 1)); return
  fi
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f)); failed=$((failed + f))
}

# build NAME CMAKE-ARGS...: configures and builds build/NAME; a failed build counts as a failure.
build() {
  local name=$1; shift
  echo "== build $name"
  if ! cmake -S . -B "build/$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log/$name-configure.log" 2>&1 ||
     ! cmake --build "build/$name" -j "$jobs" >"$log/$name-build.log" 2>&1; then
    echo "build $name FAILED (see $log/$name-*.log):"
    tail -30 "$log/$name-configure.log" "$log/$name-build.log" 2>/dev/null | grep -v '^\[' | tail -30
    failed=$((failed + 1))
    return 1
  fi
}

# run_ctest NAME [CTEST-ARGS...]
run_ctest() {
  local name=$1; shift
  echo "== test $name"
  (cd "build/$name" && ctest --output-on-failure --timeout 300 "$@") >"$log/$name-test.log" 2>&1
  grep -E '^ *[0-9]+/[0-9]+ Test .*(Failed|Timeout|Not Run|Exception)|tests passed' "$log/$name-test.log"
  grep -q 'tests passed' "$log/$name-test.log" && ! grep -q '100% tests passed' "$log/$name-test.log" &&
    sed -n '/The following tests FAILED/,$p' "$log/$name-test.log"
  tally "$log/$name-test.log"
}

build native && run_ctest native -j "$jobs"
build asan -DLEXORA_SANITIZE=ON && run_ctest asan -j "$jobs"
build fuzz -DLEXORA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ && run_ctest fuzz -j "$jobs"

# Windows tier: a fresh prefix for this run and a virtual display of our own.
export LEXORA_WINEPREFIX=$root/build/wineprefix-test
rm -rf "$LEXORA_WINEPREFIX" "$LEXORA_WINEPREFIX.lock"
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$log/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
cleanup() {
  WINEPREFIX=$LEXORA_WINEPREFIX wineserver -k >/dev/null 2>&1
  kill "$xvfb_pid" >/dev/null 2>&1
}
trap cleanup EXIT
if build win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"; then
  tools/wine-prefix.sh >/dev/null
  # Wine's own processes (its server, services, the desktop) start with a prefix's first
  # program and keep that program's output open: started by a test, they would hold its
  # output and ctest would wait on it until the test timed out. They start here instead.
  WINEPREFIX=$LEXORA_WINEPREFIX wineserver -p >/dev/null 2>&1 </dev/null
  tools/wine-run.sh build/win32/testbin/probe.exe windows >/dev/null 2>&1 </dev/null
  run_ctest win32 -j "$jobs"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
