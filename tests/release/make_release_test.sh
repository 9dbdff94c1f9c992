#!/usr/bin/env bash
# The release script on small program folders of its own: a missing file is named and nothing
# is zipped; the installer's Lexora.ini differs from the shipped one only in ConfigPath, keeps
# its line ends, and a Lexora.ini the script cannot change stops the release.
# Usage: make_release_test.sh SOURCE_DIR
set -uo pipefail
script=$(cd "$1" && pwd)/release/make_release.cmake
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok   $what"; else failed=$((failed + 1)); echo "FAIL $what"; return 1; fi
}

# release NAME INI FILES...: a program folder holding FILES and Lexora.ini with the text INI
# (printf format), made into a release; the script's output in $tmp/NAME.out. With $shipped
# set, that folder holds the shipped data.
release() {
  local name=$1 ini=$2 file; shift 2
  mkdir -p "$tmp/$name/product"
  for file in "$@"; do echo "$file" >"$tmp/$name/product/$file"; done
  printf "$ini" >"$tmp/$name/product/Lexora.ini"
  cmake -DPRODUCT_DIR="$tmp/$name/product" -DRELEASE_DIR="$tmp/$name/dist" -DZIP="$tmp/$name/dist/L.zip" \
    "-DPROGRAMS=Lexora.exe|HOOKS.DLL" "-DDATA=A.TXT|Lexora.ini" ${shipped:+-DSHIPPED_DIR=$shipped} \
    -P "$script" >"$tmp/$name.out" 2>&1
}

release missing '[Configuration]\r\nConfigPath=0\r\n' Lexora.exe A.TXT
check "a missing file stops the release" [ $? -ne 0 ]
check "and is named" grep -q "missing from $tmp/missing/product: HOOKS.DLL" "$tmp/missing.out"
check "no zip is made" [ ! -e "$tmp/missing/dist/L.zip" ]

release whole '[Settings]\r\nDoNotUseRegistry=1\r\n[Configuration]\r\nConfigPath=0\r\n' Lexora.exe HOOKS.DLL A.TXT
check "a whole program folder makes a release" [ $? -eq 0 ]
check "its zip holds the folder Lexora" \
  [ "$(unzip -Z1 "$tmp/whole/dist/L.zip" | grep -v '/$' | sort | paste -sd' ')" = "Lexora/A.TXT Lexora/HOOKS.DLL Lexora/Lexora.exe Lexora/Lexora.ini" ]
check "the installer's file list removes what it installs" \
  [ "$(grep -c '^  File ' "$tmp/whole/dist/installer/files.nsh")" = 4 ] &&
  [ "$(grep -c 'LEXORA_DELETE' "$tmp/whole/dist/installer/files.nsh")" = 4 ]

# A word list that Lexora learned into in the program folder: the release ships data/'s.
shipped=$tmp/shipped
mkdir -p "$shipped"
printf 'shipped\r\n' >"$shipped/A.TXT"
release learned '[Configuration]\r\nConfigPath=0\r\n' Lexora.exe HOOKS.DLL A.TXT
check "a word list changed in the program folder makes a release" [ $? -eq 0 ]
check "with the shipped word list" cmp -s "$shipped/A.TXT" "$tmp/learned/dist/Lexora/A.TXT"
check "and the programs of the program folder" cmp -s "$tmp/learned/product/HOOKS.DLL" "$tmp/learned/dist/Lexora/HOOKS.DLL"
unset shipped

# The installer's Lexora.ini for each shipped one: shipped text | expected text.
cases=(
  '[Settings]\r\nDoNotUseRegistry=1\r\n[Configuration]\r\nConfigPath=0\r\n|[Settings]\r\nDoNotUseRegistry=1\r\n[Configuration]\r\nConfigPath=1\r\n'
  '[Configuration]\nConfigPath=0\n[Settings]\nConfigPath=0\n|[Configuration]\nConfigPath=1\n[Settings]\nConfigPath=0\n'
  '[Settings]\r\n; a remark; with marks\r\n[Configuration]\r\nOther=2\r\nConfigPath = 0\r\n|[Settings]\r\n; a remark; with marks\r\n[Configuration]\r\nOther=2\r\nConfigPath=1\r\n'
  '[Configuration]\r\nConfigPath=1\r\n|[Configuration]\r\nConfigPath=1\r\n'
)
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  release "ini$n" "${c%%|*}" Lexora.exe HOOKS.DLL A.TXT
  check "installed Lexora.ini, case $n" cmp -s <(printf "${c#*|}") "$tmp/ini$n/dist/installer/Lexora.ini" ||
    od -c "$tmp/ini$n/dist/installer/Lexora.ini" | head -5
done

for ini in '[Settings]\r\nDoNotUseRegistry=1\r\n' '[Configuration]\r\nOther=1\r\n[Settings]\r\nConfigPath=0\r\n'; do
  release bad "$ini" Lexora.exe HOOKS.DLL A.TXT
  check "a Lexora.ini without ConfigPath in [Configuration] stops the release" [ $? -ne 0 ] &&
    grep -q 'Lexora.ini has no' "$tmp/bad.out"
  rm -rf "$tmp/bad"
done

echo "make_release: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
