#!/usr/bin/env bash
# Ordinary prose (prose.txt, 300 words and more) typed under Wine at a person's pace, key by
# key with Shift as a key of its own (let go before the key it shifts, as fast typists do),
# with the real Lexora.exe on a fresh copy of the program folder for each pass:
#   notepad    (a) into Wine's Notepad: every character as it stands, the list never looked at
#   blind      (a) the same into the test editor
#   attentive  (b) into the test editor: the keys of tools/ksr's attentive user, who completes
#              by number keys and Space (HowManyWords 7, UseNumbers 1, learning on)
# What each window must end with is worked out natively by tools/ksr, which replays the same
# keys through the engine over the fake desktop: for (a) the engine's rules say where plain
# typing may change (tools/ksr/replay.h, KsrRunBlind); (b) must give the prose itself, case
# aside for completed letters. After each pass the word files may hold no new entry that is not
# a word of the prose, nor one with a mark or quote inside that the prose lacks.
# Usage: prose_e2e.sh BUILD_DIR [PASS...]   (BUILD_DIR: the cross build; default: all three)
# LEXORA_KSR: a native ksr to use instead of the one built into BUILD_DIR/ksr-native.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$1
shift
passes=${*:-notepad blind attentive}
for pass in $passes; do
  case $pass in notepad | blind | attentive) ;; *) echo "prose_e2e: unknown pass $pass" >&2; exit 2 ;; esac
done
source "$root/tests/e2e/lib/harness.sh"
e2e_init "prose-${passes// /-}" "$build_dir"

EVENT_MS=20       # between key events: a key down and up again takes 40 ms
PAUSE_MS=400      # at a pause, since Shift was let go: the engine's hold-off is 300 ms
REST_MS=400       # at a rest: the next words show after 150 ms
EDITOR_X=200
EDITOR_Y=760
prose=$root/tests/e2e-typing/prose.txt
# The prose as it is typed: every run of whitespace a single space (as ksr types it).
prose_text=$(tr -s '[:space:]' ' ' <"$prose" | sed 's/^ //; s/ $//')

# --- The native side: ksr's runs and the key scripts -------------------------------------
ksr=${LEXORA_KSR:-}
if [ -z "$ksr" ]; then
  native=$E2E_BUILD/ksr-native
  if ! { cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build "$native" --target ksr; } \
    >"$E2E_TMP/ksr-build.log" 2>&1; then
    e2e_fail "ksr builds natively"
    tail -20 "$E2E_TMP/ksr-build.log"
    e2e_finish
  fi
  ksr=$native/tools/ksr/ksr
fi
# One run over the program folder's own word lists; prints its line of the table. The
# typist lets Shift go before the key it shifts, as a person typing at this pace does.
run_ksr() { "$ksr" --data "$E2E_PRODUCT" --shift-early "$@" "$prose" | tail -n 1; }

has_pass() { [[ " $passes " == *" $1 "* ]]; }
for keys in blind attentive; do
  if [ $keys = blind ] && { has_pass notepad || has_pass blind; }; then
    blind_line=$(run_ksr --blind --run 7,0,1 --keys-out "$E2E_TMP/blind.keys" --text-out "$E2E_TMP/blind.text" \
      --rules-out "$E2E_TMP/blind.rules")
    echo "native blind typist: $blind_line"
  elif [ $keys = attentive ] && has_pass attentive; then
    attentive_line=$(run_ksr --run 7,1,1 --keys-out "$E2E_TMP/attentive.keys" --text-out "$E2E_TMP/attentive.text")
    echo "native attentive user: $attentive_line"
  else
    continue
  fi
  [ -s "$E2E_TMP/$keys.keys" ] || { e2e_fail "ksr writes the $keys key script"; e2e_finish; }
done

# Passes when the two texts are equal; otherwise shows each place where they differ, as the
# words (each with the space after it) that the one has and the other has instead.
text_eq() {
  local what=$1 want=$2 have=$3
  if [ "$want" = "$have" ]; then e2e_pass "$what"; return 0; fi
  e2e_fail "$what"
  local places
  places=$(diff --unchanged-line-format='' --old-line-format='%l' --new-line-format='%l' \
    --changed-group-format=$'expected "%<", got "%>"\n' --old-group-format=$'expected "%<", got ""\n' \
    --new-group-format=$'expected "", got "%>"\n' <(sed 's/ / \n/g' <<<"$want") <(sed 's/ / \n/g' <<<"$have"))
  printf '  %s places differ:\n' "$(grep -c . <<<"$places")"
  head -40 <<<"$places" | sed 's/^/    /'
  return 1
}

if has_pass notepad || has_pass blind; then
  text_eq "native: plain typing comes out as the engine's rules say" "$(<"$E2E_TMP/blind.rules")" \
    "$(<"$E2E_TMP/blind.text")"
  e2e_check "native: the rules settle every key of the prose" eval '! grep -q "not settled" <<<"$blind_line"'
fi
if has_pass attentive; then
  e2e_check "native: ksr's attentive user types the prose (no divergence)" \
    eval 'grep -Eq "^ +7 +on +on +[0-9.]+% " <<<"$attentive_line"'
  e2e_check "native: its document is the prose, case aside" \
    eval '[ "$(tr A-Z a-z <"$E2E_TMP/attentive.text")" = "$(tr A-Z a-z <<<"$prose_text")" ]'
fi

# The key script as xdotool runs it: EVENT_MS between events, at a pause what is left of
# PAUSE_MS since Shift was let go, and at a rest REST_MS. Key codes are the US layout's
# virtual keys.
xdotool_script() {
  awk -v event="$EVENT_MS" -v pause="$PAUSE_MS" -v rest="$REST_MS" '
    BEGIN {
      split("8 BackSpace 9 Tab 13 Return 27 Escape 32 space 35 End 36 Home 37 Left 38 Up 39 Right " \
            "40 Down 160 Shift_L 161 Shift_R 186 semicolon 187 equal 188 comma 189 minus 190 period " \
            "191 slash 192 grave 219 bracketleft 220 backslash 221 bracketright 222 apostrophe", m, " ")
      for (i = 1; i in m; i += 2) name[m[i]] = m[i + 1]
      for (i = 0; i < 10; i++) name[48 + i] = i
      for (i = 0; i < 26; i++) name[65 + i] = sprintf("%c", 97 + i)
      since = pause
    }
    function sleep(ms) { if (ms > 0) printf "sleep %.3f\n", ms / 1000; since += ms }
    $1 == "pause" && NF == 1 {
      sleep(pause - since)
      next
    }
    $1 == "rest" && NF == 1 {
      sleep(rest)
      next
    }
    NF == 2 && ($1 in name) && ($2 == "down" || $2 == "up") {
      if (NR > 1) sleep(event)
      printf "key%s --delay 0 %s\n", $2, name[$1]
      if (($1 == 160 || $1 == 161) && $2 == "up") since = 0
      next
    }
    { printf "prose_e2e: line %d of the key script: %s\n", NR, $0 >"/dev/stderr"; exit 1 }
  ' "$1"
}
for keys in blind attentive; do
  [ -s "$E2E_TMP/$keys.keys" ] || continue
  xdotool_script "$E2E_TMP/$keys.keys" >"$E2E_TMP/$keys.xdo" || { e2e_fail "the $keys key script plays"; e2e_finish; }
done

# --- Programs ----------------------------------------------------------------------------
end_lexora() {
  [ -n "${lexora_pid:-}" ] && e2e_running "$lexora_pid" && { e2e_probe close LEXORA >/dev/null; e2e_stop "$lexora_pid" 15000; }
  return 0
}
end_editor() {
  [ -n "${editor_pid:-}" ] && e2e_running "$editor_pid" && { e2e_probe close LexoraTestEditor >/dev/null; e2e_stop "$editor_pid"; }
  return 0
}
# Wine starts Notepad in a process of its own, which outlives the one started here.
stop_notepad() {
  local pid
  pid=$(e2e_probe pid Notepad 2>/dev/null) || return 0
  e2e_wine taskkill.exe /F /PID "$pid" >/dev/null 2>&1
  e2e_wait_for 5000 eval '[ "$(e2e_probe exists Notepad)" = no ]'
}
trap 'stop_notepad; end_editor; end_lexora; e2e_cleanup' EXIT

# Start-up is over (splash gone, message loop running) once the tray icon is there and the
# main window answers.
started() {
  e2e_probe exists __winex11_standalone_tray >/dev/null &&
    [ "$(e2e_probe windows | grep -c ' LEXORA ')" = 1 ] && e2e_probe command LEXORA 32790 >/dev/null
}
# Lexora on a fresh copy of the program folder, with the settings lines given.
start_lexora() {
  product=$E2E_TMP/product-$1
  rm -rf "$product"
  cp -r "$E2E_PRODUCT" "$product"
  if [ $# -gt 1 ]; then
    printf '%s\r\n' "${@:2}" >"$E2E_TMP/settings"
    sed -i "/^\[Settings\]/r $E2E_TMP/settings" "$product/Lexora.ini"
  fi
  e2e_start lexora_pid "$product/Lexora.exe"
  e2e_check "$1: Lexora starts" e2e_wait_for 30000 started || e2e_probe windows | sed 's/^/  /'
}

editor_text() { e2e_probe text LexoraTestEditor; }
notepad_text() { e2e_probe childtext Notepad Edit; }
moves=0
# The pointer goes where no list comes, to a new point each time (a move to where it is
# already would never be reported).
pointer_aside() {
  moves=$((moves + 1))
  xdotool mousemove $((1270 - moves)) 1010
}
# Plays a key script into the focused window; prints how long it took.
play() {
  local start=$(date +%s%N)
  xdotool - <"$1"
  echo "  typed in $((($(date +%s%N) - start) / 1000000)) ms"
}
# The window ends with the text: waits for it (Lexora may still be typing), then compares.
ends_with() {
  local what=$1 read=$2 want=$3
  e2e_wait_for 10000 eval '[ "$($read)" = "$want" ]'
  text_eq "$what" "$want" "$($read)"
}

# What the pass taught Lexora: the entries of the program folder's word files that the shipped
# ones lack, lower-cased.
entries_of() { tr -d '\r' <"$1" 2>/dev/null | tail -n +4 | sed -E 's/ [0-9]+$//' | tr 'A-Z' 'a-z' | LC_ALL=C sort -u; }
new_entries() {
  local f
  for f in "$product"/?.TXT; do
    LC_ALL=C comm -13 <(entries_of "$E2E_PRODUCT/${f##*/}") <(entries_of "$f")
  done | LC_ALL=C sort -u
}
# The word pairs the pass taught it that the shipped pair file lacks ("first second").
new_pairs() {
  LC_ALL=C comm -13 <(entries_of "$E2E_PRODUCT/PAIRS.TXT") <(entries_of "$product/PAIRS.TXT")
}
# The prose's words: what lies between spaces, without the marks before and after it.
prose_words=$(tr ' ' '\n' <<<"$prose_text" | sed -E 's/^[^A-Za-z0-9]+//; s/[^A-Za-z0-9]+$//' | tr 'A-Z' 'a-z' |
  grep . | LC_ALL=C sort -u)
check_word_files() {
  local learned
  learned=$(new_entries)
  echo "  new entries: $(paste -sd' ' <<<"$learned")"
  e2e_check "$1: the word files learned the prose's new words" [ -n "$learned" ]
  e2e_eq "$1: no new entry with a mark or quote inside that the prose lacks" "" \
    "$(grep '[^a-z]' <<<"$learned" | LC_ALL=C comm -23 - <(grep '[^a-z]' <<<"$prose_words") | paste -sd' ')"
  e2e_eq "$1: every new entry is a word of the prose" "" \
    "$(LC_ALL=C comm -23 <(grep . <<<"$learned") <(echo "$prose_words") | paste -sd' ')"
  # Pairs are learned where words are, at exit at the latest: of words of the prose only.
  local pairs
  pairs=$(new_pairs)
  echo "  new pairs: $(wc -l <<<"$pairs")"
  e2e_check "$1: the pair file learned pairs of the prose" [ -n "$pairs" ]
  e2e_eq "$1: every new pair is of words of the prose" "" \
    "$(tr ' ' '\n' <<<"$pairs" | grep . | LC_ALL=C sort -u | LC_ALL=C comm -23 - <(echo "$prose_words") | paste -sd' ')"
}

# --- (a) into Notepad: first, before the test editor runs (its caret going away as Notepad
# takes the focus would have Lexora hide the list every 200 ms until a caret location
# arrives, and Wine's Notepad never reports one) ---------------------------------------------
if has_pass notepad; then
  start_lexora notepad
  e2e_start notepad_pid notepad.exe
  if notepad_wid=$(e2e_xwindow "Untitled - Notepad" 20000); then
    e2e_focus "$notepad_wid"
    pointer_aside
    play "$E2E_TMP/blind.xdo"
    ends_with "notepad: Notepad ends with the text the native replay gives" notepad_text "$(<"$E2E_TMP/blind.text")"
  else
    e2e_fail "notepad: Notepad starts"
  fi
  end_lexora
  stop_notepad
  check_word_files notepad
fi

# --- The test editor ----------------------------------------------------------------------
editor_pass() {
  local pass=$1 keys=$2 want=$3
  start_lexora "$pass" "${@:4}"
  if [ -z "${editor_wid:-}" ]; then
    e2e_start editor_pid "$E2E_TESTBIN/testeditor.exe" "$EDITOR_X" "$EDITOR_Y"
    editor_wid=$(e2e_xwindow "Lexora test editor" 20000) || { e2e_fail "test editor starts"; e2e_finish; }
  fi
  # Empty, and a click in it ends any word and reports the caret to this Lexora.
  e2e_probe post LexoraTestEditor $((0x8001)) 0 0 >/dev/null
  e2e_focus "$editor_wid"
  e2e_click $((EDITOR_X + 200 + moves * 7)) $((EDITOR_Y + 60))
  e2e_wait_for 3000 eval '[ -z "$(editor_text)" ]'
  pointer_aside
  play "$E2E_TMP/$keys.xdo"
  ends_with "$pass: the test editor ends with the text the native replay gives" editor_text "$want"
  end_lexora
  check_word_files "$pass"
}

if has_pass blind; then
  editor_pass blind blind "$(<"$E2E_TMP/blind.text")"
fi

if has_pass attentive; then
  editor_pass attentive attentive "$(<"$E2E_TMP/attentive.text")" UseNumbers=1 HowManyWords=7 EnableAutoLearn=1
  # The same keys as the native run: what they save is its figure.
  pressed=$(grep -Ev '^16[01] ' "$E2E_TMP/attentive.keys" | grep -c ' down$')
  if [[ "$(awk '{ print $4 }' <<<"$attentive_line")" == *% ]]; then
    e2e_eq "attentive: the key script holds the keys ksr counted" "$(awk '{ print $5 }' <<<"$attentive_line")" "$pressed"
    awk -v p="$pressed" -v c="${#prose_text}" -v native="$(awk '{ print $4 }' <<<"$attentive_line")" 'BEGIN {
      printf "keys saved under Wine in (b): %d of %d (%d pressed, Shift not counted): %.2f%%; native ksr: %s\n",
        c - p, c, p, 100 * (c - p) / c, native }'
  else
    echo "no figure: the native run stopped where the document left the prose ($pressed keys pressed up to there)"
  fi
fi

end_editor
e2e_finish
