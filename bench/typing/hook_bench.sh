#!/usr/bin/env bash
# Runs hook_bench.exe under Wine with the real Lexora.exe, in a scratch copy of the program
# folder (learning rewrites its word files), on $DISPLAY or a virtual display of its own.
# Usage: bench/typing/hook_bench.sh BUILD_DIR [rounds [gap-ms [settings]]]   (BUILD_DIR: the
# cross build; gap-ms: a pause after each key, as a person leaves one; 0, the default, types
# back to back; settings: more Lexora.ini lines, comma-separated, e.g.
# UseNumbers=1,PredictNextWord=0 against UseNumbers=1,PredictNextWord=1 for the next words)
set -uo pipefail
source "$(dirname "$0")/../../tests/e2e/lib/harness.sh"
e2e_init hook-bench "$1"
cp -r "$E2E_PRODUCT" "$E2E_TMP/product"
# Tab completes: a key the hook withholds never reaches the measuring hook, and the
# paragraph has no Tab, so every key it types goes through the whole hook path.
printf 'LexoraKey=9\r\n' >"$E2E_TMP/settings"
[ -n "${4:-}" ] && tr ',' '\n' <<<"$4" | sed 's/$/\r/' >>"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$E2E_TMP/product/Lexora.ini"
e2e_wine "$E2E_BUILD/benchbin/hook_bench.exe" "$(e2e_winpath "$E2E_TMP/product/Lexora.exe")" "${2:-2}" "${3:-0}"
status=$?
e2e_cleanup
exit $status
