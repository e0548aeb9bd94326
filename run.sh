#!/usr/bin/env bash
# Installs what is missing, builds, and starts parvella in its data directory:
# $PARVELLA_DATA if set, else data/ in this checkout.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
"$top/tools/setup.sh"
data="${PARVELLA_DATA:-$top/data}"
mkdir -p "$data"
cd "$data"
exec "$top/build/default/install/bin/parvella"
