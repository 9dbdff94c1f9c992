#!/usr/bin/env bash
# Prints, for each pair of folders of the deliverables' code, how many #include lines of the
# files in the first name a header in the second ("from -> to  count").
# Usage: bash tools/include-graph.sh   (anywhere in a checkout)
set -uo pipefail
cd "$(git rev-parse --show-toplevel)"
git ls-files 'app/*' 'store/*' 'hooks/*' 'shared/*' | grep -E '\.(cpp|h)$' | while read -r f; do
  from=$(dirname "$f")
  { grep -hoE '^#include "[^"]+"' "$f" || true; } | sed -E 's/#include "(.*)"/\1/' | while read -r inc; do
    to=$(dirname "$inc")
    if [ "$to" != "$from" ]; then echo "$from -> $to"; fi
  done
done | sort | uniq -c | awk '{ printf "%-16s -> %-16s %3d\n", $2, $4, $1 }'
