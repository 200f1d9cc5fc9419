#!/usr/bin/env bash
# The golden hosted game: the fixture hosted three turns from one seed
# writes exactly the files and phase lines kept in tests/golden/host/.
# Usage: golden_host.sh VYR2 VYR2TOOL
set -u
tool=$2
golden=$(dirname "$0")/../golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$golden/hostgame.sh" "$tool" "$work/fixture-3turns.txt" || { echo "FAIL: hosting stopped" >&2; exit 1; }
if ! cmp -s "$golden/host/fixture-3turns.txt" "$work/fixture-3turns.txt"; then
  diff -u --label expected --label hosted "$golden/host/fixture-3turns.txt" "$work/fixture-3turns.txt" | head -n 60
  echo "FAIL: the hosted game differs; if the rules changed on purpose, run tests/golden/update.sh BUILDDIR and give the reason in the commit message" >&2
  exit 1
fi
echo "ok: the hosted game is as expected"
