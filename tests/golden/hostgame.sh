#!/usr/bin/env bash
# Hosts the tool's fixture game for three turns from seed 1 and writes what
# it wrote into OUTFILE: the tool's lines (times left out), the sha256 of
# every file of the game directory and the log's "host: " lines.
# Usage: hostgame.sh VYR2TOOL OUTFILE
set -u
[ $# -eq 2 ] || { echo "usage: hostgame.sh VYR2TOOL OUTFILE" >&2; exit 2; }
tool=$(realpath "$1") out=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work TMP=$work
unset TEMP VYR2_TEMP VYR2_DATA VYR2_SAVE
(
  cd "$work" || exit 1
  "$tool" fixture save demo >/dev/null || exit 1
  "$tool" host save/demo --turns 3 --seed 1 -dd --statfile >host.out 2>host.err || exit 1
  sed 's/ ms [0-9]* / ms - /' host.out
  (cd save/demo && sha256sum $(ls))
  grep -a '^host: ' log.txt
) >"$out"
