#!/usr/bin/env bash
# Takes the picture of the suggestion list and the inline window over the test editor
# (docs/typing-screenshot.png). Not a test. Usage: screenshot.sh BUILD_DIR [OUT.png]
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/harness.sh"
source "$(dirname "$0")/editor_lib.sh"
e2e_init typing-shot "$1"
out=${2:-$E2E_ROOT/docs/typing-screenshot.png}
product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
printf 'UseNumbers=1\r\n' >"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"

start_typing "$product" 100 100 || exit 1
e2e_type "Lexora finishes the words you beg"
e2e_wait_for 5000 eval '[ "$(e2e_probe visible LEXORA)" = visible ]' || { echo "no list"; exit 1; }
e2e_wait_for 5000 eval '[ "$(e2e_probe visible LEXORAINLINE)" = visible ]'
import -window root "$E2E_TMP/root.png"
# The editor and the list, with a margin of 10 pixels.
read -r _ _ right bottom <<<"$(e2e_probe rect LEXORA)"
read -r _ _ eright ebottom <<<"$(e2e_probe rect LexoraTestEditor)"
[ "$eright" -gt "$right" ] && right=$eright
[ "$ebottom" -gt "$bottom" ] && bottom=$ebottom
convert "$E2E_TMP/root.png" -crop "$((right + 10 - 90))x$((bottom + 10 - 90))+90+90" +repage "$out"
echo "saved $out"
e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"
e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000
e2e_cleanup
