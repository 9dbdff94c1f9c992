#!/usr/bin/env bash
# End-to-end tests of Lexora.exe's shell under Wine with the real binaries.
#   e2e_shell.sh SCENARIO BUILD_DIR
# Each scenario runs on a scratch copy of the program folder, so the build is never changed.
# Scenarios: startup, settings-ini, settings-registry, provision, no-marvant, no-hooks, no-ini,
# no-marvant-registry, config-folder, deep-folder, old-windows, shutdown, numbers-zero, numbers-minus-one, numbers-largest, numbers-letters, single-copy, impostor.
set -uo pipefail
scenario=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case $scenario in
numbers-*)
  # Long tables that type: each on a display and in a prefix of its own, beside the others.
  unset DISPLAY
  export LEXORA_WINEPREFIX=$(cd "$2" && pwd)/shell-$scenario-wineprefix
  ;;
esac
source "$here/../e2e/lib/harness.sh"
e2e_init "shell-$scenario" "$2"

program=$E2E_TMP/Lexora
cp -r "$E2E_PRODUCT" "$program"
exe=$program/Lexora.exe

probe() { e2e_probe "$@"; }
# The answer of the main window to WM_COMMAND 32790: 1 while disabled, 0 while enabled.
disabled_state() { probe command LEXORA 32790; }
state_is() { [ "$(disabled_state)" = "$1" ]; }
lexora_windows() { probe windows | awk '$4 == "LEXORA"' | wc -l; }

start_lexora() {   # VAR: starts Lexora and waits until it runs its message loop
  e2e_start "$1" "$exe"
  probe wait LEXORA 20000 >/dev/null && e2e_wait_for 10000 eval '[ -n "$(disabled_state)" ]'
}

# The main window ends by WM_CLOSE (no saving) or by the Exit command (saving).
end_by_close() { probe close LEXORA >/dev/null; e2e_stop "$1" 15000; }
end_by_exit() { probe post LEXORA 0x111 107 0 >/dev/null; e2e_stop "$1" 15000; }
ended() { ! e2e_running "$1"; }

# A message box: checks caption, text and icon, then presses OK.
expect_box() {   # WHAT CAPTION TEXT ICON
  local box
  box=$(probe msgbox 20000)
  e2e_eq "$1: caption" "caption=$2" "$(grep '^caption=' <<<"$box")"
  e2e_eq "$1: text" "text=$3" "$(grep '^text=' <<<"$box")"
  e2e_eq "$1: icon" "icon=$4" "$(grep '^icon=' <<<"$box")"
  probe press "$(sed -n 's/^hwnd=//p' <<<"$box")" OK >/dev/null
}

ini_value() { sed -n "s/^$2=//p" "$1" | tr -d '\r'; }

# Every setting Exit saves, by its exact name; the numbers apart from the four texts.
text_settings="FontFaceInline FontFaceList KeyboardClass1 KeyboardClass2"
number_settings="LexoraKey MinAutoLearnLength UseNumbers SingleClick MagActive InsertSpaceAtEnd AllowVkBackUndo
  AllowVkEscUndo ShowSuffixes ShowInline HorizontalList AllignOnWords SpeakWordDelay SpeakOnComplete
  SpeakSelection SpeakAll SpeakEnabled EnableTransperancy LayeredPct EnableTransperancyInline LayeredPctInline
  HowManyWords FixedSizeInline UseSameFont ShowBorderInline FontSizeInline FontWeightInline
  FontColorInline BackColorInline FontSizeList FontWeightList FontColorList FontColorListSelect
  BackColorList BackColorListSelect EnableAutoLearn"
# The names of saved settings that a settings file does not hold exactly once.
settings_missing() {
  local name missing=""
  for name in $number_settings $text_settings; do
    [ "$(grep -c "^$name=" "$1")" = 1 ] || missing="$missing $name"
  done
  echo "$missing"
}

# The notification-area icon: Wine shows it first in its stand-alone tray window, a row of
# 20-pixel icons at the bottom left of the client area (inside a 3-pixel frame).
tray_icon_point() {
  local rect left top right bottom
  rect=$(probe rect __winex11_standalone_tray) || return 1
  read -r left top right bottom <<<"$rect"
  echo "$((left + 13)) $((bottom - 13))"
}

# The pixels of the icon alone (the tray window's caption changes with the focus), as a checksum.
tray_picture() {
  local x y
  read -r x y <<<"$(tray_icon_point)"
  import -window root -crop "16x16+$((x - 8))+$((y - 8))" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# "hello" heads the "he" group of the program folder's H.TXT, so "hel" offers it first.
hello_first() {
  awk 'BEGIN { done = 0 } NR > 3 && !done && substr($0, 1, 2) >= "he" { printf "hello 32001\r\n"; done = 1 } { print }' \
    "$program/H.TXT" >"$E2E_TMP/H.TXT" && cp "$E2E_TMP/H.TXT" "$program/H.TXT"
}

# The test editor, which reports its caret as Windows edit controls do.
start_test_editor() {
  e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" 200 760
  editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "the test editor starts"; e2e_finish; }
}
editor_text() { probe text LexoraTestEditor; }
text_is() { [ "$(editor_text)" = "$1" ]; }
clicks=0
fresh_editor() {   # empty, focused, and clicked at a new point so that the caret is reported
  clicks=$((clicks + 1))
  probe post LexoraTestEditor $((0x8001)) 0 0 >/dev/null
  e2e_focus "$editor_wid"
  e2e_click $((400 + clicks * 7)) 820
  e2e_wait_for 3000 text_is ""
}

# Whether a Windows program (by the pid e2e_start gave) has this program folder's HOOKS.DLL
# mapped, as in-context hooks make it; another folder's may be mapped by a hook that an
# earlier test left behind.
maps_hooks() { grep -qF "$program/HOOKS.DLL" "/proc/$1/maps" 2>/dev/null; }

# Wine's Notepad as the other program; ended by process, so no save prompt can linger.
start_editor() {
  e2e_start notepad notepad
  editor=$(e2e_xwindow "Untitled - Notepad" 15000)
  # Clear of the tray window in the top-left corner.
  xdotool windowsize --sync "$editor" 600 400 windowmove --sync "$editor" 400 300
}
focus_editor() { e2e_focus "$editor"; }
stop_editor() {
  local pid
  pid=$(probe pid Notepad) && e2e_wine taskkill /f /pid "$pid" >/dev/null 2>&1
  e2e_stop "$notepad" 5000
}

# Clicks the tray icon and then item N (from 1) of the four-item menu that opens.
choose_tray_item() {
  local point
  point=$(tray_icon_point) || return 1
  # Two clicks on the icon within the double-click time are a double click (the settings).
  sleep 0.6
  e2e_click $point
  click_menu_item "$1"
}

# Clicks item N (from 1) of the open four-item tray menu. The visible one: other menu windows
# of the class may exist hidden.
click_menu_item() {
  local menu rect left top right bottom
  menu=$(probe wait '#32768' 5000 visible) || return 1
  rect=$(probe rect "$menu") || return 1
  read -r left top right bottom <<<"$rect"
  e2e_click $((left + 30)) $((top + 3 + (bottom - top - 6) * (2 * $1 - 1) / 8))
  probe gone "$menu" 5000 >/dev/null
}

case $scenario in
startup)
  start_lexora lexora
  e2e_check "the LEXORA window exists" probe exists LEXORA
  e2e_eq "the main window is hidden" hidden "$(probe visible LEXORA)"
  e2e_eq "the inline window is hidden" hidden "$(probe visible LEXORAINLINE)"
  e2e_eq "the main window's title" Lexora "$(probe text LEXORA)"
  e2e_eq "the inline window's title" LexoraInline "$(probe text LEXORAINLINE)"
  e2e_check "the tray icon is shown" probe wait __winex11_standalone_tray 5000 visible
  e2e_eq "32790 answers 0 after start-up" 0 "$(disabled_state)"

  cp "$program/Lexora.ini" "$E2E_TMP/ini-before"
  start=$(date +%s)
  e2e_wine "$exe" >/dev/null
  e2e_eq "a second copy exits with 0" 0 "$?"
  e2e_check "a second copy ends at once" test $(($(date +%s) - start)) -lt 10
  e2e_eq "a second copy makes no window" 1 "$(lexora_windows)"

  probe command LEXORA 32789 >/dev/null
  e2e_eq "32790 answers 1 after command 32789" 1 "$(disabled_state)"
  probe command LEXORA 32789 >/dev/null
  e2e_eq "32790 answers 0 after a second 32789" 0 "$(disabled_state)"

  enabled_picture=$(tray_picture)
  e2e_check "tray menu: Disable" choose_tray_item 1
  e2e_eq "32790 answers 1 after the menu's Disable" 1 "$(disabled_state)"
  e2e_check "the tray icon changes when disabled" e2e_wait_for 3000 eval '[ "$(tray_picture)" != "$enabled_picture" ]'
  e2e_check "tray menu: Enable" choose_tray_item 1
  e2e_eq "32790 answers 0 after the menu's Enable" 0 "$(disabled_state)"
  e2e_check "the enabled icon is back" e2e_wait_for 3000 eval '[ "$(tray_picture)" = "$enabled_picture" ]'


  # Keys go to the program with the focus; Lexora polls their state.
  start_editor
  focus_editor
  # Alt+X is polled every 200 ms: held, it toggles on every tick; released, the state stays.
  xdotool keydown alt keydown x
  e2e_check "holding Alt+X disables" e2e_wait_for 3000 state_is 1
  xdotool keyup x keyup alt
  sleep 0.5
  settled=$(disabled_state)
  sleep 0.6
  e2e_eq "after Alt+X is released the state stays" "$settled" "$(disabled_state)"
  [ "$settled" = 1 ] && probe command LEXORA 32789 >/dev/null
  e2e_eq "enabled again" 0 "$(disabled_state)"

  # Alt+W asks for the settings dialog; held longer, it still opens only one.
  xdotool keydown alt keydown w
  e2e_check "Alt+W opens the settings dialog" probe wait '#32770/Lexora Settings' 5000 visible
  sleep 0.7
  xdotool keyup w keyup alt
  e2e_eq "only one settings dialog" 1 "$(probe windows | grep -c 'Lexora Settings')"
  probe press '#32770/Lexora Settings' Cancel >/dev/null
  e2e_check "the settings dialog closes" probe gone '#32770/Lexora Settings' 5000
  e2e_check "tray menu: Settings" choose_tray_item 2
  e2e_check "the menu's Settings opens the dialog" probe wait '#32770/Lexora Settings' 5000 visible
  probe press '#32770/Lexora Settings' OK >/dev/null
  probe gone '#32770/Lexora Settings' 5000 >/dev/null
  e2e_check "tray menu: About" choose_tray_item 3
  e2e_check "the menu's About opens the About box" probe wait '#32770/About Lexora...' 5000 visible
  probe press '#32770/About Lexora...' OK >/dev/null
  probe gone '#32770/About Lexora...' 5000 >/dev/null

  # The icon's callback (UM_TRAYICON 1125): a double click opens the settings dialog once.
  probe post LEXORA 1125 0 0x203 >/dev/null
  e2e_check "a double click on the icon opens the settings dialog" probe wait '#32770/Lexora Settings' 5000 visible
  probe post LEXORA 1125 0 0x203 >/dev/null
  probe post LEXORA 0x111 32778 0 >/dev/null
  sleep 0.5
  e2e_eq "a second double click or Settings opens no second dialog" 1 "$(probe windows | grep -c 'Lexora Settings')"
  probe press '#32770/Lexora Settings' Cancel >/dev/null
  probe gone '#32770/Lexora Settings' 5000 >/dev/null
  # A real double click on the icon: the menu waits out the double-click time, so the second
  # click makes the double click that opens the settings, and no menu follows.
  read -r x y <<<"$(tray_icon_point)"
  sleep 0.6
  xdotool mousemove "$x" "$y" sleep 0.2 click --repeat 2 --delay 80 1
  e2e_check "a real double click on the icon opens the settings dialog" probe wait '#32770/Lexora Settings' 5000 visible
  sleep 1
  e2e_eq "and no menu opens" 0 "$(probe windows | awk '$4 == "#32768" && $3 == "visible"' | wc -l)"
  probe press '#32770/Lexora Settings' Cancel >/dev/null
  probe gone '#32770/Lexora Settings' 5000 >/dev/null
  # A right button release opens the same menu.
  probe post LEXORA 1125 0 0x205 >/dev/null
  e2e_check "a right click on the icon opens the menu" probe wait '#32768' 5000 visible
  e2e_check "its About item" click_menu_item 3
  e2e_check "opens the About box" probe wait '#32770/About Lexora...' 5000 visible
  probe press '#32770/About Lexora...' OK >/dev/null
  probe gone '#32770/About Lexora...' 5000 >/dev/null
  e2e_eq "the state is unchanged" 0 "$(disabled_state)"
  probe post LEXORA 1125 0 0x200 >/dev/null   # a mere mouse move over the icon: nothing
  sleep 0.3
  e2e_eq "a mouse move over the icon opens nothing" no "$(probe exists '#32768')"

  # With the hooks in place and the list hidden, another program gets every key and click.
  # Disabled, the key gate hands nothing to the keystroke engine: what the shell and the hook
  # library do alone (UM_KEYFLAGS, UM_KEY, UM_MOUSEDOWN) is all that runs.
  probe command LEXORA 32789 >/dev/null
  focus_editor
  eval "$(xdotool getwindowgeometry --shell "$editor" | grep -E '^[XYWH]')"
  e2e_click $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  text='the quick brown fox jumps over 1234567890 lazy dogs'
  e2e_type "$text"
  e2e_key Return Tab space Up Down Left Right
  e2e_wait_for 3000 eval '[ "$(probe childtext Notepad Edit | tr -d "\r" | head -1)" = "$text" ]'
  typed=$(probe childtext Notepad Edit | tr -d '\r')
  e2e_eq "every typed key reaches the editor" "$text" "$(head -1 <<<"$typed")"
  e2e_eq "Return, Tab and Space reach the editor" $'\t ' "$(tail -1 <<<"$typed")"
  e2e_check "the list stays hidden" test "$(probe visible LEXORA)" = hidden
  probe command LEXORA 32789 >/dev/null

  # Enabled: a key reaches the keystroke engine through the key gate (the list opens for "z"),
  # and words without matches leave the list hidden and every key with the editor.
  e2e_key ctrl+a BackSpace
  e2e_type z
  e2e_check "a typed key reaches the engine: the list opens" probe wait LEXORA 5000 visible
  e2e_type 'zq xqz qqx 1234567890 qxz'
  e2e_key Tab
  e2e_wait_for 3000 eval '[ "$(probe childtext Notepad Edit | tr -d "\r")" = "zzq xqz qqx 1234567890 qxz	" ]'
  e2e_eq "with the list hidden nothing is withheld" "zzq xqz qqx 1234567890 qxz	" "$(probe childtext Notepad Edit | tr -d '\r')"
  e2e_eq "the list is hidden again" hidden "$(probe visible LEXORA)"
  # A click in the editor arrives as UM_MOUSEDOWN: the click handler ends the word.
  e2e_type ' z'
  probe wait LEXORA 5000 visible >/dev/null
  e2e_click $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  e2e_check "a click in another program reaches the click handler: the list closes" probe wait LEXORA 5000 hidden
  stop_editor

  end_by_close "$lexora"
  e2e_check "WM_CLOSE ends the program" ended "$lexora"
  e2e_check "no LEXORA window is left" probe gone LEXORA 5000
  e2e_check "ending without Exit saves nothing" cmp -s "$E2E_TMP/ini-before" "$program/Lexora.ini"
  ;;

settings-ini)
  # Hand-edited values: a completion key, a count, a bad number, an over-long face name.
  long_face=$(printf 'F%.0s' $(seq 70))
  {
    printf '[Settings]\r\nDoNotUseRegistry=1\r\nLexoraKey=13\r\nHowManyWords=5\r\nBackColorList=white\r\n'
    printf 'SpeakEnabled=1\r\nFontFaceList=%s\r\nEditor=wordpad\r\n[Configuration]\r\nConfigPath=0\r\n' "$long_face"
  } >"$program/Lexora.ini"
  cp "$program/Lexora.ini" "$E2E_TMP/ini-before"
  start_lexora lexora
  end_by_close "$lexora"
  e2e_check "WM_CLOSE saves nothing" cmp -s "$E2E_TMP/ini-before" "$program/Lexora.ini"

  start_lexora lexora
  end_by_exit "$lexora"
  e2e_check "Exit ends the program" ended "$lexora"
  ini=$program/Lexora.ini
  e2e_contains "LexoraKey kept (read as Lexorakey)" "$ini" $'LexoraKey=13\r'
  e2e_contains "HowManyWords kept" "$ini" $'HowManyWords=5\r'
  e2e_contains "a bad number is saved as 0" "$ini" $'BackColorList=0\r'
  e2e_contains "speech unavailable: SpeakEnabled saved as 0" "$ini" $'SpeakEnabled=0\r'
  e2e_contains "a face name is cut to 59 characters" "$ini" "FontFaceList=${long_face:0:59}"$'\r'
  e2e_contains "defaults written" "$ini" $'LayeredPct=211\r'
  e2e_contains "colour default" "$ini" $'FontColorInline=14578478\r'
  e2e_contains "text default" "$ini" $'KeyboardClass2=Mirelle\r'
  e2e_contains "Editor is read, not written" "$ini" $'Editor=wordpad\r'
  e2e_eq "every saved setting once, with its exact name" "" "$(settings_missing "$ini")"
  e2e_eq "DisableWordlistTab is not saved" 0 "$(grep -c '^DisableWordlistTab=' "$ini")"

  # The values saved are the values loaded by the next start.
  cp "$ini" "$E2E_TMP/ini-saved"
  start_lexora lexora
  end_by_exit "$lexora"
  e2e_check "a second Exit writes the same values" cmp -s "$E2E_TMP/ini-saved" "$ini"

  # The menu's Exit saves too: a value removed by hand comes back.
  grep -v '^LayeredPct=' "$ini" >"$E2E_TMP/ini-edited" && cp "$E2E_TMP/ini-edited" "$ini"
  start_lexora lexora
  e2e_check "tray menu: Exit" choose_tray_item 4
  e2e_stop "$lexora" 15000
  e2e_check "the menu's Exit ends the program" ended "$lexora"
  e2e_contains "the menu's Exit saves the settings" "$ini" $'LayeredPct=211\r'
  ;;

settings-registry)
  key='HKCU\Software\Quorvane\Lexora'
  reg_value() {   # KEY NAME: prints "TYPE DATA" or nothing
    e2e_wine reg query "$key\\$1" /v "$2" 2>/dev/null | awk -v n="$2" '$1 == n { t = $2; $1 = ""; $2 = ""; sub(/^  /, ""); print t " " $0 }'
  }
  e2e_wine reg delete "$key" /f >/dev/null 2>&1
  printf '[Settings]\r\nDoNotUseRegistry=0\r\n[Configuration]\r\nConfigPath=0\r\n' >"$program/Lexora.ini"
  cp "$program/Lexora.ini" "$E2E_TMP/ini-before"

  start_lexora lexora
  e2e_eq "first start seeds ConfigPath" "REG_SZ 0" "$(reg_value Configuration ConfigPath)"
  e2e_eq "first start seeds UseRegistry" "REG_SZ 0" "$(reg_value Settings UseRegistry)"
  e2e_eq "first start seeds 186" "REG_SZ %%008%%186%%032" "$(reg_value Settings 186)"
  e2e_eq "first start seeds 49" "REG_SZ %%008%%049%%032" "$(reg_value Settings 49)"
  e2e_eq "first start seeds DisableWordlistTab" "REG_SZ 0" "$(reg_value Settings DisableWordlistTab)"
  end_by_close "$lexora"
  e2e_eq "WM_CLOSE saves nothing" "" "$(reg_value Settings HowManyWords)"

  e2e_wine reg add "$key\\Settings" /v 186 /d mine /f >/dev/null
  e2e_wine reg add "$key\\Settings" /v LexoraKey /d 9 /f >/dev/null
  e2e_wine reg add "$key\\Settings" /v HowManyWords /d 4 /f >/dev/null
  e2e_wine reg add "$key\\Settings" /v LayeredPct /t REG_DWORD /d 100 /f >/dev/null
  e2e_wine reg add "$key\\Settings" /v KeyboardClass1 /d "$(printf 'K%.0s' $(seq 300))" /f >/dev/null
  start_lexora lexora
  end_by_exit "$lexora"
  e2e_check "Exit ends the program" ended "$lexora"
  e2e_eq "a second start seeds nothing" "REG_SZ mine" "$(reg_value Settings 186)"
  e2e_eq "LexoraKey kept (read as Lexorakey)" "REG_SZ 9" "$(reg_value Settings LexoraKey)"
  e2e_eq "HowManyWords kept" "REG_SZ 4" "$(reg_value Settings HowManyWords)"
  e2e_eq "a value of another type reads as 0" "REG_SZ 0" "$(reg_value Settings LayeredPct)"
  e2e_eq "a long text is cut to 259" "REG_SZ $(printf 'K%.0s' $(seq 259))" "$(reg_value Settings KeyboardClass1)"
  e2e_eq "defaults saved as text" "REG_SZ 14578478" "$(reg_value Settings FontColorInline)"
  e2e_eq "speech unavailable: SpeakEnabled 0" "REG_SZ 0" "$(reg_value Settings SpeakEnabled)"
  e2e_eq "FontFaceList saved" "REG_SZ Arial" "$(reg_value Settings FontFaceList)"
  e2e_eq "Editor is not saved" "" "$(reg_value Settings Editor)"
  e2e_check "registry mode leaves the INI alone" cmp -s "$E2E_TMP/ini-before" "$program/Lexora.ini"
  e2e_wine reg delete "$key" /f >/dev/null 2>&1
  ;;

provision)
  appdata=$(e2e_wine cmd /c echo %APPDATA% | tr -d '\r\n')
  config=$(winepath -u "$appdata" 2>/dev/null)/Lexora
  rm -rf "$config"
  printf '[Configuration]\r\nConfigPath=1\r\n[Settings]\r\nDoNotUseRegistry=1\r\n' >"$program/Lexora.ini"
  echo "not a word list" >"$program/AB.TXT"
  start_lexora lexora
  end_by_close "$lexora"
  e2e_check "the configuration folder was created" test -d "$config"
  copied=0
  for f in "$program"/?.TXT; do cmp -s "$f" "$config/$(basename "$f")" && copied=$((copied + 1)); done
  e2e_eq "every word list is copied" "$(ls "$program"/?.TXT | wc -l)" "$copied"
  e2e_check "the suffix list is copied" cmp -s "$program/-.TXT" "$config/-.TXT"
  e2e_check "Lexora.ini is copied" cmp -s "$program/Lexora.ini" "$config/Lexora.ini"
  e2e_check "a longer name is not a word list" test ! -e "$config/AB.TXT"

  # Lexora.ini missing, A.TXT there: only Lexora.ini comes back; nothing is overwritten.
  echo "edited by hand" >>"$config/A.TXT"
  cp "$config/A.TXT" "$E2E_TMP/A-edited"
  rm "$config/Lexora.ini" "$config/B.TXT"
  start_lexora lexora
  end_by_close "$lexora"
  e2e_check "Lexora.ini is copied again" cmp -s "$program/Lexora.ini" "$config/Lexora.ini"
  e2e_check "an existing word list is never overwritten" cmp -s "$E2E_TMP/A-edited" "$config/A.TXT"
  e2e_check "with A.TXT present no word list is copied" test ! -e "$config/B.TXT"

  # Lexora.ini there: nothing is copied, and settings go to the configuration folder's copy.
  rm "$config/C.TXT"
  printf 'HowManyWords=6\r\n' >>"$config/Lexora.ini"
  cp "$config/Lexora.ini" "$E2E_TMP/config-ini"
  start_lexora lexora
  end_by_close "$lexora"
  e2e_check "an existing Lexora.ini is never overwritten" cmp -s "$E2E_TMP/config-ini" "$config/Lexora.ini"
  e2e_check "no provisioning while Lexora.ini exists" test ! -e "$config/C.TXT"
  start_lexora lexora
  end_by_exit "$lexora"
  e2e_contains "settings are saved in the configuration folder" "$config/Lexora.ini" $'HowManyWords=6\r'
  e2e_eq "the program folder's Lexora.ini is left alone" 0 "$(grep -c '^HowManyWords=' "$program/Lexora.ini")"
  rm -rf "$config"
  ;;

config-folder)
  appdata=$(e2e_wine cmd /c echo %APPDATA% | tr -d '\r\n')
  config=$(winepath -u "$appdata" 2>/dev/null)/Lexora
  rm -rf "$config"
  printf '[Configuration]\r\nConfigPath=1\r\n[Settings]\r\nDoNotUseRegistry=1\r\n' >"$program/Lexora.ini"
  # A file where the configuration folder should be: said once, and the program folder serves.
  echo "not a folder" >"$config"
  e2e_start lexora "$exe"
  expect_box "a file in the folder's place" Lexora "Cannot use the configuration folder\n$appdata\\Lexora\\\nIt cannot be created or written. Lexora keeps its settings and word lists in its program folder." warning
  e2e_check "the program runs" e2e_wait_for 20000 state_is 0
  e2e_eq "no second message" no "$(probe exists '#32770')"
  end_by_exit "$lexora"
  e2e_contains "Exit saves in the program folder" "$program/Lexora.ini" $'HowManyWords=7\r'
  e2e_eq "the file is left as it was" "not a folder" "$(cat "$config")"
  rm -f "$config"

  # A user name outside the ANSI code page: the configuration folder is used all the same.
  shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
  saved=$(e2e_wine reg query "$shell_folders" /v AppData 2>/dev/null | awk '$1 == "AppData" { $1 = ""; $2 = ""; sub(/^  /, ""); print }')
  user_data=$WINEPREFIX/drive_c/users/Дмитрий/AppData/Roaming
  mkdir -p "$user_data"
  e2e_wine reg add "$shell_folders" /v AppData /t REG_EXPAND_SZ /d 'C:\users\Дмитрий\AppData\Roaming' /f >/dev/null
  printf '[Configuration]\r\nConfigPath=1\r\n[Settings]\r\nDoNotUseRegistry=1\r\n' >"$program/Lexora.ini"
  start_lexora lexora
  e2e_eq "no message" no "$(probe exists '#32770')"
  e2e_check "the folder is provisioned" test -f "$user_data/Lexora/Lexora.ini" -a -f "$user_data/Lexora/A.TXT"
  end_by_exit "$lexora"
  e2e_contains "Exit saves there" "$user_data/Lexora/Lexora.ini" $'HowManyWords=7\r'
  if [ -n "$saved" ]; then
    e2e_wine reg add "$shell_folders" /v AppData /t REG_EXPAND_SZ /d "$saved" /f >/dev/null
  else
    e2e_wine reg delete "$shell_folders" /v AppData /f >/dev/null
  fi
  rm -rf "$WINEPREFIX/drive_c/users/Дмитрий"
  ;;

deep-folder)
  # A program folder so deep that "MARVANT.DLL" and "HOOKS.DLL" after it pass 259 characters,
  # and one whose program path passes 260 itself: the short form of the folder serves.
  for depth in 255 300; do
    deep=$E2E_TMP
    while [ $(( ${#deep} + 3 + 1 )) -lt $((depth - 30)) ]; do deep=$deep/folder-of-lexora-$((${#deep} % 10)); done
    # As Windows sees it: "Z:" + the path + "\", and the last folder is "Lexora".
    tail=$((depth - 3 - ${#deep} - 1 - 7))
    deep=$deep/$(printf 'd%.0s' $(seq $tail))
    rm -rf "$deep" && mkdir -p "$deep" && cp -r "$program" "$deep/"
    deep=$deep/Lexora
    e2e_eq "$depth: the folder's length as Windows sees it" "$depth" $(( ${#deep} + 3 ))
    e2e_start lexora "$deep/Lexora.exe"
    e2e_check "$depth: Lexora starts" e2e_wait_for 20000 eval '[ -n "$(disabled_state)" ]'
    e2e_eq "$depth: without a message" no "$(probe exists '#32770')"
    end_by_exit "$lexora"
    e2e_check "$depth: Exit ends it" ended "$lexora"
    e2e_contains "$depth: and saves in that folder" "$deep/Lexora.ini" $'HowManyWords=7\r'
  done
  ;;

no-marvant)
  rm "$program/MARVANT.DLL"
  cp "$program/Lexora.ini" "$E2E_TMP/ini-before"
  e2e_start lexora "$exe"
  expect_box "missing MARVANT.DLL" Lexora 'Error opening MARVANT.DLL!  Cannot continue...\nCheck Installation and retry!' warning
  expect_box "then" Lexora 'Error Creating dictionary files or ini Settings. ' error
  e2e_check "the program still runs" probe wait LEXORA 20000
  e2e_check "and answers 32790 with 0" e2e_wait_for 10000 state_is 0
  end_by_exit "$lexora"
  e2e_check "Exit ends it" ended "$lexora"
  e2e_check "without a configuration file nothing is written" cmp -s "$E2E_TMP/ini-before" "$program/Lexora.ini"
  ;;

no-marvant-registry)
  # Registry mode, and the settings cannot be read: Exit must not write the defaults over
  # what the user stored.
  key='HKCU\Software\Quorvane\Lexora'
  e2e_wine reg delete "$key" /f >/dev/null 2>&1
  e2e_wine reg add "$key\\Settings" /v HowManyWords /d 4 /f >/dev/null
  e2e_wine reg add "$key\\Settings" /v FontFaceList /d Verdana /f >/dev/null
  e2e_wine reg export "$key" "$(e2e_winpath "$E2E_TMP/before.reg")" >/dev/null 2>&1
  printf '[Settings]\r\nDoNotUseRegistry=0\r\n[Configuration]\r\nConfigPath=0\r\n' >"$program/Lexora.ini"
  rm "$program/MARVANT.DLL"
  e2e_start lexora "$exe"
  expect_box "missing MARVANT.DLL" Lexora 'Error opening MARVANT.DLL!  Cannot continue...\nCheck Installation and retry!' warning
  expect_box "then" Lexora 'Error Creating dictionary files or ini Settings. ' error
  e2e_check "the program runs" e2e_wait_for 20000 state_is 0
  end_by_exit "$lexora"
  e2e_check "Exit ends it" ended "$lexora"
  e2e_wine reg export "$key" "$(e2e_winpath "$E2E_TMP/after.reg")" >/dev/null 2>&1
  e2e_check "the stored settings are left as they were" cmp -s "$E2E_TMP/before.reg" "$E2E_TMP/after.reg"
  e2e_check "HowManyWords still 4" eval "e2e_wine reg query '$key\\Settings' /v HowManyWords | grep -q 'REG_SZ *4'"
  e2e_wine reg delete "$key" /f >/dev/null 2>&1
  ;;

no-hooks)
  # A HOOKS.DLL in the current folder must not stand in for the missing one of the program folder.
  mkdir -p "$E2E_TMP/cwd"
  mv "$program/HOOKS.DLL" "$E2E_TMP/cwd/HOOKS.DLL"
  (cd "$E2E_TMP/cwd" && "$E2E_ROOT/tools/wine-run.sh" "$exe" >/dev/null 2>&1) &
  lexora=$!
  E2E_PIDS+=("$lexora")
  expect_box "missing HOOKS.DLL" Lexora 'Cannot Access Support Library HOOKS.DLL!' error
  e2e_stop "$lexora" 15000
  e2e_check "the program ends" ended "$lexora"
  e2e_eq "and leaves no window" no "$(probe exists LEXORA)"

  # A library without the callbacks: the next message.
  cp "$program/MARVANT.DLL" "$program/HOOKS.DLL"
  e2e_start lexora "$exe"
  expect_box "HOOKS.DLL without WinEventProc" Lexora 'Cannot Access Support Library Function in HOOKS.DLL!' error
  e2e_stop "$lexora" 15000
  e2e_check "the program ends" ended "$lexora"

  # Without one of the install functions: their messages have the caption "1".
  for missing in mouse keyboard; do
    cp "$E2E_TESTBIN/hooks_no_$missing.dll" "$program/HOOKS.DLL"
    e2e_start lexora "$exe"
    case $missing in
    mouse) text='Cannot Access Support Library Function in SetMouseProc in HOOKS.DLL!' ;;
    keyboard) text='Cannot Access Support Library Function SetKeyboardProc in HOOKS.DLL!' ;;
    esac
    expect_box "HOOKS.DLL without the $missing functions" 1 "$text" error
    e2e_stop "$lexora" 15000
    e2e_check "the program ends" ended "$lexora"
    e2e_eq "and leaves no window" no "$(probe exists LEXORA)"
  done
  # What was registered before the message went with the program: a program started later
  # takes no HOOKS.DLL in.
  start_test_editor
  fresh_editor
  e2e_type 'hel '
  e2e_wait_for 5000 text_is 'hel '
  sleep 1
  e2e_check "no hook is left behind" eval '! maps_hooks $editor_pid'
  ;;

old-windows)
  # Reported as Windows NT 4.0, the program says so and ends, before anything else.
  old=LexoraOnOldWindows.exe
  cp "$exe" "$program/$old"
  defaults="HKCU\\Software\\Wine\\AppDefaults\\$old"
  e2e_wine reg add "$defaults" /v Version /d nt40 /f >/dev/null
  cp "$program/Lexora.ini" "$E2E_TMP/ini-before"
  e2e_wine "$program/$old" >/dev/null &
  old_pid=$!
  expect_box "Windows NT 4.0" Lexora 'Cannot Start Program. Windows 2000 or Higher is Required' error
  e2e_check "the program ends" e2e_wait_for 10000 eval '! e2e_running $old_pid'
  wait "$old_pid"
  e2e_eq "with exit code 0" 0 "$?"
  e2e_eq "and leaves no window" no "$(probe exists LEXORA)"
  e2e_eq "and no message" no "$(probe exists '#32770')"
  e2e_check "nothing is written" cmp -s "$E2E_TMP/ini-before" "$program/Lexora.ini"
  e2e_wine reg delete "$defaults" /f >/dev/null
  ;;

shutdown)
  # What the end of the program undoes: the speech program closed, the icon removed, and
  # the hooks gone, so no other program takes HOOKS.DLL in any more.
  e2e_start talvero "$program/TALVERO.exe" /test "$(e2e_winpath "$E2E_TMP/spoken.txt")"
  e2e_check "the speech program runs" probe wait TALVERO 10000
  start_lexora lexora
  e2e_check "the icon is shown" probe wait __winex11_standalone_tray 5000 visible
  start_test_editor
  fresh_editor
  e2e_type 'hel '
  e2e_check "the editor takes HOOKS.DLL in while Lexora runs" e2e_wait_for 5000 maps_hooks "$editor_pid"
  probe close LexoraTestEditor >/dev/null
  e2e_stop "$editor_pid"
  end_by_exit "$lexora"
  e2e_check "Exit ends the program" ended "$lexora"
  e2e_check "and closes the speech program" e2e_wait_for 5000 eval '! e2e_running $talvero'
  e2e_check "the icon is removed" probe wait __winex11_standalone_tray 5000 hidden
  start_test_editor
  fresh_editor
  e2e_type 'hel '
  e2e_wait_for 5000 text_is 'hel '
  sleep 1
  e2e_check "a program started after it takes no HOOKS.DLL in" eval '! maps_hooks $editor_pid'
  ;;

no-ini)
  # Without Lexora.ini in the program folder: INI mode, and Exit creates the file there.
  rm "$program/Lexora.ini"
  start_lexora lexora
  e2e_eq "the program runs" 0 "$(disabled_state)"
  end_by_exit "$lexora"
  e2e_check "Exit ends it" ended "$lexora"
  e2e_check "Exit writes Lexora.ini in the program folder" test -f "$program/Lexora.ini"
  e2e_contains "in section Settings" "$program/Lexora.ini" $'[Settings]\r'
  e2e_contains "with the defaults" "$program/Lexora.ini" $'HowManyWords=7\r'
  e2e_contains "the next words with the number keys" "$program/Lexora.ini" $'PredictNextWord=2\r'
  e2e_eq "and nothing else in it" 41 "$(grep -c '=' "$program/Lexora.ini")"
  ;;

numbers-*)
  # One number setting at a time hand-edited to 0, -1, the largest integer or letters (the
  # scenario names which), the others at their defaults: the value is kept as stored, yet
  # Lexora starts, completes "hel" and saves through Exit a file that holds every setting.
  # A third argument limits the rows to the settings it names.
  case $scenario in
  numbers-zero) value=0 stored=0 ;;
  numbers-minus-one) value=-1 stored=-1 ;;
  numbers-largest) value=2147483647 stored=2147483647 ;;
  numbers-letters) value=abc stored=0 ;;
  *) echo "unknown scenario $scenario"; exit 2 ;;
  esac
  cp "$program/Lexora.ini" "$E2E_TMP/ini-shipped"
  hello_first
  start_test_editor
  for name in ${3:-$number_settings}; do
    what="$name=$value"
    # What "hel" and Space give: no completion key leaves the text as typed.
    case $name/$stored in
    LexoraKey/*) more="zork " expected="hel zork " ;;
    InsertSpaceAtEnd/0) more="" expected="hello" ;;
    *) more="" expected="hello " ;;
    esac
    # The hand-edited value in place of any the shipped file has (it sets MinAutoLearnLength).
    sed -e "/^$name=/d" -e "s/^\[Settings\]\r\$/[Settings]\r\n$name=$value\r/" "$E2E_TMP/ini-shipped" >"$program/Lexora.ini"
    start_lexora lexora
    e2e_eq "$what: Lexora starts" 0 "$(disabled_state)" || { e2e_stop "$lexora" 1000; continue; }
    fresh_editor
    e2e_type hel
    e2e_wait_for 5000 probe wait LEXORA 100 visible
    e2e_key space
    [ -n "$more" ] && e2e_type "$more"
    e2e_wait_for 5000 text_is "$expected"
    e2e_eq "$what: typing hel and Space" "$expected" "$(editor_text)"
    e2e_check "$what: Lexora still runs" e2e_running "$lexora"
    end_by_exit "$lexora"
    e2e_check "$what: Exit ends Lexora" ended "$lexora"
    ini=$program/Lexora.ini
    e2e_eq "$what: the saved file holds every setting once" "" "$(settings_missing "$ini")"
    # Without the speech program answering, start-up turns speech off, whatever was stored.
    kept=$stored
    [ $name = SpeakEnabled ] && [ "$(ini_value "$ini" $name)" = 0 ] && kept=0
    e2e_eq "$what: kept as stored" "$kept" "$(ini_value "$ini" "$name")"
  done
  ;;

single-copy)
  # Two copies started together: one runs, the other ends with 0 and leaves nothing.
  for try in 1 2 3; do
    e2e_start first "$exe"
    e2e_start second "$exe"
    e2e_check "try $try: one copy runs" e2e_wait_for 20000 eval '[ "$(lexora_windows)" = 1 ] && [ -n "$(disabled_state)" ]'
    e2e_check "try $try: the other ends" e2e_wait_for 10000 eval '! e2e_running $first || ! e2e_running $second'
    sleep 1
    e2e_eq "try $try: still one LEXORA window" 1 "$(lexora_windows)"
    end_by_close "$first"
    e2e_stop "$second" 15000
    e2e_check "try $try: both ended" eval '! e2e_running $first && ! e2e_running $second'
  done
  # A copy started while the first still starts up (its message box is open) ends at once,
  # with no box of its own.
  rm "$program/MARVANT.DLL"
  e2e_start first "$exe"
  box=$(probe msgbox 20000)
  e2e_check "the first copy shows its message" test -n "$box"
  start=$(date +%s)
  e2e_wine "$exe" >/dev/null
  e2e_eq "a second copy meanwhile exits with 0" 0 "$?"
  e2e_check "at once" test $(($(date +%s) - start)) -lt 10
  e2e_eq "with no message box of its own" 1 "$(probe windows | awk '$4 == "#32770" && $3 == "visible"' | wc -l)"
  probe press "$(sed -n 's/^hwnd=//p' <<<"$box")" OK >/dev/null
  expect_box "then" Lexora 'Error Creating dictionary files or ini Settings. ' error
  e2e_check "the first copy runs" e2e_wait_for 20000 eval '[ -n "$(disabled_state)" ]'
  e2e_eq "alone" 1 "$(lexora_windows)"
  end_by_close "$first"
  ;;

impostor)
  # Another program's window of the class "LEXORA", topmost and made first, answering the
  # key-flags message as a shown list would: it must not keep Lexora from starting, and no
  # key, click or caret may reach it.
  impostor_log=$E2E_TMP/impostor.log
  e2e_start impostor "$E2E_TESTBIN/hookhost.exe" "$(e2e_winpath "$impostor_log")" 0xC001 show nohooks
  e2e_check "the impostor window is up" e2e_wait_for 10000 grep -qx 'ready nohooks' "$impostor_log"
  hello_first
  start_test_editor
  e2e_start lexora "$exe"
  main='LEXORA/Lexora'
  e2e_check "Lexora starts beside it" e2e_wait_for 20000 eval '[ -n "$(probe command "$main" 32790)" ]'
  # A second one made after Lexora's windows, so it lies above them.
  late_log=$E2E_TMP/impostor-late.log
  e2e_start late "$E2E_TESTBIN/hookhost.exe" "$(e2e_winpath "$late_log")" 0xC001 show nohooks
  e2e_check "a later impostor is up" e2e_wait_for 10000 grep -qx 'ready nohooks' "$late_log"
  e2e_eq "three LEXORA windows" 3 "$(lexora_windows)"
  # Disabled, Lexora passes every key: what the editor gets is what the hooks let through.
  probe command "$main" 32789 >/dev/null
  fresh_editor
  e2e_type 'secret password 123 '
  e2e_wait_for 5000 text_is 'secret password 123 '
  e2e_eq "every key reaches the editor" 'secret password 123 ' "$(editor_text)"
  probe command "$main" 32789 >/dev/null
  fresh_editor
  e2e_type hel
  e2e_check "Lexora's own list shows" probe wait "$main" 5000 visible
  e2e_key space
  e2e_wait_for 5000 text_is 'hello '
  e2e_eq "and completes" 'hello ' "$(editor_text)"
  for log in "$impostor_log" "$late_log"; do
    e2e_eq "$(basename "$log" .log) got no key, click or caret" "" \
      "$(grep -E '^(key|keyflags|mouse|caret|scrollbar|movesize) ' "$log" | head -3)"
  done
  probe post "$main" 0x111 107 0 >/dev/null
  e2e_stop "$lexora" 15000
  e2e_check "Exit ends Lexora" ended "$lexora"
  e2e_check "the impostors are left alone" eval 'e2e_running $impostor && e2e_running $late'
  ;;

*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
e2e_finish
