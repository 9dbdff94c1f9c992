#!/usr/bin/env bash
# Prepares a private 32-bit Wine prefix and prints its path.
# The prefix is $LEXORA_WINEPREFIX, or build/wineprefix in the checkout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${LEXORA_WINEPREFIX:-$root/build/wineprefix}
mkdir -p "$(dirname "$prefix")"
export WINEARCH=win32 WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
(
  flock 9
  if [ ! -f "$prefix/.lexora-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.lexora-ready"
  fi
) 9>"$prefix.lock"
echo "$prefix"
