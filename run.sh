#!/usr/bin/env bash
# Installs what is missing, builds into build/, generates the data directory
# and starts the game with the arguments given.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
vyr2_install
vyr2_build build
if [ -x build/tools/vyr2tool ] && build/tools/vyr2tool 2>&1 | grep -q gendata; then
  build/tools/vyr2tool gendata build/data >/dev/null
fi
export VYR2_DATA=${VYR2_DATA:-$PWD/build/data}
if [ $# -eq 0 ]; then
  exec build/vyr2 --help
fi
exec build/vyr2 "$@"
