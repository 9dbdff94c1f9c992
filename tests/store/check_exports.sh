#!/usr/bin/env bash
# check_exports.sh OBJDUMP DLL NAME...: the DLL's export table holds exactly these plain names.
set -uo pipefail
objdump=$1 dll=$2; shift 2
[ -f "$dll" ] || { echo "no $dll"; exit 1; }
actual=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -nE 's/^\s*\[\s*[0-9]+\]\s+(\S+)\s*$/\1/p' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$actual" != "$expected" ]; then
  printf 'exports of %s differ\nexpected:\n%s\nactual:\n%s\n' "$dll" "$expected" "$actual"
  exit 1
fi
echo "exports of $dll: $(echo $actual)"
