#!/usr/bin/env bash
# The folders of Lexora's code follow their dependencies: no #include points up this order.
#   shared -> store, hooks -> app/state, app/resources -> app/typing -> app/settings -> app/shell
# Usage: check_layers.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
# The layer of each folder, and the folders each may include besides its own.
declare -A may=(
  [shared]=""
  [store]="shared"
  [hooks]="shared"
  [app/state]="shared"
  [app/resources]=""
  [app/typing]="shared store app/state app/resources"
  [app/settings]="shared store app/state app/resources app/typing"
  [app/shell]="shared store app/state app/resources app/typing app/settings"
)
bad=0
while read -r file; do
  from=$(dirname "$file")
  [ -n "${may[$from]+set}" ] || { echo "$file: folder $from has no layer"; bad=1; continue; }
  while read -r inc; do
    to=$(dirname "$inc")
    [ "$to" = "$from" ] && continue
    [ "$to" = "." ] && { echo "$file: includes \"$inc\" without its folder"; bad=1; continue; }
    case " ${may[$from]} " in *" $to "*) ;; *) echo "$file: includes $inc, above or beside its layer"; bad=1 ;; esac
  done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$file")
done < <(git ls-files 'shared/*' 'store/*' 'hooks/*' 'app/*' | grep -E '\.(cpp|h)$')
[ "$bad" = 0 ] && echo "layers: every include points down"
exit "$bad"
