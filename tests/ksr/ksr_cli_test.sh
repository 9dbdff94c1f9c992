#!/usr/bin/env bash
# ksr's options for the figures: the word lists' Lexora.ini gives the first-run settings and
# the default MinAutoLearnLength, and a run in stretches keeps what it learned from one
# stretch to the next. Usage: ksr_cli_test.sh KSR
set -uo pipefail
ksr=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0
check() {   # name, then the command that must succeed
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $name"; failed=$((failed + 1)); fi
}
header=$'LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\n--------------------------------------\r\n'
# A folder of word lists that lacks the text's word, with the settings lines given.
lists() {
  local dir=$work/$1; shift
  mkdir -p "$dir"
  printf '%sapple 3\r\n' "$header" >"$dir/A.TXT"
  printf '%s\r\n' "$@" >"$dir/Lexora.ini"
  echo "$dir"
}
echo "quokka quokka quokka quokka" >"$work/text"
# The keys of each stretch of a one-word-stretch run.
stretch_keys() { "$ksr" --scratch "$work" "$@" --stretch 1 "$work/text" | awk '$1 ~ /^[0-9]+$/ && NF == 6 { print $4 }' | paste -sd' '; }

learn=$(lists learn '[Settings]' 'MinAutoLearnLength=1' '[Configuration]' 'ConfigPath=0')
# Typed in full once (6 letters and the space), then its first letter and its number key
# (at the end, with a Backspace for the completion's space).
check "a run in stretches learns on" [ "$(stretch_keys --data "$learn" --run 7,1,1)" = "7 2 2 3" ]
check "without learning every stretch types it all" [ "$(stretch_keys --data "$learn" --run 7,1,0)" = "7 7 7 6" ]
# MinAutoLearnLength from the INI: six letters are not more than 9, so nothing is learned ...
long=$(lists long '[Settings]' 'minautolearnlength=9')
check "the INI's MinAutoLearnLength is the default" [ "$(stretch_keys --data "$long" --run 7,1,1)" = "7 7 7 6" ]
# ... unless --min-learn says otherwise.
check "--min-learn overrides the INI" [ "$(stretch_keys --data "$long" --run 7,1,1 --min-learn 5)" = "7 2 2 3" ]
# --first-run takes [Settings] only, over the built-in defaults (HowManyWords 7 stays).
first=$(lists first '[Configuration]' 'UseNumbers=0' '[Settings]' 'UseNumbers=1' 'MinAutoLearnLength=2')
out=$("$ksr" --scratch "$work" --data "$first" --first-run "$work/text")
check "--first-run reads [Settings] over the defaults" \
  grep -q 'first-run settings: HowManyWords 7, UseNumbers 1, EnableAutoLearn 1, MinAutoLearnLength 2' <<<"$out"
check "--first-run runs with them" grep -Eq '^ +7 +on +on ' <<<"$out"
none=$work/none
mkdir -p "$none" && printf '%sapple 3\r\n' "$header" >"$none/A.TXT"
check "without Lexora.ini the built-in defaults" \
  grep -q 'HowManyWords 7, UseNumbers 0, EnableAutoLearn 1, MinAutoLearnLength 3' <<<"$("$ksr" --scratch "$work" --data "$none" --first-run "$work/text")"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
