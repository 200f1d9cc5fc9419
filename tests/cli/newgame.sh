#!/usr/bin/env bash
# vyr2tool newgame and god: one seed gives the same world file, the nations
# start as the settings say, a god file makes a human nation, a damaged god
# file or a bad setting refuses the game with nothing written, and the
# program's own --newgame route creates and hosts.
# Usage: newgame.sh VYR2 VYR2TOOL (VYR2 "none" without the client)
set -u
game=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work" || exit 1
mkdir -p maps && "$tool" mapgen --provinces 120 --seed 12 maps/m || fail "mapgen"
map=maps/m.map
new() { "$tool" newgame "$@"; }

# one seed twice: the same world file; another seed: another one
new s g1 --map $map --nations all --ai 2 --seed 5 > out || fail "newgame g1"
grep -qx "newgame g1 provinces 120 nations 17" out || fail "g1: $(cat out)"
new t g1 --map $map --nations all --ai 2 --seed 5 > /dev/null || fail "newgame g1 again"
new u g1 --map $map --nations all --ai 2 --seed 6 > /dev/null || fail "newgame g1 seed 6"
cmp -s s/g1/ftherlnd t/g1/ftherlnd || fail "one seed gave two world files"
cmp -s s/g1/ftherlnd u/g1/ftherlnd && fail "two seeds gave one world file"
ls s | grep -q '^\.' && fail "a staging directory was left: $(ls -a s)"

# the start: turn 1, one land and fort each, 400 gold; 3 lands and 600 gold
"$tool" info s/g1 > info || fail "info g1"
grep -qx "turn 1" info || fail "g1 turn: $(head -1 info)"
[ "$(grep -c ' lands 1 forts 1 gold 400 ' info)" = 17 ] || fail "g1 start: $(cat info)"
new s g4 --map $map --nations 0,3,5 --ai 4 --seed 2 startprov=3 richness=3 > out || fail "newgame g4"
grep -qx "newgame g4 provinces 120 nations 3" out || fail "g4: $(cat out)"
"$tool" info s/g4 > info || fail "info g4"
[ "$(grep -c ' lands 3 forts 1 gold 600 ' info)" = 3 ] || fail "g4 start: $(cat info)"
[ "$(ls s/g4)" = ftherlnd ] || fail "g4: turn files without --comptrn: $(ls s/g4)"

# --comptrn: a turn file per computer nation, its checksum holding
new s g5 --map $map --nations 1,2 --ai 1 --seed 9 --comptrn > /dev/null || fail "newgame g5"
for t in atlantis pythium; do "$tool" crc s/g5/$t.trn > /dev/null || fail "g5 $t.trn"; done

# a god file makes a human nation; dump shows the god
"$tool" god s 3 --seed 4 --password pw > /dev/null || fail "god"
"$tool" dump s/newlords/man.2h > dump || fail "dump god: $(cat dump)"
for w in "god file" form name strength paths scales theme fort; do grep -q "^$w\|: $w" dump || fail "dump lacks $w"; done
new s h1 --map $map --nations 0,1 --human 3 --ai 2 --seed 3 > /dev/null || fail "newgame with a human"
"$tool" crc s/h1/man.trn > /dev/null || fail "the human's turn file"
"$tool" dump s/h1/man.trn | grep -q "password set master password none" || fail "human turn file passwords"

# each damaged god file refuses the game: the reason, exit 1, nothing written
cp s/newlords/man.2h good.2h
size=$(stat -c %s good.2h)
damage() {  # NAME: a damaged copy into place, then the game refused
  new s "bad$1" --map $map --nations 0 --human 3 --ai 2 --seed 3 > /dev/null 2> err && fail "$1: accepted"
  grep -q "$2" err || fail "$1: $(cat err)"
  [ -e "s/bad$1" ] && fail "$1: a game directory was written"
  cp good.2h s/newlords/man.2h
}
rm s/newlords/man.2h; damage missing "failed to load god"
printf 'x' | dd of=s/newlords/man.2h bs=1 seek=200 conv=notrunc 2>/dev/null; damage flipped "2h God-file for Man is corrupted"
head -c $((size - 10)) good.2h > s/newlords/man.2h; damage short "corrupted"
printf 'NOTAGAME' > s/newlords/man.2h; damage header "failed to load god"

# refusals of the tool: an existing game, a bad setting, an unknown one
new s g1 --map $map --nations all --ai 2 --seed 5 2> err && fail "an existing game overwritten"
grep -q "already exists" err || fail "existing: $(cat err)"
cmp -s s/g1/ftherlnd t/g1/ftherlnd || fail "the existing game changed"
for bad in richness=7 totalvp=x bogus=1 capitalvp=2; do
  new s n1 --map $map --nations all --ai 2 --seed 5 $bad 2> err && fail "$bad accepted"
  [ -s err ] || fail "$bad: no reason"
  [ -e s/n1 ] && fail "$bad: written"
done
new s newlords --map $map --nations all --ai 2 --seed 5 2> err && fail "a reserved name"
new s g6 --map $map --nations all --ai 5 --seed 5 2> /dev/null; [ $? = 2 ] || fail "--ai 5 is not a usage error"

# the program's route: create all but Rirar and host once
if [ "$game" != none ]; then
  mkdir -p save
  VYR2_SAVE=$work/save VYR2_MAPS=$work/maps "$game" --textonly --superhost --host --newgame --allbutermor \
    --mapfile m.map pg > out 2>&1 || fail "the program route: $(cat out)"
  VYR2_SAVE=$work/save "$game" --verify pg > out 2>&1 || fail "verify: $(cat out)"
  grep -q "turnnbr 2" save/pg/ftherlnd.chk || fail "not hosted: $(cat save/pg/ftherlnd.chk)"
  "$tool" info save/pg | grep -q "^nation 8 " && fail "Rirar plays"
fi
echo "ok: new games"
