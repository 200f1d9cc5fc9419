#!/usr/bin/env bash
# A game with a mod: created with --enablemod and hosted with it applied;
# a mod that is missing or has gone bad refuses the game or the turn with
# its error line, and no game file changes.
# Usage: modgame.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work" || exit 1
export TMPDIR=$work HOME=$work VYR2_SAVE=$work/s
unset VYR2_MODS
mkdir -p maps s/mods
"$tool" mapgen --provinces 40 --seed 3 maps/m > /dev/null || fail "mapgen"
printf '#modname "Sharper"\n#version 1.0\n#selectweapon 3\n#dmg 11\n#end\n' > s/mods/sharp.vm

"$tool" newgame s nomod --map maps/m.map --nations 0,1,2 --ai 2 --seed 4 --enablemod gone.vm > out 2> err
[ $? -eq 1 ] || fail "a missing mod: exit status"
[ -e s/nomod ] && fail "a missing mod left a game"

"$tool" newgame s g --map maps/m.map --nations 0,1,2 --ai 2 --seed 4 --enablemod sharp.vm > out 2> err \
  || fail "newgame with a mod: $(cat err)"
"$tool" host s/g --seed 1 > out 2> err || fail "hosting with the mod: $(cat err)"
grep -q "^turn 2 " out || fail "hosted: $(cat out)"

printf '#modname "Sharper"\n#version 1.0\n#newweapon 12\n' > s/mods/sharp.vm
sums=$(cd s/g && sha256sum *)
"$tool" host s/g --seed 1 > out 2> err
[ $? -eq 1 ] || fail "a bad mod: exit status"
grep -q "sharp.vm:3: error: " err || fail "a bad mod: $(cat err)"
[ "$(cd s/g && sha256sum *)" = "$sums" ] || fail "a refused turn changed the game's files"
echo "modgame: ok"
