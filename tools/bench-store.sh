#!/usr/bin/env bash
# Builds and runs the word store benchmark natively and under Wine; prints both tables.
# Uses build/store-bench-native and build/store-bench-win32.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake -S . -B build/store-bench-native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/store-bench-native --target store_bench >/dev/null
# A folder of this checkout's own, made afresh.
folder=$root/build/store-bench-folder
rm -rf "$folder" && mkdir -p "$folder"
echo "== native"
build/store-bench-native/benchbin/store_bench "$folder" "$root/data/S.TXT" "$root/data/C.TXT"
cmake -S . -B build/store-bench-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/store-bench-win32 --target store_bench vocabank >/dev/null
echo "== Wine"
export LEXORA_WINEPREFIX=${LEXORA_WINEPREFIX:-$root/build/store-wineprefix}
tools/wine-run.sh build/store-bench-win32/benchbin/store_bench.exe "Z:$folder" "Z:$root/data/S.TXT" "Z:$root/data/C.TXT"
WINEPREFIX=$LEXORA_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
