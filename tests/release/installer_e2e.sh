#!/usr/bin/env bash
# The installer under Wine: a silent install into Program Files; the typing scenario with the
# installed Lexora, whose configuration and learned words go to the user's application data;
# a second install without the start with Windows; a silent uninstall, with Lexora running,
# that takes away what was installed and nothing else.
# Usage: installer_e2e.sh BUILD_DIR   (the cross build, holding dist/)
set -uo pipefail
# A fresh prefix of its own, on a display of its own (one Wine server keeps to one display):
# the install writes the machine's start-up entry, which no other test may meet.
unset DISPLAY
build=$(cd "$1" && pwd)
export LEXORA_WINEPREFIX=$build/installer-wineprefix
rm -rf "$LEXORA_WINEPREFIX" "$LEXORA_WINEPREFIX.lock"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/harness.sh"
e2e_init installer "$1"

setups=("$build"/dist/Lexora-*-setup.exe)
setup=${setups[0]}
[ -f "$setup" ] || { e2e_fail "the installer is built ($build/dist)"; e2e_finish; }
release=$build/dist/Lexora
drive_c=$WINEPREFIX/drive_c
# A path on drive C: as seen here.
unix_of() { local p=${1#[Cc]:\\}; echo "$drive_c/${p//\\//}"; }
program_win="$(e2e_wine cmd.exe /c 'echo %ProgramFiles%')\\Lexora"
program=$(unix_of "$program_win")
config=$(unix_of "$(e2e_wine cmd.exe /c 'echo %APPDATA%')\\Lexora")
lexora_win="$program_win\\Lexora.exe"
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lexora'
declare -A keys=([run]=$run_key [uninstall]=$uninstall_key [settings]='HKCU\Software\Quorvane')

# What the installs and the uninstall touch: the files of drive C: but Windows' own and the
# temporary folders, and the registry keys of the start with Windows, of the uninstall entry
# and of Lexora's settings.
snapshot_unsorted() {
  (cd "$drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print)
  local name line out
  for name in run uninstall settings; do
    out=$(e2e_wine reg.exe query "${keys[$name]}" /s 2>/dev/null) || continue
    grep -v '^$' <<<"$out" | while IFS= read -r line; do printf 'reg %s: %s\n' "$name" "$line"; done
  done
}
snapshot() { snapshot_unsorted | LC_ALL=C sort; }
# Lines of $1 that $2 lacks.
only_in() { LC_ALL=C comm -23 <(echo "$1") <(echo "$2"); }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
run_value() { e2e_wine reg.exe query "$run_key" /v Lexora 2>/dev/null | awk '$1 == "Lexora" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
ini_value() { tr -d '\r' <"$1" | awk -F= -v s="[$2]" -v k="$3" '/^\[/ { in_s = ($0 == s) } in_s && $1 == k { print $2; exit }'; }

# --- Silent install ---------------------------------------------------------------------
before=$(snapshot)
start=$(now_ms)
e2e_check "the silent install succeeds" e2e_wine "$setup" /S
install_ms=$(($(now_ms) - start))
installed=$(snapshot)
expected_files=$( {
  echo "$program"; (cd "$release" && find . -mindepth 1 | sed "s|^\.|$program|")
  echo "$program/Uninstall.exe"
  echo "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Lexora.lnk"
} | sed "s|^$drive_c|.|" | LC_ALL=C sort)
added=$(only_in "$installed" "$before")
e2e_eq "the install adds the release's files, the uninstaller and the Start menu entry" \
  "$expected_files" "$(grep -v '^reg ' <<<"$added")"
e2e_check "the Start menu entry starts the installed Lexora" \
  grep -qa 'Program Files\\Lexora\\Lexora.exe' "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Lexora.lnk"
e2e_eq "Lexora starts with Windows" "\"$lexora_win\"" "$(run_value)"
e2e_check "Windows lists Lexora to uninstall" grep -q '^reg uninstall: *UninstallString.*Uninstall\.exe' <<<"$added"
e2e_eq "the installed Lexora.ini keeps the configuration in the application data" 1 \
  "$(ini_value "$program/Lexora.ini" Configuration ConfigPath)"
e2e_eq "and is otherwise the shipped one" "$(tr -d '\r' <"$release/Lexora.ini" | grep -v '^ConfigPath=')" \
  "$(tr -d '\r' <"$program/Lexora.ini" | grep -v '^ConfigPath=')"
e2e_check "no configuration folder before Lexora's first start" [ ! -e "$config" ]

# --- The typing scenario with the installed Lexora --------------------------------------
TYPING_PROGRAM=$lexora_win TYPING_PROGRAM_DIR=$program TYPING_CONFIG_DIR=$config \
  bash "$here/../e2e-typing/typing_e2e.sh" "$build" | sed 's/^/  typing: /'
typing=${PIPESTATUS[0]}
e2e_check "the installed Lexora passes the typing scenario" [ "$typing" = 0 ]
e2e_eq "its configuration folder, in the application data, has Lexora.ini and the word lists" \
  "$( (cd "$release" && ls -- ?.TXT; echo Lexora.ini) | sort)" "$(cd "$config" && ls -- ?.TXT Lexora.ini | sort)"
e2e_check "it learned there" grep -q '^zorblax ' "$config/Z.TXT"
e2e_eq "and wrote nothing into the program folder" "$( (cd "$release" && find . -mindepth 1; echo ./Uninstall.exe) | sort)" \
  "$(cd "$program" && find . -mindepth 1 | sort)"
words=$(cd "$config" && md5sum -- ?.TXT)

# --- A second install, without the start with Windows, while Lexora runs -------------------
# Wine keeps a hook's library in the programs it was mapped into (Windows unloads it once the
# hook is gone), so the first install's HOOKS.DLL is still in use here: the install moves it
# aside, to go when Windows restarts.
pending() { e2e_wine reg.exe query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations; }
restart() { wineserver -k; e2e_wine wineboot.exe -r; }
e2e_start lexora_pid "$lexora_win"
e2e_check "the installed Lexora starts again" e2e_wait_for 30000 e2e_probe command LEXORA 32790
e2e_check "the second silent install succeeds" e2e_wine "$setup" /S /NOAUTOSTART
e2e_check "it ended the running Lexora" e2e_wait_for 10000 eval '! e2e_running $lexora_pid'
e2e_eq "Lexora no longer starts with Windows" "" "$(run_value)"
e2e_eq "the learned words stay as they were" "$words" "$(cd "$config" && md5sum -- ?.TXT)"
e2e_check "the release's files are in the program folder" \
  eval '(cd "$release" && find . -type f | grep -vx ./Lexora.ini) | while read -r f; do cmp -s "$release/$f" "$program/$f" || exit 1; done'
aside=$(cd "$program" && ls | grep -vxF -f <(cd "$release" && ls; echo Uninstall.exe))
for file in $aside; do
  e2e_check "$file, moved aside, goes at the restart" grep -qF "C:\Program Files\Lexora\\$file" <<<"$(pending)"
done
e2e_check "Windows restarts" restart
e2e_eq "then the program folder holds the release and the uninstaller" \
  "$( (cd "$release" && find . -mindepth 1; echo ./Uninstall.exe) | sort)" "$(cd "$program" && find . -mindepth 1 | sort)"

# --- Silent uninstall while Lexora runs ----------------------------------------------------
printf 'my own notes\r\n' >"$program/notes.txt"
e2e_start lexora_pid "$lexora_win"
e2e_check "the installed Lexora starts once more" e2e_wait_for 30000 e2e_probe command LEXORA 32790
prior=$(snapshot)
start=$(now_ms)
# The uninstaller runs a copy of itself from the temporary folder and returns at once; the
# uninstall entry goes last.
e2e_check "the silent uninstall starts" e2e_wine "$program_win\\Uninstall.exe" /S
e2e_check "the silent uninstall ends" e2e_wait_for 30000 eval '! e2e_wine reg.exe query "$uninstall_key" >/dev/null 2>&1'
uninstall_ms=$(($(now_ms) - start))
e2e_check "the uninstall ended Lexora" e2e_wait_for 10000 eval '! e2e_running $lexora_pid'
# Wine never unloads a hook's library from the programs it was mapped into (Windows does once
# the hook is gone): HOOKS.DLL may still be in use, and then goes when Windows restarts.
left=$(cd "$program" && ls | grep -vx notes.txt)
if [ -n "$left" ]; then
  e2e_eq "only the hook library in use is left" HOOKS.DLL "$left"
  e2e_check "to be removed at the restart" grep -qF 'C:\Program Files\Lexora\HOOKS.DLL' <<<"$(pending)"
fi
e2e_check "Windows restarts" restart
after=$(snapshot)
e2e_eq "the uninstall removes what was installed" \
  "$(only_in "$installed" "$before" | grep -v '^reg run: ' | grep -vxF "./${program#$drive_c/}")" "$(only_in "$prior" "$after")"
e2e_eq "and adds nothing" "" "$(only_in "$after" "$prior")"
e2e_eq "the user's file and its folder stay" "./notes.txt" "$(cd "$program" && find . -mindepth 1)"
e2e_eq "the learned words stay" "$words" "$(cd "$config" && md5sum -- ?.TXT)"
e2e_check "and the configuration" [ -f "$config/Lexora.ini" ]

echo "installer_e2e: install ${install_ms} ms, uninstall ${uninstall_ms} ms, installer $(stat -c %s "$setup") bytes"
e2e_finish
