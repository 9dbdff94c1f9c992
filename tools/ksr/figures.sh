#!/usr/bin/env bash
# The keystroke-savings table of tools/ksr/README.md: for every text, KSR with HowManyWords 7
# and number keys, learning off and on, and with the first-run settings (the word lists'
# Lexora.ini). Texts come from tools/ksr/texts.sh. Extra arguments go to every ksr run
# (e.g. --data DIR, --visible 9, --min-learn 1).
# Usage: tools/ksr/figures.sh [ksr options]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
ksr=${KSR:-build/native/tools/ksr/ksr}
t=build/ksr-texts
bash tools/ksr/texts.sh
# name, file, ksr options for the text; "tune" texts were used to choose, "held out" only to check.
texts=(
  "fortunes (tune)|/usr/share/games/fortunes/fortunes|--fortunes"
  "Debian FAQ (tune)|$t/faq.txt|"
  "Pride and Prejudice, first 40,000 words (tune)|$t/austen-prideprejudice.txt|--max-words 40000"
  "mail, first set, first 40,000 words (tune)|$t/mail-1.txt|--max-words 40000"
  "licences (held out)|$t/licences.txt|"
  "Emma, first 40,000 words (held out)|$t/austen-emma.txt|--max-words 40000"
  "Persuasion, whole (held out)|$t/austen-persuasion.txt|"
  "mail, second set, first 40,000 words (held out)|$t/mail-2.txt|--max-words 40000"
)
runs=("--run 7,1,0" "--run 7,1,1" "--first-run")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=()
for i in "${!texts[@]}"; do
  IFS='|' read -r name file opts <<<"${texts[$i]}"
  for j in "${!runs[@]}"; do
    # shellcheck disable=SC2086
    jobs+=("$ksr ${runs[$j]} $opts $* --jobs 1 $file > $work/$i.$j")
  done
done
printf '%s\n' "${jobs[@]}" | xargs -P "$(nproc)" -I{} sh -c '{}'
ksr_of() { awk '/%/ && $1 ~ /^[0-9]+$/ { for (i = 1; i <= NF; i++) if ($i ~ /%$/) { print $i; exit } } /DIVERGED/ { print "DIVERGED"; exit }' "$1"; }
echo "| Text | words | learning off | learning on | first-run settings |"
echo "|---|---:|---:|---:|---:|"
for i in "${!texts[@]}"; do
  IFS='|' read -r name file opts <<<"${texts[$i]}"
  words=$(awk '/^text:/ { print $4; exit }' "$work/$i.0")
  printf '| %s | %s | %s | %s | %s |\n' "$name" "$(echo "$words" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')" \
    "$(ksr_of "$work/$i.0")" "$(ksr_of "$work/$i.1")" "$(ksr_of "$work/$i.2")"
done
grep -h '^first-run settings' "$work"/0.2 || true
