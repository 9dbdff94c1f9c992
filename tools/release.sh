#!/usr/bin/env bash
# Builds the release in build/release/dist/: the folder Lexora/, Lexora-VERSION-win32.zip and
# Lexora-VERSION-setup.exe, optimised and without symbols. With --test it also builds the
# tests and runs the release's own (the zip's contents, the installer under Wine).
#
#   bash tools/release.sh [--test]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh || { echo "release: setup failed" >&2; exit 1; }

build=build/release
mkdir -p build
target=(--target release)
[ "${1:-}" = --test ] && target=()
echo "release: building $build ..."
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=-s \
         -DCMAKE_SHARED_LINKER_FLAGS=-s -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
         >"$build.configure.log" 2>&1 &&
       cmake --build "$build" "${target[@]}" >"$build.build.log" 2>&1; }; then
  echo "release: the build failed; see $build.configure.log and $build.build.log" >&2
  grep -E 'error|Error|missing' "$build.build.log" "$build.configure.log" 2>/dev/null | tail -20 >&2
  exit 1
fi
ls -l "$build"/dist/Lexora-*.zip "$build"/dist/Lexora-*-setup.exe | awk '{ print "release: " $NF " (" $5 " bytes)" }'
if [ "${1:-}" = --test ]; then
  (cd "$build" && ctest --output-on-failure -R '^(release_contents|installer_e2e)$')
fi
