#!/usr/bin/env bash
# The tools against hostile files: pipes, directories and devices as game
# files, links planted where the battle maps are written, a replay that
# cannot be written, and a path over the limit.
# Usage: outsidefiles.sh VYR2 VYR2TOOL
set -u
tool=$2
mkdata=$(dirname "$tool")/mkdata
data=$(dirname "$tool")/../gamedata
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp TMP=$work/tmp TEMP=$work/tmp
unset VYR2_TEMP VYR2_SAVE VYR2_DATA VYR2_MAPS VYR2_MODS
[ -f "$data/plains.v3m" ] || fail "no battle maps in $data"
[ -x "$mkdata" ] || fail "no mkdata beside $tool"

save=$work/save
mkdir -p "$save"
"$tool" fixture "$save" demo > /dev/null 2>&1 || fail "fixture"
game=$save/demo

# Made in place of a file: a pipe, a directory or a link to a device.
plant() {
  case $1 in
    pipe) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    *) ln -s "$1" "$2" ;;
  esac
}

# battle --game, crc and dump refuse at once, naming the file.
mv "$game/ftherlnd" "$work/ftherlnd"
for thing in pipe directory /dev/zero /dev/null; do
  plant $thing "$game/ftherlnd"
  out=$(timeout 20 "$tool" battle --data "$data" --game "$game" --land 2 --seed 3 2>&1)
  rc=$?
  [ $rc -eq 1 ] || fail "battle --game with a world file that is a $thing: exit $rc"
  echo "$out" | grep -q "not a regular file: $game/ftherlnd" || fail "battle --game, $thing: $out"
  rm -rf "$game/ftherlnd"
done
mv "$work/ftherlnd" "$game/ftherlnd"
for f in abysia.trn atlantis.2h; do
  mv "$game/$f" "$work/$f"
  for thing in pipe directory /dev/zero; do
    plant $thing "$game/$f"
    timeout 20 "$tool" crc "$game/$f" > /dev/null 2>&1
    rc=$?
    [ $rc -eq 1 ] || fail "crc of $f as a $thing: exit $rc"
    out=$(timeout 20 "$tool" dump "$game/$f" 2>&1)
    rc=$?
    [ $rc -eq 1 ] || fail "dump of $f as a $thing: exit $rc"
    echo "$out" | grep -q "not a regular file" || fail "dump of $f as a $thing: $out"
    rm -rf "$game/$f"
  done
  mv "$work/$f" "$game/$f"
done

# A replay that cannot be written leaves no scratch directory behind.
(trap '' XFSZ; ulimit -f 8; exec "$tool" battle --data "$data" --scenario skirmish --seed 5 --replay) \
  > "$work/replay.out" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a replay write over the size limit: exit $rc: $(tail -2 "$work/replay.out")"
grep -q "Write error! Disc full??? .*/0_0.vcr: File too large" "$work/replay.out" \
  || fail "replay write failure message: $(tail -2 "$work/replay.out")"
[ -z "$(ls -A "$work/tmp")" ] || fail "scratch directory left behind: $(ls -A "$work/tmp")"
"$tool" battle --data "$data" --scenario skirmish --seed 5 --replay > /dev/null 2>&1 || fail "replay run"
[ -z "$(ls -A "$work/tmp")" ] || fail "scratch directory left after a replay: $(ls -A "$work/tmp")"

# mkdata never writes through a link planted at a map's temporary or real
# name, and leaves nothing but the maps.
maps=$work/maps
mkdir -p "$maps"
echo precious > "$work/victim"
ln -s "$work/victim" "$maps/plains.v3m.tmp"
ln -s "$work/victim" "$maps/arena.v3m"
"$mkdata" "$maps" > "$work/mkdata.out" 2>&1 || fail "mkdata: $(cat "$work/mkdata.out")"
[ "$(cat "$work/victim")" = precious ] || fail "mkdata followed a planted link"
for m in "$data"/*.v3m; do
  n=$(basename "$m")
  [ -f "$maps/$n" ] && [ ! -L "$maps/$n" ] || fail "mkdata: $n is not a plain file"
  cmp -s "$m" "$maps/$n" || fail "mkdata: $n differs from the data directory's"
done
[ "$(ls -A "$maps" | grep -c -v '\.v3m$')" = 1 ] || fail "mkdata left files: $(ls -A "$maps")"
"$mkdata" "$work/nosuch" > "$work/mkdata.out" 2>&1 && fail "mkdata into a missing directory"
grep -q "mkdata: cannot create a scratch directory in $work/nosuch" "$work/mkdata.out" \
  || fail "mkdata message: $(cat "$work/mkdata.out")"

# A data path over the limit is refused by its start.
long=$data$(printf '/.%.0s' $(seq 1 1100))
out=$("$tool" battle --data "$long" --scenario skirmish --seed 5 2>&1)
[ $? -eq 1 ] || fail "a data path over the limit: exit status"
echo "$out" | grep -q "path too long: ${long:0:60}\.\.\." || fail "long data path: $out"
echo "outsidefiles: ok"
