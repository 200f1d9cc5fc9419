#!/usr/bin/env bash
# Crash safety of hosting: a turn of a 150-province game is hosted and the
# host killed (SIGKILL) at random instants spread over the whole turn, file
# writing included. After each kill the game directory holds the whole old
# turn or the whole new one (every header's turn agrees with the world
# file's, every checksum holds, --verify passes); hosting the turn to the
# end then gives the same files as a run never killed. Kills among the
# final renames (old world, some new turn files) are counted as torn.
# Usage: soakcrash.sh VYR2 VYR2TOOL [KILLS] (10 unless given; 100 by hand)
set -u
vyr2=$(realpath "$1")
tool=$(realpath "$2")
kills=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp" "$work/maps" "$work/save"
verifies=0
export TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp
unset VYR2_DATA
cd "$work" || exit 1

"$tool" mapgen --provinces 150 --seed 29 maps/m > /dev/null || fail "mapgen: exit $?"
"$tool" god save 8 --seed 1 > /dev/null || fail "god: exit $?"
"$tool" newgame save g --map maps/m.map --nations 0,1,2,3,4,5,6 --human 8 --ai 4 --seed 7 \
  > /dev/null || fail "newgame: exit $?"
# A few turns first, so the killed turn has armies, battles and replays.
"$tool" host save/g --seed 1 --turns 8 --comptrn > /dev/null || fail "the first turns"
cp -a save/g old

# The game's files (world and turn files) of directory D, one line each.
gamefiles() { (cd "$1" && ls ftherlnd *.trn 2>/dev/null); }
# The world file's turn in directory D.
worldturn() { "$tool" dump "$1/ftherlnd" | sed -n 's/.* turn \([0-9]*\) .*/\1/p' | head -1; }
# 0 when directory D holds one whole turn: every turn file of that turn with
# its checksum holding, and the game verifies. A kill among the renames
# that end the turn (the turn files, then the world file) leaves turn files
# of the next turn beside the old world: 2 for that torn commit, counted
# apart (the old world is in force and hosting again rewrites them).
whole() {
  local d=$1 t f torn=0
  t=$(worldturn "$d")
  [ -n "$t" ] || { echo "the world file does not read"; return 1; }
  for f in $(cd "$d" && ls *.trn); do
    "$tool" crc "$d/$f" > /dev/null || { echo "$f: checksum"; return 1; }
    "$tool" dump "$d/$f" | grep -q "turn $t " && continue
    "$tool" dump "$d/$f" | grep -q "turn $((t + 1)) " || { echo "$f: not of turn $t"; return 1; }
    torn=1
  done
  rm -rf "$work/v" && mkdir -p "$work/v/save" && cp -a "$d" "$work/v/save/g"
  verifies=$((verifies + 1))  # the program makes its temporary directory afresh
  VYR2_SAVE=$work/v/save VYR2_TEMP=$work/vtemp.$verifies "$vyr2" --verify g > "$work/verify" 2>&1 \
    && grep -q "^verified .* of g$" "$work/verify" || { echo "--verify: $(cat "$work/verify")"; return 1; }
  return $((torn * 2))
}

oldturn=$(worldturn old)
rm -rf save/g && cp -a old save/g
start=$(date +%s%N)
"$tool" host save/g --seed 9 --comptrn > /dev/null || fail "the unkilled turn"
span=$(( ($(date +%s%N) - start) / 1000 ))  # microseconds
cp -a save/g new
whole new > why || fail "the unkilled turn: $(cat why)"
[ "$(worldturn new)" = $((oldturn + 1)) ] || fail "the unkilled turn did not advance"

RANDOM=$$
intact=0 olds=0 news=0 torn=0
for i in $(seq 1 "$kills"); do
  rm -rf save/g && cp -a old save/g
  # an instant within the turn's span and a little past it
  at=$(( (RANDOM * 32768 + RANDOM) % (span + span / 10 + 1) ))
  "$tool" host save/g --seed 9 --comptrn > /dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%06d' $((at / 1000000)) $((at % 1000000)))"
  kill -KILL $pid 2> /dev/null
  wait $pid 2> /dev/null
  whole save/g > why
  case $? in
    0) ;;
    2) torn=$((torn + 1)) ;;
    *) fail "kill $i at ${at}us: $(cat why)" ;;
  esac
  t=$(worldturn save/g)
  if [ "$t" = "$oldturn" ]; then
    olds=$((olds + 1))
    "$tool" host save/g --seed 9 --comptrn > /dev/null || fail "kill $i: hosting again"
  else
    news=$((news + 1))
  fi
  [ "$(gamefiles save/g)" = "$(gamefiles new)" ] || fail "kill $i: files $(gamefiles save/g | paste -sd' ')"
  for f in $(gamefiles new); do
    cmp -s "save/g/$f" "new/$f" || fail "kill $i at ${at}us: $f differs from the unkilled run"
  done
  intact=$((intact + 1))
done
echo "kills $kills, turns intact $intact ($olds old, $news new; $torn torn among the renames), turn of ${span}us"
exit 0
