#!/usr/bin/env bash
# The verification mode against shared and hostile game directories: twenty
# runs of one game at once, links planted at the reports' old temporary
# names, pipes, directories and devices as game and configuration files, a
# temporary directory without its parent and a save path over the limit.
# Usage: verifyfiles.sh VYR2 VYR2TOOL
set -u
vyr2=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work" || exit 1

save=$work/save
mkdir -p "$save" "$work/tmp"
export TMP=$work/tmp TEMP=$work/tmp
unset VYR2_TEMP VYR2_SAVE VYR2_DATA VYR2_MAPS VYR2_MODS
"$tool" fixture "$save" demo > "$work/fixture.out" 2>&1 || fail "fixture: $(cat "$work/fixture.out")"
game=$save/demo
ok2h=$(printf '2h file is OK!\n  gamenbr 4242\n  turnnbr 1')
okworld=$(printf 'Fatherland file\n  gamenbr 4242\n  turnnbr 1')
verify() { VYR2_SAVE=$save timeout 20 "$vyr2" --verify "$@"; }

# Twenty runs of one game at once all succeed and agree.
for i in $(seq 1 20); do
  (verify demo > "$work/run$i.out" 2>&1; echo $? > "$work/run$i.rc") &
done
wait
for i in $(seq 1 20); do
  [ "$(cat "$work/run$i.rc")" = 0 ] || fail "parallel run $i: exit $(cat "$work/run$i.rc"): $(cat "$work/run$i.out")"
done
[ "$(cat "$game/abysia.chk")" = "$ok2h" ] || fail "abysia report after the parallel runs"
[ "$(cat "$game/ftherlnd.chk")" = "$okworld" ] || fail "world report after the parallel runs"
ls -A "$game" | grep -v -E '^(ftherlnd|[a-z]+\.(trn|2h|chk)|ftherlnd\.chk)$' && fail "temporary files left in the game"
[ -z "$(ls -A "$work/tmp")" ] || fail "temporary directories left: $(ls -A "$work/tmp")"

# Links at the reports' old temporary names are not followed.
echo precious > "$work/victim"
for r in abysia atlantis ftherlnd; do ln -s "$work/victim" "$game/$r.chk.new"; ln -s "$work/victim" "$game/$r.chk.tmp"; done
verify demo > "$work/verify.out" 2>&1 || fail "--verify with planted links: $(cat "$work/verify.out")"
[ "$(cat "$work/victim")" = precious ] || fail "a planted link was followed"
for r in abysia atlantis ftherlnd; do
  [ -f "$game/$r.chk" ] && [ ! -L "$game/$r.chk" ] || fail "$r report is not a plain file"
done
[ "$(cat "$game/ftherlnd.chk")" = "$okworld" ] || fail "world report beside planted links"
rm -f "$game"/*.chk.new "$game"/*.chk.tmp

# A pipe, a directory or a device in place of the world file, an orders
# file or the configuration file: refused at once, never waited on.
refused() {
  local what=$1
  verify demo > "$work/verify.out" 2>&1
  local rc=$?
  [ $rc -ne 124 ] || fail "--verify waited on $what"
  [ $rc -eq 0 ] || fail "--verify with $what: exit $rc: $(cat "$work/verify.out")"
}
mv "$game/ftherlnd" "$work/ftherlnd"
rm -f "$game/ftherlnd.chk"
for thing in pipe directory /dev/zero /dev/null; do
  case $thing in
    pipe) mkfifo "$game/ftherlnd" ;;
    directory) mkdir "$game/ftherlnd" ;;
    *) ln -s "$thing" "$game/ftherlnd" ;;
  esac
  refused "a world file that is a $thing"
  [ "$(cat "$game/ftherlnd.chk" 2>/dev/null)" = "Error: cannot read the file" ] ||
    fail "no unreadable-file report for a world file that is a $thing"
  rm -rf "$game/ftherlnd" "$game/ftherlnd.chk"
done
mv "$work/ftherlnd" "$game/ftherlnd"
mv "$game/atlantis.2h" "$work/atlantis.2h"
for thing in pipe directory /dev/zero; do
  case $thing in
    pipe) mkfifo "$game/atlantis.2h" ;;
    directory) mkdir "$game/atlantis.2h" ;;
    *) ln -s "$thing" "$game/atlantis.2h" ;;
  esac
  refused "an orders file that is a $thing"
  [ "$(cat "$game/atlantis.chk" 2>/dev/null)" = "Error: cannot read the file" ] ||
    fail "no unreadable-file report for an orders file that is a $thing"
  rm -f "$game/atlantis.chk"
  [ "$(cat "$game/abysia.chk")" = "$ok2h" ] || fail "the other orders file beside a $thing"
  rm -rf "$game/atlantis.2h"
done
mv "$work/atlantis.2h" "$game/atlantis.2h"
for thing in pipe directory /dev/zero; do
  case $thing in
    pipe) mkfifo "$save/vyr2config" ;;
    directory) mkdir "$save/vyr2config" ;;
    *) ln -s "$thing" "$save/vyr2config" ;;
  esac
  refused "a configuration file that is a $thing"
  [ -e "$save/vyr2config" ] || [ -L "$save/vyr2config" ] || fail "the configuration $thing was removed"
  rm -rf "$save/vyr2config"
done

# VYR2_TEMP whose parent does not exist: refused, nothing created.
VYR2_TEMP=$work/no/such/t verify demo > "$work/verify.out" 2>&1
[ $? -eq 1 ] || fail "VYR2_TEMP without its parent: exit status"
grep -q "Failed to create temp directory $work/no/such/t: the directory $work/no/such does not exist" \
  "$work/verify.out" || fail "VYR2_TEMP without its parent: $(cat "$work/verify.out")"
[ -e "$work/no" ] && fail "VYR2_TEMP's missing parents were created"

# A save path over the limit is refused by its start, never cut.
long=$save$(printf '/.%.0s' $(seq 1 1100))
VYR2_SAVE=$long timeout 20 "$vyr2" --verify demo > "$work/verify.out" 2>&1
[ $? -eq 1 ] || fail "a save path over the limit: exit status"
grep -q "path too long: ${long:0:60}\.\.\." "$work/verify.out" || fail "long save path: $(cat "$work/verify.out")"
echo "verifyfiles: ok"
