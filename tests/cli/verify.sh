#!/usr/bin/env bash
# The verification mode and the game-file tool on a fixture game directory:
# reports for good, flipped, truncated and empty orders files, the count
# line, a game with no files, and dump and crc on damaged and random files.
# Usage: verify.sh VYR2 VYR2TOOL
set -u
vyr2=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

save=$work/save
mkdir -p "$save" "$work/tmp"
export TMP=$work/tmp TEMP=$work/tmp
if ! "$tool" fixture "$save" demo > "$work/fixture.out" 2>&1; then
  fail "fixture: $(cat "$work/fixture.out")"
fi
game=$save/demo
for f in ftherlnd abysia.trn atlantis.trn pythium.trn abysia.2h atlantis.2h; do
  [ -f "$game/$f" ] || fail "fixture wrote no $f"
done

# crc: holds on a fresh file, not after one flipped byte.
"$tool" crc "$game/abysia.trn" | grep -q "checksum holds" || fail "crc of a fresh turn file"
cp "$game/atlantis.2h" "$work/flipped.2h"
printf '\x55' | dd of="$work/flipped.2h" bs=1 seek=60 conv=notrunc status=none
"$tool" crc "$work/flipped.2h" > /dev/null && fail "crc of a flipped file holds"

# dump: a summary of each fixture file, with the replay of nation 0.
for f in ftherlnd abysia.trn atlantis.2h; do
  "$tool" dump "$game/$f" > "$work/dump.out" 2>&1 || fail "dump $f: $(cat "$work/dump.out")"
done
"$tool" dump "$game/abysia.trn" | grep -q "^replays: 1$" || fail "dump shows no replay"
"$tool" dump "$game/abysia.trn" | grep -q "^checksum: ok$" || fail "dump shows no checksum"

# dump refuses damaged and random files with one line, quickly, never crashing.
bad() {
  local f=$1 what=$2
  timeout 5 "$tool" dump "$f" > /dev/null 2> "$work/err"
  local rc=$?
  [ $rc -eq 1 ] || fail "dump of $what: exit $rc"
  [ "$(wc -l < "$work/err")" -ge 1 ] || fail "dump of $what: no reason"
}
size=$(stat -c %s "$game/abysia.trn")
for n in 0 1 10 37 100 1000 $((size / 2)) $((size - 3)); do
  head -c "$n" "$game/abysia.trn" > "$work/cut.trn"
  bad "$work/cut.trn" "turn file cut to $n bytes"
done
bad "$work/flipped.2h" "flipped orders file"
wsize=$(stat -c %s "$game/ftherlnd")
for n in 45 500 $((wsize / 2)) $((wsize - 1)); do
  head -c "$n" "$game/ftherlnd" > "$work/cut.world"
  bad "$work/cut.world" "world file cut to $n bytes"
done
for i in 1 2 3 4 5; do
  head -c $((i * 997)) /dev/urandom > "$work/random.bin"
  bad "$work/random.bin" "random file $i"
  { head -c 44 "$game/abysia.trn"; head -c $((i * 1500)) /dev/urandom; } > "$work/random.trn"
  bad "$work/random.trn" "random turn body $i"
done

# --verify: reports for every orders file; the world file's report.
cp "$work/flipped.2h" "$game/atlantis.2h"
head -c 30 "$game/abysia.2h" > "$game/ulm.2h"
: > "$game/man.2h"
echo old > "$game/ftherlnd.chk"
echo old > "$game/ctis.chk"
if ! VYR2_SAVE=$save VYR2_TEMP=$work/vtemp "$vyr2" --verify demo > "$work/verify.out" 2>&1; then
  fail "--verify exit status: $(cat "$work/verify.out")"
fi
[ -f "$game/abysia.chk" ] || fail "no report for abysia: $(cat "$work/verify.out")"
[ "$(cat "$game/abysia.chk")" = "$(printf '2h file is OK!\n  gamenbr 4242\n  turnnbr 1')" ] \
  || fail "abysia report: $(cat "$game/abysia.chk")"
grep -qx "Error: corrupted file" "$game/atlantis.chk" || fail "flipped report"
grep -qx "Error: corrupted file" "$game/ulm.chk" || fail "truncated report"
grep -qx "Error: corrupted file" "$game/man.chk" || fail "empty report"
[ -f "$game/ctis.chk" ] && fail "old report of a nation without orders kept"
[ "$(cat "$game/ftherlnd.chk")" = "$(printf 'Fatherland file\n  gamenbr 4242\n  turnnbr 1')" ] \
  || fail "world report: $(cat "$game/ftherlnd.chk")"
grep -qx "verified 5 files of demo, 3 refused (see the .chk reports)" "$work/verify.out" \
  || fail "--verify count line: $(cat "$work/verify.out")"

# --verify of a game that is not there, or under a save directory that does
# not hold it: the reason on stderr and status 1.
nofiles() {  # nofiles SAVEDIR GAME
  VYR2_SAVE=$1 VYR2_TEMP=$work/vtemp4 "$vyr2" --verify "$2" > "$work/out" 2> "$work/err"
  local rc=$?
  [ $rc -eq 1 ] || fail "--verify $2 in $1: exit $rc"
  grep -qxF "no game files for $2 in $1" "$work/err" || fail "--verify $2 in $1: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "--verify $2 in $1 printed: $(cat "$work/out")"
  return 0
}
nofiles "$save" nosuchgame
nofiles "$work/elsewhere" demo

# --verify with all seventeen nations' orders files: the first and the last
# damaged, every one reported. The verification reads only the checksum and
# the header, so copies of the fixture's orders file stand in for the others.
"$tool" fixture "$save" full > "$work/fixture.out" 2>&1 || fail "fixture full: $(cat "$work/fixture.out")"
full=$save/full
stems="abysia atlantis pythium man ulm ctis arcoscep caelum rirar marignon pangaea vanheim jotun rlyeh mictlan tienchi machaka"
for s in $stems; do
  [ -f "$full/$s.2h" ] || cp "$full/abysia.2h" "$full/$s.2h"
  echo old > "$full/$s.chk"
done
for s in abysia machaka; do
  printf '\x55' | dd of="$full/$s.2h" bs=1 seek=60 conv=notrunc status=none
done
if ! VYR2_SAVE=$save VYR2_TEMP=$work/vtemp3 "$vyr2" --verify full > "$work/verify.out" 2>&1; then
  fail "--verify of seventeen: $(cat "$work/verify.out")"
fi
grep -qx "verified 18 files of full, 2 refused (see the .chk reports)" "$work/verify.out" \
  || fail "--verify of seventeen: $(cat "$work/verify.out")"
for s in $stems; do
  [ -f "$full/$s.chk" ] || fail "no report for $s"
  case $s in
    abysia|machaka) want="Error: corrupted file" ;;
    *) want=$(printf '2h file is OK!\n  gamenbr 4242\n  turnnbr 1') ;;
  esac
  [ "$(cat "$full/$s.chk")" = "$want" ] || fail "$s report: $(cat "$full/$s.chk")"
done

# A game name that is a path is refused, not followed.
rm -f "$game/abysia.chk"
VYR2_SAVE=$save VYR2_TEMP=$work/vtemp2 "$vyr2" --verify ../save/demo > /dev/null 2>&1
[ -f "$game/abysia.chk" ] && fail "a path as game name was followed"
echo "verify: ok"
