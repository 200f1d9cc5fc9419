#!/usr/bin/env bash
# A whole game unattended: computer nations at the strongest level and one
# human nation whose orders never come, hosted turn by turn with the world
# check after every phase. After every turn the game verifies, every replay
# of every turn file fights again alike, and the log holds no capacity
# warning. At the end the game has been a game: battles in most turns,
# and on long runs rituals cast, every surviving computer nation grown by
# turn 100 and a nation eliminated by turn 200.
# Usage: soak.sh VYR2 VYR2TOOL [PROVINCES NATIONS TURNS]
# (150 provinces, 8 nations, 30 turns unless given; 498 17 200 by hand).
# Prints the lands per nation at turns 1, 50, 100, 150 and 200.
set -u
vyr2=$(realpath "$1")
tool=$(realpath "$2")
provinces=${3:-150}
nations=${4:-8}
turns=${5:-30}
human=8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp" "$work/maps" "$work/save"
export TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp
unset VYR2_DATA
cd "$work" || exit 1

ai=$(for k in 0 1 2 3 4 5 6 7 9 10 11 12 13 14 15 16; do echo $k; done | head -n $((nations - 1)) | paste -sd,)
"$tool" mapgen --provinces "$provinces" --seed 29 maps/soak > /dev/null || fail "mapgen: exit $?"
"$tool" god save $human --seed 1 > /dev/null || fail "god: exit $?"
"$tool" newgame save soak --map maps/soak.map --nations "$ai" --human $human --ai 4 --seed 7 \
  > /dev/null || fail "newgame: exit $?"
"$tool" info save/soak > info.1 || fail "info: exit $?"

battleturns=0 casts=0 over=0 replays=0
for t in $(seq 1 "$turns"); do
  rm -f log.txt
  out=$("$tool" host save/soak --seed $t --comptrn --check -d 2> err) || fail "turn $t: $(cat err)"
  case $out in "game over"*) over=$t; break;; esac
  b=$(echo "$out" | sed -n 's/.* battles \([0-9]*\)$/\1/p')
  [ "${b:-0}" -gt 0 ] && battleturns=$((battleturns + 1))
  if grep -a "\*\*\* Warning" log.txt | grep -ai "out of\|capacity\|full" > warn; then
    fail "turn $t: $(head -3 warn)"
  fi
  VYR2_SAVE=$work/save VYR2_TEMP=$work/vtemp.$t "$vyr2" --verify soak > verify 2>&1 || fail "turn $t: --verify: $(cat verify)"
  grep -q "^verified .* of soak$" verify || fail "turn $t: $(cat verify)"
  for f in save/soak/*.trn; do
    "$tool" replays "$f" > replays 2>&1 || fail "turn $t: $f: $(grep -v ' ok$' replays | head -3)"
    replays=$((replays + $(grep -c ' ok$' replays)))
    n=$("$tool" dump --messages "$f" | grep -c " has cast ")
    casts=$((casts + n))
  done
  "$tool" info save/soak > info.$((t + 1)) || fail "info after turn $t: exit $?"
done
last=$((turns + 1))
[ "$over" -gt 0 ] && last=$over

# lands of nation K in info file F; nations with a controller at the start.
lands() { sed -n "s/^nation $2 .* lands \([0-9]*\) .*/\1/p" "$1"; }
start=$(sed -n 's/^nation \([0-9]*\) .*/\1/p' info.1)
for t in 1 50 100 150 200; do
  [ -f info.$t ] || continue
  echo "turn $t: $(for k in $start; do echo -n "$k:$(lands info.$t $k) "; done)"
done
echo "battle turns $battleturns of $((last - 1)), replays fought again $replays, rituals cast $casts"
[ $((battleturns * 2)) -gt $((last - 1)) ] || fail "battles in only $battleturns of $((last - 1)) turns"
if [ -f info.100 ]; then
  [ "$casts" -gt 0 ] || fail "no ritual cast in $((last - 1)) turns"
  for k in $start; do
    [ "$k" = $human ] && continue
    l=$(lands info.100 $k)
    [ -z "$l" ] || [ "$l" -eq 0 ] && continue  # eliminated
    [ "$l" -gt "$(lands info.1 $k)" ] || fail "nation $k has $l lands at turn 100, no more than at turn 1"
  done
fi
if [ -f info.200 ] || [ "$over" -gt 0 ]; then
  f=info.$last
  out=0
  for k in $start; do
    l=$(lands $f $k)
    { [ -z "$l" ] || [ "$l" -eq 0 ]; } && out=$((out + 1))
  done
  [ "$out" -gt 0 ] || fail "no nation eliminated by turn $((last - 1))"
fi
exit 0
