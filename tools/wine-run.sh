#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in the private prefix and passes its exit code on.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$("$here/wine-prefix.sh") || exit 125
export WINEARCH=win32 WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
