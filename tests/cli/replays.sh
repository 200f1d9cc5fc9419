#!/usr/bin/env bash
# The replay check from a shell: the fixture's replay (whose checksums were
# made up) is found after the turn body and reported inconsistent, a turn
# file without replays passes, and damaged or foreign files are refused.
# Usage: replays.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp"
export TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp
unset VYR2_DATA

"$tool" fixture "$work/save" g > /dev/null || fail "fixture"
g=$work/save/g

"$tool" replays "$g/abysia.trn" > "$work/out" 2> "$work/err"
[ $? -eq 1 ] || fail "a made-up replay: exit status"
[ "$(cat "$work/out")" = "replay 0 land 2 seed 31337 inconsistent 0" ] || fail "made-up replay: $(cat "$work/out")"
[ -s "$work/err" ] && fail "made-up replay wrote to stderr: $(cat "$work/err")"

"$tool" replays "$g/atlantis.trn" > "$work/out" 2> "$work/err" || fail "no replays: exit $?"
[ -s "$work/out" ] && fail "no replays printed: $(cat "$work/out")"

head -c 2000 "$g/abysia.trn" > "$work/cut.trn"
for f in "$work/cut.trn" "$g/ftherlnd" "$g/abysia.2h" "$work/missing.trn"; do
  "$tool" replays "$f" > "$work/out" 2> "$work/err"
  [ $? -eq 1 ] || fail "$f: exit status"
  grep -q "^vyr2tool replays: " "$work/err" || fail "$f: no reason: $(cat "$work/err")"
done

"$tool" replays > /dev/null 2>&1
[ $? -eq 2 ] || fail "no file: exit status"
"$tool" replays a b > /dev/null 2>&1
[ $? -eq 2 ] || fail "two files: exit status"

# Nothing is left in the temporary directory.
[ -z "$(ls -A "$work/tmp")" ] || fail "left behind: $(ls -A "$work/tmp")"
[ -z "$(ls -d "$work"/vyr2rpl* 2>/dev/null)" ] || fail "scratch directory left behind"
echo ok
