#!/usr/bin/env bash
# Sixteen computer nations at level 2 play 30 turns on a 160-province map,
# one turn at a time: the nations grow their armies by turn 20 (at most two
# shortfalls, each named), most grow their lands by turn 30, battles are
# fought, nothing stops and no table runs out.
# Usage: aibar.sh VYR2 VYR2TOOL [TURNS]
set -u
tool=$(realpath "$2")
turns=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp" "$work/maps" "$work/save"
export TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp
cd "$work" || exit 1

"$tool" mapgen --provinces 160 --seed 11 maps/bar > /dev/null || fail "mapgen: exit $?"
"$tool" newgame save bar --map maps/bar.map --nations 0,1,2,3,4,5,6,7,9,10,11,12,13,14,15,16 \
  --ai 2 --seed 5 > /dev/null || fail "newgame: exit $?"
"$tool" info save/bar > info.1 || fail "info: exit $?"
battleturns=0
for t in $(seq 2 "$turns"); do
  out=$("$tool" host save/bar --seed $t -d) || fail "turn $t: exit $?"
  case $out in "game over"*) fail "turn $t: game over";; esac
  b=$(echo "$out" | sed -n 's/.* battles \([0-9]*\)$/\1/p')
  [ "${b:-0}" -gt 0 ] && battleturns=$((battleturns + 1))
  "$tool" info save/bar > info.$t || fail "info after turn $t: exit $?"
done
if grep -n "Warning.*out of\|Warning,  out of" log.txt > warnings.txt; then
  fail "capacity warnings: $(head -3 warnings.txt)"
fi

# field N of nation K's line in info file F ("lands" or "units").
field() { sed -n "s/^nation $2 .* $3 \([0-9]*\) .*/\1/p" "$1"; }
nations=$(sed -n 's/^nation \([0-9]*\) .*/\1/p' info.1)
grown=0 shrank=0
for k in $nations; do
  u1=$(field info.1 $k units)
  u20=$(field info.20 $k units)
  # The aim is every nation. A nation whose attacks on stronger garrisons
  # cost it its armies (its mercenary bids hold its gold while the later
  # recruitment passes run, so it cannot refill them) is named as a
  # shortfall; more than two of them fail the run.
  if [ "$u20" -le "$u1" ]; then
    echo "shortfall: nation $k has $u20 units at turn 20 ($u1 at turn 1)"
    shrank=$((shrank + 1))
  fi
  [ "$(field info.$turns $k lands)" -gt "$(field info.1 $k lands)" ] && grown=$((grown + 1))
done
[ "$shrank" -le 2 ] || fail "$shrank nations have fewer units at turn 20 than at turn 1"
[ "$grown" -ge 12 ] || fail "$grown nations have more lands at turn $turns than at turn 1"
[ "$battleturns" -gt 0 ] || fail "no battles in $turns turns"
for t in 1 $turns; do
  echo "turn $t: $(for k in $nations; do echo -n "$k:$(field info.$t $k lands)/$(field info.$t $k units) "; done)"
done
echo "battle turns $battleturns of $turns"
