#!/usr/bin/env bash
# Whole turns repeat: one game directory of computer nations and a stale
# human nation, hosted twice for 20 turns with the same seeds (each turn in
# a process of its own), gives byte-identical files.
# Usage: soakrepeat.sh VYR2 VYR2TOOL [TURNS] (20 unless given)
set -u
tool=$(realpath "$2")
turns=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp" "$work/maps" "$work/save"
export TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp
unset VYR2_DATA
cd "$work" || exit 1

"$tool" mapgen --provinces 150 --seed 29 maps/m > /dev/null || fail "mapgen: exit $?"
"$tool" god save 8 --seed 1 > /dev/null || fail "god: exit $?"
"$tool" newgame save g --map maps/m.map --nations 0,1,2,3,4,5,6 --human 8 --ai 4 --seed 7 \
  > /dev/null || fail "newgame: exit $?"
cp -a save/g start
battles=0
for run in a b; do
  rm -rf save/g && cp -a start save/g
  for t in $(seq 1 "$turns"); do
    out=$("$tool" host save/g --seed $t --comptrn 2> err) || fail "run $run turn $t: $(cat err)"
    b=$(echo "$out" | sed -n 's/.* battles \([0-9]*\)$/\1/p')
    battles=$((battles + ${b:-0}))
  done
  cp -a save/g $run
done
[ "$battles" -gt 0 ] || fail "no battles in $turns turns"
diff -r a b > d || fail "the two runs differ: $(head -3 d)"
[ "$(ls a | wc -l)" -gt 2 ] || fail "only $(ls a) written"
echo "$(ls a | wc -l) files alike after $turns turns, $((battles / 2)) battles"
exit 0
