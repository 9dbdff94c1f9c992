#!/usr/bin/env bash
# The release's zip holds exactly what a user installs, as the build's program folder has it;
# every program and library in it needs no DLL but Windows' own and the release's; every
# program carries its manifest; the installer was built.
# Usage: release_contents.sh BUILD_DIR SOURCE_DIR   (BUILD_DIR: the cross build)
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
dist=$build/dist
version=$(sed -n 's/.*VALUE "ProductVersion", "\([0-9.]*\)".*/\1/p' "$source/app/resources/lexora.rc")
zip=$dist/Lexora-$version-win32.zip
setup=$dist/Lexora-$version-setup.exe
passed=0
failed=0
check() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok   $what"; else failed=$((failed + 1)); echo "FAIL $what"; return 1; fi
}

# DLLs that every Windows from 2000 on has.
system_dlls="kernel32 user32 gdi32 advapi32 shell32 comctl32 comdlg32 ole32 oleaut32 oleacc msvcrt version winmm shlwapi imm32"

# The DLLs FILE imports that are neither Windows' own nor among the library names given.
foreign_imports() {
  local file=$1 dll; shift
  local allowed=" $system_dlls $(printf '%s\n' "$@" | tr 'A-Z' 'a-z' | sed 's/\.dll$//' | tr '\n' ' ') "
  i686-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | while read -r dll; do
    local base
    base=$(tr 'A-Z' 'a-z' <<<"${dll%$'\r'}" | sed 's/\.dll$//')
    [[ "$allowed" == *" $base "* ]] || echo "$dll"
  done
}
# The text of FILE's manifest (resource 1 of type 24), empty when it has none.
manifest_of() {
  i686-w64-mingw32-windres -i "$1" -O rc 2>/dev/null |
    awk '/^1 24 / { on = 1; next } on && /^END/ { exit } on && /^ *"/ { sub(/^ *"/, ""); sub(/"$/, ""); gsub(/""/, "\""); gsub(/\\n/, ""); printf "%s", $0 }'
}
# A program's manifest asks for the user's own rights, the common controls of version 6 and
# each monitor's scale.
manifest_complete() {
  local text
  text=$(manifest_of "$1")
  grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$text" &&
    grep -Eq 'name="Microsoft.Windows.Common-Controls" version="6\.0\.0\.0"' <<<"$text" &&
    grep -q '<dpiAware[^>]*>true' <<<"$text"
}

# The checks themselves catch a program that needs the compiler's runtime or has no manifest:
# the compiler's own C++ runtime DLL does both.
runtime=$(i686-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)
check "a DLL of the compiler needed at run time is found" [ -n "$(foreign_imports "$runtime")" ]
check "a file without a manifest is found" eval '! manifest_complete "$runtime"'

check "the zip was built" [ -s "$zip" ]
check "the installer was built" [ -s "$setup" ]
check "the installer is a Windows program" eval '[ "$(head -c 2 "$setup")" = MZ ]'

# What the zip must hold, under the folder Lexora/: the help pages are what the program folder
# has of them.
programs="Lexora.exe Vocabank.dll HOOKS.DLL MARVANT.DLL TALVERO.exe"
[ -f "$source/companions/lexipad/CMakeLists.txt" ] && programs="$programs LEXIPAD.EXE"
expected=$( {
  printf '%s\n' $programs Lexora.ini
  (cd "$source/data" && ls -- ?.TXT)
  [ -d "$build/Lexora/help" ] && (cd "$build/Lexora" && find help -type f)
} | sed 's|^|Lexora/|' | sort)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
check "the zip holds exactly the programs, the word lists, Lexora.ini and help" [ "$expected" = "$listed" ] ||
  diff <(echo "$expected") <(echo "$listed") | sed 's/^/  /'

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
# The word lists and Lexora.ini as data/ ships them (Lexora run from the program folder changes
# them there), the rest as the build made it.
shipped_or_built() { [ -f "$source/data/${1#Lexora/}" ] && echo "$source/data/${1#Lexora/}" || echo "$build/$1"; }
different=$(for f in $listed; do cmp -s "$unpacked/$f" "$(shipped_or_built "$f")" || echo "$f"; done)
check "each file in the zip is the shipped or built one" [ -z "$different" ] || echo "  differ: $different"
mode=$(tr -d '\r' <"$unpacked/Lexora/Lexora.ini" | awk -F= '/^\[/ { s = $0 } s == "[Configuration]" && $1 == "ConfigPath" { print $2 }')
check "the zip's Lexora.ini keeps the configuration in the program folder" [ "$mode" = 0 ]

dlls=$(cd "$unpacked/Lexora" && ls | grep -i '\.dll$')
for file in $(cd "$unpacked/Lexora" && ls | grep -Ei '\.(exe|dll)$'); do
  foreign=$(foreign_imports "$unpacked/Lexora/$file" $dlls | paste -sd' ')
  check "$file needs only Windows' DLLs and the release's" [ -z "$foreign" ] || echo "  imports: $foreign"
  if [[ "$file" =~ \.[eE][xX][eE]$ ]]; then
    check "$file carries the manifest: asInvoker, common controls 6, DPI aware" manifest_complete "$unpacked/Lexora/$file" ||
      echo "  manifest: $(manifest_of "$unpacked/Lexora/$file")"
  fi
done

echo "release contents: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
