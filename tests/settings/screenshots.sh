#!/usr/bin/env bash
# Takes the pictures of the settings dialog's pages for the README and the help pages
# (docs/settings-keyboard.png, -speech.png, -appearance.png). Not a test.
# Usage: screenshots.sh BUILD_DIR [OUT_DIR]
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_init settings-shots "$1"
out=${2:-$E2E_ROOT/docs}
program=$E2E_TMP/Lexora
cp -r "$E2E_PRODUCT" "$program"

started() { e2e_probe command LEXORA 32790 >/dev/null && e2e_probe exists __winex11_standalone_tray >/dev/null; }
e2e_start lexora "$program/Lexora.exe"
e2e_wait_for 30000 started || { echo "Lexora did not start"; exit 1; }
e2e_probe post LEXORA 0x111 32778 0 >/dev/null
dlg=$(e2e_probe wait '#32770/Lexora Settings' 5000 visible) || { echo "no dialog"; exit 1; }
tab=$(e2e_probe control "$dlg" 1234)
read -r left top right bottom <<<"$(e2e_probe rect "$dlg")"
TAB_X=(35 93 161)
NAMES=(keyboard speech appearance)
for i in 0 1 2; do
  at=$(((10 << 16) | ${TAB_X[$i]}))
  e2e_probe send "$tab" 0x201 1 "$at" >/dev/null && e2e_probe send "$tab" 0x202 0 "$at" >/dev/null
  sleep 0.5
  import -window root "$E2E_TMP/root.png"
  convert "$E2E_TMP/root.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$out/settings-${NAMES[$i]}.png"
  echo "saved $out/settings-${NAMES[$i]}.png"
done
e2e_probe press "$dlg" Cancel >/dev/null
e2e_probe close LEXORA >/dev/null
e2e_stop "$lexora" 15000
