#!/usr/bin/env bash
# Hosting from the command line: vyr2 -T --superhost --host hosts one turn
# of a game and exits 0, logging the phases in their order; the tool hosts
# the same turn alike.
set -u
vyr2=$(realpath "$1")
tool=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/common.bash"

"$tool" fixture "$t/save" demo >/dev/null || exit 1
"$vyr2" -T --superhost --host -dd demo >"$t/out" 2>"$t/err"
rc=$?
check "hosting exits 0" test "$rc" -eq 0
check "nothing on stderr" test ! -s "$t/err"
grep -a '^host: ' log.txt | sed 's/host: deadeater.*/host: deadeater/' >"$t/phases"
cat >"$t/want" <<'LINES'
host: init
host: winners
host: buildarmies
host: messages
host: research
host: train
host: makeitems
host: preach
host: cast
host: search
host: appoint
host: rebirth
host: blood
host: luck
host: horror attacks
host: assassin
host: move
host: fleeunits
host: enchar
host: magicitems
host: destealth
host: build
host: conscription
host: comstuff
host: inc
host: starve
host: upkeep
host: spreadvyr
host: scales
host: vyrlancefx
host: hybrids
host: featfx (highestland 6)
host: deadeater
host: heal
host: mercs
host: heroes
host: spy
host: loosers
host: scorelist
host: updateendstats (turn 1)
host: becomehero
host: upditemsinplay
host: aftermath
host: addstats
LINES
check "the phase lines in their order" diff "$t/want" "$t/phases"
check "the deadeater line has no newline of its own" grep -aq '^host: deadeaterhost_bugcheck$' log.txt
check "the world file is of turn 2" sh -c "'$tool' dump '$t/save/demo/ftherlnd' | grep -q 'version 212 turn 2 '"

# -T --host alone stays refused.
"$vyr2" -T --host demo >/dev/null 2>&1
check "-T --host alone is refused" test $? -eq 1
exit $fail
