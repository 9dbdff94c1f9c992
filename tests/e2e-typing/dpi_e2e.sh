#!/usr/bin/env bash
# The list on a screen scaled to 150 %: Lexora declares itself aware of the pixels per inch,
# so its list is drawn at the screen's scale, half as large again as at 100 %, with every
# entry in a column that holds it, and a word still completes. Usage: dpi_e2e.sh BUILD_DIR
set -uo pipefail
# The scale is the prefix's: a prefix and a display of its own.
unset DISPLAY
export LEXORA_WINEPREFIX=$(cd "$1" && pwd)/dpi-wineprefix
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_init dpi "$1"

product=$E2E_TMP/product
cp -r "$E2E_PRODUCT" "$product"
printf 'UseNumbers=1\r\nHowManyWords=7\r\nHorizontalList=1\r\nFontSizeList=12\r\n' >"$E2E_TMP/settings"
sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"

editor_text() { e2e_probe text LexoraTestEditor; }
list_shown() { [ "$(e2e_probe visible LEXORA)" = visible ]; }
started() {
  e2e_probe exists __winex11_standalone_tray >/dev/null &&
    [ "$(e2e_probe windows | grep -c ' LEXORA ')" = 1 ] && e2e_probe command LEXORA 32790 >/dev/null
}

# Types "hel" at PPI pixels per inch and prints the list's width and height; completes it.
list_at() {
  local ppi=$1 editor_pid lexora_pid wid l t r b
  e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ppi" /f >/dev/null
  WINEPREFIX=$LEXORA_WINEPREFIX wineserver -w
  e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" 200 600
  wid=$(e2e_xwindow "Lexora test editor" 20000) || { echo "0 0"; return; }
  e2e_start lexora_pid "$product/Lexora.exe"
  e2e_wait_for 30000 started >&2
  e2e_focus "$wid"
  e2e_click 400 660
  e2e_type "hel"
  e2e_wait_for 5000 list_shown >&2
  read -r l t r b <<<"$(e2e_probe rect LEXORA)"
  e2e_shot "list-$ppi" >&2
  e2e_key space
  e2e_wait_for 5000 eval '[ "$(editor_text | tr -d " ")" != hel ]' >&2
  echo "$((r - l)) $((b - t)) $(editor_text | tr ' ' _)"
  e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000
  e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"
}

read -r w96 h96 text96 <<<"$(list_at 96)"
read -r w144 h144 text144 <<<"$(list_at 144)"
echo "list at 96 ppi: ${w96}x${h96}; at 144 ppi: ${w144}x${h144}"
# The frame is a few pixels whatever the scale; rows and columns are what scale.
rows_of() { local inner=$(($1 - 6)) rows; for rows in 1 2 3; do [ $inner -ge $((rows * $2)) ] && [ $inner -le $((rows * $2 + 4)) ] && return 0; done; return 1; }
e2e_check "at 100 % rows of 24 pixels" rows_of "$h96" 24
e2e_check "at 100 % the whole page in columns of 144" [ "$w96" -ge $((7 * 144)) ]
e2e_check "at 150 % rows of 36 pixels" rows_of "$h144" 36
# Seven columns of 216 do not fit 1280 pixels: five a row, in two rows.
five_columns() { [ "$1" -ge $((5 * 216)) ] && [ "$1" -lt $((6 * 216)) ]; }
e2e_check "at 150 % columns of 216, five a row" five_columns "$w144"
complete() { [ "${1: -1}" = _ ] && [ "${1:0:3}" = hel ]; }
e2e_check "a word completes at 100 %" complete "$text96"
e2e_check "a word completes at 150 %" complete "$text144"
e2e_finish
