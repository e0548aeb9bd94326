#!/usr/bin/env bash
# Installs what is missing, builds, and starts parvella on its data folder:
# $PARVELLA_DATA if set, else parvella/ in the user's data folder
# (${XDG_DATA_HOME:-~/.local/share}), outside the checkout, so that cleaning
# or removing the checkout leaves the files alone.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/tools/setup.sh" run
data="${PARVELLA_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/parvella}"
mkdir -p "$data"
echo "Parvella's data folder: $data"
if [ -n "$(ls -A "$top/data" 2>/dev/null)" ] && [ "$(cd "$top/data" && pwd)" != "$(cd "$data" && pwd)" ]; then
  echo "Files of an earlier run are in $top/data; mv \"$top/data\"/* \"$data\"/ moves them there."
fi
exec "$top/build/default/install/bin/parvella" --data "$data"
