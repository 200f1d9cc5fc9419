#!/usr/bin/env bash
# Rewrites the golden battle transcripts in tests/golden/battle/ and the
# hosted game in tests/golden/host/ from the build in BUILDDIR. Usage: tests/golden/update.sh BUILDDIR
set -u
[ $# -eq 1 ] || { echo "usage: update.sh BUILDDIR" >&2; exit 2; }
build=$(realpath "$1") || exit 1
cd "$(dirname "$0")" || exit 1
tool=$build/tools/vyr2tool
[ -x "$tool" ] || { echo "update: no $tool" >&2; exit 1; }
new=$(mktemp -d) || exit 1
trap 'rm -rf "$new"' EXIT
# Fight every case first, so a failing run leaves the old files alone.
bash run.sh "$tool" "$build/gamedata" "$new/battle" || exit 1
bash hostgame.sh "$tool" "$new/fixture-3turns.txt" || exit 1
rm -rf battle
mv "$new/battle" battle
mkdir -p host
mv "$new/fixture-3turns.txt" host/fixture-3turns.txt
echo "updated tests/golden/battle/ ($(ls battle | wc -l) files) and tests/golden/host/"
git status --short -- battle host
