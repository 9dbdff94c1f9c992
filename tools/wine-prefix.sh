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
  # No window manager runs on the virtual displays: a window Wine hands to one waits 2 s for
  # it on every hide (the hook-driven list hides on most keys), so Wine manages none.
  if [ ! -f "$prefix/.lexora-unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # The server writes the registry out when it ends: marked done only once that is on disk.
    wineserver -w
    touch "$prefix/.lexora-unmanaged"
  fi
) 9>"$prefix.lock"
echo "$prefix"
