#!/usr/bin/env bash
# Installs what is missing, builds into build/, generates the data directory
# and starts the game with the arguments given.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
vyr2_install
vyr2_build build
export VYR2_DATA=${VYR2_DATA:-$PWD/build/gamedata}
if [ $# -eq 0 ]; then
  exec build/vyr2 --help
fi
exec build/vyr2 "$@"
