#!/usr/bin/env bash
# check_exports.sh OBJDUMP DLL NAME...: the DLL exports exactly these plain (undecorated) names.
set -uo pipefail
objdump=$1 dll=$2; shift 2
# The name table follows "[Ordinal/Name Pointer] Table" in objdump's private headers.
actual=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -nE 's/^\s*\[\s*[0-9]+\]\s+(\S+)\s*$/\1/p' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $dll differ"; echo "expected:"; echo "$expected"; echo "actual:"; echo "$actual"
  exit 1
fi
echo "exports of $dll: $(echo $actual)"
