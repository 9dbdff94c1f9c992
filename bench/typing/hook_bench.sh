#!/usr/bin/env bash
# Runs hook_bench.exe under Wine with the real Lexora.exe, in a scratch copy of the program
# folder (learning rewrites its word files), on $DISPLAY or a virtual display of its own.
# Usage: bench/typing/hook_bench.sh BUILD_DIR [rounds [gap-ms [speech]]]   (BUILD_DIR: the
# cross build; gap-ms: a pause after each key, as a person leaves one; 0, the default, types
# back to back; speech: each round also types with a second copy that speaks the selection)
# Both copies find TALVERO.exe in test mode (it records instead of speaking, busy 80 ms per
# character as a voice is), so the two differ only in what is spoken.
set -uo pipefail
source "$(dirname "$0")/../../tests/e2e/lib/harness.sh"
e2e_init hook-bench "$1"
# Tab completes: a key the hook withholds never reaches the measuring hook, and the
# paragraph has no Tab, so every key it types goes through the whole hook path.
copy() {
  cp -r "$E2E_PRODUCT" "$E2E_TMP/$1"
  printf '%s\r\n' LexoraKey=9 "${@:2}" >"$E2E_TMP/settings"
  sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$E2E_TMP/$1/Lexora.ini"
}
copy product
speaking=()
if [ "${4:-}" = speech ]; then
  export TALVERO_TEST=$(e2e_winpath "$E2E_TMP/spoken.txt") TALVERO_PACE=80
  copy speaking SpeakEnabled=1 SpeakSelection=1
  speaking=("$(e2e_winpath "$E2E_TMP/speaking/Lexora.exe")")
fi
e2e_wine "$E2E_BUILD/benchbin/hook_bench.exe" "$(e2e_winpath "$E2E_TMP/product/Lexora.exe")" "${2:-2}" "${3:-0}" \
  "${speaking[@]}"
status=$?
[ -n "${TALVERO_TEST:-}" ] && echo "  texts spoken: $(wc -l <"$E2E_TMP/spoken.txt")"
e2e_cleanup
exit $status
