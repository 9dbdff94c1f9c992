#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in the private prefix and passes its exit code on.
# A program in build/X/testbin finds the product's DLLs in build/X/Lexora.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$("$here/wine-prefix.sh") || exit 125
# Shortcuts made in the prefix (the installer's) make no menu entries on this machine.
export WINEARCH=win32 WINEPREFIX="$prefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ $# -gt 0 ] && [ -d "$(dirname "$1")/../Lexora" ]; then
  product=$(cd "$(dirname "$1")/../Lexora" && pwd)
  export WINEPATH="Z:${product//\//\\}${WINEPATH:+;$WINEPATH}"
fi
exec wine "$@"
