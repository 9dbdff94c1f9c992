#!/usr/bin/env bash
# The settings dialog under Wine with the real Lexora.exe.
#   settings_e2e.sh SCENARIO BUILD_DIR
# frame:      opening (command 32778, Alt+W; the tray icon's double click as its message), only
#             once at a time, the layout,
#             the enabled state and the tray icon around the dialog, Help.
# pages:      every page's controls driven by messages; nothing live changes before Apply,
#             the list and inline windows change after it and stay so after Cancel; what
#             Apply gave is what Exit saves.
# three-tabs: DisableWordlistTab leaves three tabs in a dialog of the same size.
set -uo pipefail
scenario=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/lib/harness.sh"
e2e_init "settings-$scenario" "$2"

program=$E2E_TMP/Lexora
cp -r "$E2E_PRODUCT" "$program"
ini=$program/Lexora.ini
# Options this test relies on, written out rather than taken as defaults.
set_options() {   # NAME=VALUE ...
  local line
  for line in "$@"; do printf '%s\r\n' "$line"; done >"$E2E_TMP/options"
  sed -i "/^\[Settings\]/r $E2E_TMP/options" "$ini"
}
ini_value() { sed -n "s/^$1=//p" "$ini" | tr -d '\r'; }

probe() { e2e_probe "$@"; }
DIALOG='#32770/Lexora Settings'
disabled_state() { probe command LEXORA 32790; }
state_is() { [ "$(disabled_state)" = "$1" ]; }
dialogs() { probe windows | grep -c ' Lexora Settings$'; }
started() {
  probe exists __winex11_standalone_tray >/dev/null && [ "$(probe windows | grep -c ' LEXORA ')" = 1 ] &&
    probe command LEXORA 32790 >/dev/null
}
start_lexora() {
  e2e_start lexora "$program/Lexora.exe"
  e2e_check "Lexora starts" e2e_wait_for 30000 started
}
stop_lexora() {   # by WM_CLOSE, which saves nothing, or "exit", which saves
  if [ "${1:-}" = exit ]; then probe post LEXORA 0x111 107 0 >/dev/null; else probe close LEXORA >/dev/null; fi
  e2e_stop "$lexora" 15000
}

# --- The dialog and its controls -----------------------------------------------------
open_by_command() { probe post LEXORA 0x111 32778 0 >/dev/null; dialog_opened; }
dialog_opened() { dlg=$(probe wait "$DIALOG" 5000 visible) && tab=$(probe control "$dlg" 1234); }
control() { probe control "$dlg" "$1"; }
checked() { probe send "$(control "$1")" 0xF0 0 0; }           # BM_GETCHECK
click() { probe send "$(control "$1")" 0xF5 0 0 >/dev/null; }  # BM_CLICK: the page hears BN_CLICKED
enabled() { [ "$(probe state "$(control "$1")" | cut -d' ' -f1)" = enabled ]; }
greyed() { [ "$(probe state "$(control "$1")" | cut -d' ' -f1)" = disabled ]; }
shown() { [ "$(probe state "$(control "$1")" | cut -d' ' -f2)" = visible ]; }
trackbar() { probe send "$(control "$1")" 0x400 0 0; }          # TBM_GETPOS
# A key on a trackbar: it moves and tells its page (WM_HSCROLL), as when the user presses it.
trackbar_key() { probe send "$(control "$1")" 0x100 "$2" 0 >/dev/null; }
VK_HOME=0x24
VK_END=0x23
tab_count() { probe send "$tab" 0x1304 0 0; }                  # TCM_GETITEMCOUNT
# A click on tab N (from 0) of the tab control, by its messages: the tabs' middles at the
# dialog's Tahoma 8. A page's first control tells it is shown.
TAB_X=(35 93 161 233)
PAGE_CONTROL=(1027 1008 1048)
show_tab() {
  local at=$(((10 << 16) | ${TAB_X[$1]}))
  probe send "$tab" 0x201 1 "$at" >/dev/null && probe send "$tab" 0x202 0 "$at" >/dev/null
  [ "$1" -ge 3 ] || e2e_wait_for 3000 control "${PAGE_CONTROL[$1]}"
}
close_dialog() {   # BUTTON: OK or Cancel
  probe press "$dlg" "$1" >/dev/null
  probe gone "$DIALOG" 5000 >/dev/null
}

# The screen's pixels: one point as "r,g,b", and a rectangle's checksum.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'; }
centre_pixel() {
  local l t r b
  read -r l t r b <<<"$(probe rect "$1")"
  pixel $(((l + r) / 2)) $(((t + b) / 2))
}

# The notification-area icon in Wine's stand-alone tray window (first icon, bottom left).
tray_point() {
  local l t r b
  read -r l t r b <<<"$(probe rect __winex11_standalone_tray)" || return 1
  echo "$((l + 13)) $((b - 13))"
}
tray_picture() {
  local x y
  read -r x y <<<"$(tray_point)"
  import -window root -crop "16x16+$((x - 8))+$((y - 8))" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# The test editor, a program of our own to type into (it reports its caret).
start_editor() {
  e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" 200 700
  editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "test editor starts"; e2e_finish; }
}
stop_editor() { probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"; }

case $scenario in
frame)
  set_options HorizontalList=1
  start_lexora
  start_editor
  enabled_icon=$(tray_picture)

  # --- Command 32778: the dialog, its layout, the state while it is open
  e2e_check "command 32778 opens the settings dialog" open_by_command
  e2e_eq "its title" "Lexora Settings" "$(probe text "$dlg")"
  e2e_eq "four tabs" 4 "$(tab_count)"
  e2e_check "the Keyboard page is shown first" control 1027
  e2e_eq "the dialog is topmost" topmost "$(probe state "$dlg" | cut -d' ' -f3)"
  e2e_eq "typing is disabled while it is open" 1 "$(disabled_state)"
  e2e_eq "the tray icon does not change" "$enabled_icon" "$(tray_picture)"
  read -r tl tt tr tb <<<"$(probe rect "$tab")"
  read -r ol ot or ob <<<"$(probe rect "$(control 1)")"
  read -r cl ct cr cb <<<"$(probe rect "$(control 2)")"
  read -r al at ar ab <<<"$(probe rect "$(control 1065)")"
  read -r hl ht hr hb <<<"$(probe rect "$(control 1044)")"
  read -r dl dt dr db <<<"$(probe rect "$dlg")"
  gap=$((al - cr))
  e2e_check "buttons in one row below the tab control" [ "$ot" = "$ct" ] && [ "$ct" = "$at" ] && [ "$at" = "$ht" ] && [ "$ot" -gt "$tb" ]
  e2e_check "Help at the tab control's left, Apply at its right" [ "$hl" = "$tl" ] && [ "$ar" = "$tr" ]
  e2e_check "OK, Cancel and Apply one margin apart" [ "$gap" -gt 0 ] && [ $((cl - or)) = "$gap" ]
  e2e_check "the tab control two margins in from the dialog's left" [ $((tl - dl)) -gt "$gap" ]
  e2e_check "the dialog holds the buttons" [ "$db" -gt "$ob" ] && [ "$dr" -gt "$ar" ]
  e2e_check "the tab control taller than wide, as the pages are (284 x 345 dialog units)" [ $((tb - tt)) -gt $((tr - tl)) ]

  # --- Only once: Settings again, the icon's double click, Alt+W
  probe post LEXORA 0x111 32778 0 >/dev/null
  probe post LEXORA 1125 0 0x203 >/dev/null   # the icon's double click (WM_LBUTTONDBLCLK)
  e2e_focus "$editor_wid"
  xdotool keydown alt keydown w
  sleep 1
  xdotool keyup w keyup alt
  sleep 0.5
  e2e_eq "Settings, a double click and Alt+W open no second dialog" 1 "$(dialogs)"

  # --- Enable/Disable while it is open; Cancel restores the state and the icon shows it
  probe post LEXORA 0x111 32789 0 >/dev/null   # what Alt+X's poll posts
  e2e_wait_for 3000 state_is 0
  probe post LEXORA 0x111 32789 0 >/dev/null
  e2e_wait_for 3000 state_is 1
  disabled_icon=$(tray_picture)
  e2e_check "toggled twice while open: the icon shows disabled" [ "$disabled_icon" != "$enabled_icon" ]
  close_dialog Cancel
  e2e_eq "Cancel: the state it had before" 0 "$(disabled_state)"
  e2e_check "and the tray icon shows it" e2e_wait_for 3000 eval '[ "$(tray_picture)" = "$enabled_icon" ]'

  # --- Alt+W, while another program has the keyboard
  e2e_focus "$editor_wid"
  xdotool keydown alt keydown w
  e2e_check "Alt+W opens the dialog" dialog_opened
  sleep 0.6
  xdotool keyup w keyup alt
  e2e_eq "held, it still opens one" 1 "$(dialogs)"
  close_dialog OK
  e2e_eq "OK: enabled again" 0 "$(disabled_state)"

  # --- Disabled before: still disabled after OK
  probe post LEXORA 0x111 32789 0 >/dev/null
  e2e_wait_for 3000 state_is 1
  open_by_command
  close_dialog OK
  e2e_eq "disabled before the dialog: still disabled after OK" 1 "$(disabled_state)"
  e2e_eq "and the icon shows disabled" "$disabled_icon" "$(tray_picture)"
  probe post LEXORA 0x111 32789 0 >/dev/null
  e2e_wait_for 3000 state_is 0

  # --- Help: the page's file from the program folder's help folder, through the shell.
  # .html is opened by a recorder for the length of the test.
  opened=$E2E_TMP/help-opened.txt
  opened_file() { tr -d '\r"' <"$opened" | tail -1; }
  had_html=0
  e2e_wine reg query 'HKCR\.html' >/dev/null 2>&1 && had_html=1
  if [ "$had_html" = 0 ]; then
    # A batch file records the working folder and the file it is given (the command stays
    # short: Wine's shell cuts long ones).
    recorder=$E2E_TMP/record.bat
    printf '@cd> %s.tmp\r\n@echo %%1>> %s.tmp\r\n@move %s.tmp %s >NUL\r\n' "$(e2e_winpath "$opened")" \
      "$(e2e_winpath "$opened")" "$(e2e_winpath "$opened")" "$(e2e_winpath "$opened")" >"$recorder"
    e2e_wine reg add 'HKCR\.html' /ve /d LexoraHelpTest /f >/dev/null
    e2e_wine reg add 'HKCR\LexoraHelpTest\shell\open\command' /ve \
      /d "C:\\windows\\system32\\cmd.exe /c $(e2e_winpath "$recorder") %1" /f >/dev/null
    open_by_command
    show_tab 1
    probe press "$dlg" Help >/dev/null
    e2e_check "Help on the Speech tab opens a file" e2e_wait_for 10000 test -s "$opened"
    # The recorder writes the working folder, then the file it was given.
    e2e_eq "LXSpeechSettings.html in the program folder's help folder" \
      "$(e2e_winpath "$program/help" | tr 'a-z' 'A-Z') LXSPEECHSETTINGS.HTML" "$(tr -d '\r"' <"$opened" | paste -sd' ' | tr 'a-z' 'A-Z')"
    e2e_check "the file is there" test -s "$program/help/LXSpeechSettings.html"
    e2e_eq "the dialog leaves the topmost band" normal "$(probe state "$dlg" | cut -d' ' -f3)"
    e2e_eq "and stays open" 1 "$(dialogs)"
    rm -f "$opened"
    show_tab 2
    probe press "$dlg" Help >/dev/null
    e2e_wait_for 10000 test -s "$opened"
    e2e_eq "Help on the Appearance tab" LXappearanceSettings.html "$(opened_file)"
    rm -f "$opened"
    show_tab 0
    probe press "$dlg" Help >/dev/null
    e2e_wait_for 10000 test -s "$opened"
    e2e_eq "Help on the Keyboard tab" LXKeyboardSettings.html "$(opened_file)"
    close_dialog Cancel
    e2e_wine reg delete 'HKCR\.html' /f >/dev/null
    e2e_wine reg delete 'HKCR\LexoraHelpTest' /f >/dev/null
  else
    e2e_fail "this prefix has its own .html program: Help cannot be watched"
  fi
  for file in LXKeyboardSettings LXSpeechSettings LXappearanceSettings LXWordlistsSettings; do
    e2e_check "$file.html installed in the help folder" test -s "$program/help/$file.html"
  done
  stop_lexora
  ;;

three-tabs)
  start_lexora
  open_by_command
  read -r l t r b <<<"$(probe rect "$dlg")"
  four="$((r - l))x$((b - t))"
  close_dialog Cancel
  stop_lexora
  set_options DisableWordlistTab=1
  start_lexora
  e2e_check "the dialog opens" open_by_command
  e2e_eq "DisableWordlistTab: three tabs" 3 "$(tab_count)"
  read -r l t r b <<<"$(probe rect "$dlg")"
  e2e_eq "the dialog as large as with four" "$four" "$((r - l))x$((b - t))"
  show_tab 2
  e2e_check "the Appearance page is the third" control 1048
  close_dialog Cancel
  stop_lexora
  ;;

pages)
  # A completion key no radio button stands for, a delay between slider steps, the list
  # vertical, so that its height shows its font size, and a face this desktop has (Wine's font
  # dialog starts afresh at its first face and size for one it does not know).
  set_options "FontFaceList=DejaVu Sans" LexoraKey=65 SpeakWordDelay=2550 HorizontalList=0 HowManyWords=7 FontSizeList=12 \
    EnableTransperancy=1 LayeredPct=211 ShowBorderInline=0 UseSameFont=0 ShowInline=1 BackColorList=16777215
  start_lexora
  start_editor
  list_shown() { [ "$(probe visible LEXORA)" = visible ]; }
  clicks=0
  # The list for "hel" in an empty editor: its size, a background pixel (right of the last
  # entry's text), its opacity as Wine gives it to X; and the inline window's corner pixel.
  look_at_list() {
    clicks=$((clicks + 1))
    probe post LexoraTestEditor $((0x8001)) 0 0 >/dev/null
    e2e_focus "$editor_wid"
    e2e_click $((400 + clicks * 7)) 760
    e2e_wait_for 3000 eval '[ "$(probe text LexoraTestEditor)" = "" ]'
    e2e_type "hel"
    e2e_wait_for 5000 list_shown || return 1
    sleep 0.3
    local l t r b il it ir ib wid
    read -r l t r b <<<"$(probe rect LEXORA)"
    read -r il it ir ib <<<"$(probe rect LEXORAINLINE)"
    wid=$(xdotool search --onlyvisible --name '^Lexora$' | head -1)
    list_size="$((r - l))x$((b - t))"
    list_back=$(pixel $((r - 12)) $((b - 12)))
    list_opacity=$(xprop -id "$wid" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed 's/.*= //')
    inline_corner=$(pixel "$il" "$it")
    list_box=$(probe control LEXORA 500)
    e2e_key Escape
  }
  e2e_check "the list shows before the dialog" look_at_list
  size0=$list_size back0=$list_back opacity0=$list_opacity corner0=$inline_corner box0=$list_box
  e2e_eq "the list's background is white" "255,255,255" "$back0"
  # Wine hands a layered window's alpha to X as alpha x 0x01010101: 211 is 0xD3D3D3D3.
  e2e_eq "its transparency is alpha 211" 3553874899 "$opacity0"

  # Every page's edits: the Keyboard page ...
  edit_pages() {
    show_tab 0
    click 1032          # Tab completes
    click 1020          # number keys
    click 1023          # no space after a completed word
    click 1007          # no Backspace undo
    click 1015          # no Escape undo
    click 138           # a single click completes
    click 1200          # no next words (the number keys made them on)
    show_tab 1
    trackbar_key 1040 $VK_END
    show_tab 2
    trackbar_key 1041 $VK_HOME   # the list almost transparent
    click 1071          # inline border
    click 1013          # the inline window at its font's size, not the document's
    # The list's background through the colour dialog: red.
    probe post "$(control 1059)" 0xF5 0 0 >/dev/null
    local colours
    colours=$(probe wait '#32770/Color' 5000 visible) || return 1
    probe settext "$(probe control "$colours" 706)" 255 && probe settext "$(probe control "$colours" 707)" 0 &&
      probe settext "$(probe control "$colours" 708)" 0
    probe press "$colours" OK >/dev/null
    probe gone '#32770/Color' 5000 >/dev/null
    # The list's font through the font dialog: 20 points (the eleventh size, after 6 to 12
    # and 14, 16, 18).
    probe post "$(control 1048)" 0xF5 0 0 >/dev/null
    local fonts sizes
    fonts=$(probe wait '#32770/Font' 5000 visible) || return 1
    sizes=$(probe control "$fonts" 1138)
    styles=$(probe control "$fonts" 1137)
    font_opened_at="$(probe text "$sizes") $(probe text "$styles")"
    probe send "$sizes" 0x14E 10 0 >/dev/null                              # CB_SETCURSEL
    probe send "$fonts" 0x111 $(((1 << 16) | 1138)) "$sizes" >/dev/null      # CBN_SELCHANGE
    font_size_chosen=$(probe text "$sizes")
    probe send "$styles" 0x14E 1 0 >/dev/null                              # Italic
    probe send "$fonts" 0x111 $(((1 << 16) | 1137)) "$styles" >/dev/null
    probe press "$fonts" OK >/dev/null
    probe gone '#32770/Font' 5000 >/dev/null
  }

  # --- First round: every page checked and edited, then Cancel
  e2e_check "the dialog opens" open_by_command
  e2e_eq "LexoraKey 65 shows Enter" "1 0 0" "$(checked 1027) $(checked 1032) $(checked 1038)"
  e2e_eq "the other Keyboard boxes from the options" "1 1 1 0 0" \
    "$(checked 1023) $(checked 1007) $(checked 1015) $(checked 1020) $(checked 138)"
  e2e_eq "no number keys: no next words by default" 0 "$(checked 1200)"
  click 1032
  click 1020
  e2e_eq "Tab chosen, number keys on" "0 1 0 1" "$(checked 1027) $(checked 1032) $(checked 1038) $(checked 1020)"
  e2e_eq "the next words follow the number keys" 1 "$(checked 1200)"
  show_tab 1
  e2e_check "speech unavailable: Enable speech is greyed" greyed 1008
  e2e_check "and the unavailability text shows" shown 1066
  greyed=""
  for id in 1034 1030 1025 1040 1081 1090 1093 1089; do enabled "$id" || greyed="$greyed $id"; done
  e2e_eq "the auto-speak boxes, the slider and its labels are greyed" " 1034 1030 1025 1040 1081 1090 1093 1089" "$greyed"
  e2e_eq "2550 ms: slider at 25, reads 2.5" "25 2.5" "$(trackbar 1040) $(probe text "$(control 1090)")"
  trackbar_key 1040 $VK_HOME
  e2e_eq "slider to its minimum: 0.1" "1 0.1" "$(trackbar 1040) $(probe text "$(control 1090)")"
  trackbar_key 1040 $VK_END
  e2e_eq "slider to its maximum: 10.0" "100 10.0" "$(trackbar 1040) $(probe text "$(control 1090)")"
  show_tab 0
  e2e_eq "back on the Keyboard tab: the edits are kept" "0 1 0 1" \
    "$(checked 1027) $(checked 1032) $(checked 1038) $(checked 1020)"
  show_tab 2
  e2e_eq "transparency 211 shows 81" 81 "$(trackbar 1041)"
  click 1068
  e2e_eq "transparency off: the trackbar at the right end" 100 "$(trackbar 1041)"
  e2e_check "and greyed" greyed 1041
  click 1068
  e2e_eq "on again: back at the stored alpha's place" 81 "$(trackbar 1041)"
  e2e_check "and enabled" enabled 1041
  click 1009
  greyed=""
  for id in 1061 1057 1071 1073 1013 1021 1045 1091 1092; do enabled "$id" || greyed="$greyed $id"; done
  e2e_eq "Show Inline Window off greys the inline group" " 1061 1057 1071 1073 1013 1021 1045 1091 1092" "$greyed"
  e2e_check "but not the inline sample" enabled 1051
  click 1009
  e2e_check "on again: the inline font button" enabled 1045
  e2e_check "and the inline trackbar (inline transparency on)" enabled 1061
  click 1021
  e2e_check "the same font as the list: the inline font button greyed" greyed 1045
  click 1021
  e2e_check "the colour and font dialogs" edit_pages
  e2e_eq "the font dialog opens at the list's 12 points, Regular" "12 Regular" "$font_opened_at"
  e2e_eq "the font dialog's size" 20 "$font_size_chosen"
  e2e_eq "the background swatch shows red" "255,0,0" "$(centre_pixel "$(control 1059)")"
  sample_corner() {
    local l t r b
    read -r l t r b <<<"$(probe rect "$(control 1054)")"
    pixel $((l + 4)) $((t + 4))
  }
  e2e_eq "and the list sample's background" "255,0,0" "$(sample_corner)"
  e2e_eq "the selection swatch keeps its yellow" "255,255,0" "$(centre_pixel "$(control 1063)")"
  close_dialog Cancel
  e2e_check "after Cancel the list shows" look_at_list
  e2e_eq "Cancel: the list's size unchanged" "$size0" "$list_size"
  e2e_eq "its background unchanged" "$back0" "$list_back"
  e2e_eq "its transparency unchanged" "$opacity0" "$list_opacity"
  e2e_eq "the inline window's corner unchanged" "$corner0" "$inline_corner"
  e2e_eq "the same list box" "$box0" "$list_box"

  # --- Second round: the working copy is filled afresh; the edits again, Apply, Cancel
  open_by_command
  e2e_eq "opened again: nothing of the cancelled edits" "1 0 0 0" \
    "$(checked 1027) $(checked 1032) $(checked 1038) $(checked 1020)"
  e2e_check "the colour and font dialogs" edit_pages
  # The size from the options (the cancelled 20 is gone), the italic from the last choice.
  e2e_eq "the font dialog opens at 12 points, still italic" "12 Italic" "$font_opened_at"
  probe press "$dlg" Apply >/dev/null
  e2e_eq "Apply keeps the dialog open" 1 "$(dialogs)"
  show_tab 0
  e2e_eq "and its edits" "0 1 0 1" "$(checked 1027) $(checked 1032) $(checked 1038) $(checked 1020)"
  close_dialog Cancel
  e2e_check "after Apply and Cancel the list shows" look_at_list
  e2e_check "the list is taller: its font is larger (was $size0, now $list_size)" \
    [ "${list_size#*x}" -gt $((${size0#*x} * 3 / 2)) ]
  e2e_eq "its background is red" "255,0,0" "$list_back"
  # Alpha 15: 0x0F0F0F0F.
  e2e_eq "its transparency is the trackbar's minimum" 252645135 "$list_opacity"
  e2e_check "the inline window has a border now" [ "$inline_corner" != "$corner0" ]
  e2e_check "Apply made the list box anew" [ -n "$list_box" ] && [ "$list_box" != "$box0" ]

  # --- What Apply gave is what Exit saves
  stop_editor
  stop_lexora exit
  e2e_eq "saved: Tab completes" 9 "$(ini_value LexoraKey)"
  e2e_eq "saved: number keys" 1 "$(ini_value UseNumbers)"
  e2e_eq "saved: no next words" 0 "$(ini_value PredictNextWord)"
  e2e_eq "saved: no space after a completion" 0 "$(ini_value InsertSpaceAtEnd)"
  e2e_eq "saved: no Backspace or Escape undo, single click" "0 0 1" \
    "$(ini_value AllowVkBackUndo) $(ini_value AllowVkEscUndo) $(ini_value SingleClick)"
  e2e_eq "saved: the slider's maximum delay" 10000 "$(ini_value SpeakWordDelay)"
  e2e_eq "saved: alpha 15" 15 "$(ini_value LayeredPct)"
  e2e_eq "saved: the border" 1 "$(ini_value ShowBorderInline)"
  e2e_eq "saved: the inline window at its font's size" 0 "$(ini_value FixedSizeInline)"
  e2e_eq "saved: the face, size and weight only (italic is not an option)" "" "$(grep -i italic "$ini")"
  e2e_eq "saved: red" 255 "$(ini_value BackColorList)"
  e2e_eq "saved: 20 points" 20 "$(ini_value FontSizeList)"
  e2e_eq "saved: speech still off" 0 "$(ini_value SpeakEnabled)"
  ;;
*) echo "settings_e2e: unknown scenario $scenario" >&2; exit 2 ;;
esac
e2e_finish
