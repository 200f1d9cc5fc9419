#!/usr/bin/env bash
# Personal rituals from the shell on the rituals fixture: given through
# vyr2tool orders, hosted with a seed, read back with info and dump
# --messages: the raven feast on Redcliff's corpses, and the Fate of
# Oedipus a turn after the Eyes of God were cast.
# Usage: rituals2.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/common.bash"
# A fresh rituals fixture as SAVEDIR/rit.
fixture() {
  rm -rf "$1" && mkdir -p "$1" && "$tool" fixture "$1" rit --scenario rituals >"$1.fixture"
}
# Hosts SAVEDIR/rit one turn with seed 11 from SAVEDIR: the exit status.
host() { (cd "$1" && "$tool" host "$1/rit" --seed 11 -dd >host.out 2>host.err); }
msgs() { "$tool" dump --messages "$1"; }  # msgs TURNFILE

# The raven feast on Redcliff (land 4): 100 + 44 corpses make 4 death gems.
fixture "$t/r" || exit 1
check "the raven feast is ordered" \
  has <("$tool" orders "$t/r/rit" 0 --order 7,9,120,0,4) "com 7 order 9 120 0 4"
host "$t/r"
check "the raven feast's turn hosts" test $? -eq 0
check "the raven feast reports 4 death gems" \
  has <(msgs "$t/r/rit/abysia.trn") \
  'msg 2 7 0 0 "Ilona has cast Raven Feast.\n\nThe ravens found plenty of corpses to feed on and returned in order to be harvested for 4 death gems."'
check "the death gems are in the store" \
  has <("$tool" info "$t/r/rit" --gems) "gems 0 300 300 300 300 300 304 300 300"
check "the corpses are gone" \
  grep -q '^land 4 .* corpses 0 0 ' <("$tool" info "$t/r/rit" --lands)

# The Eyes of God one turn, the Fate of Oedipus the next.
fixture "$t/f" || exit 1
"$tool" orders "$t/f/rit" 0 --order 7,9,32,60 >/dev/null || fail=1
host "$t/f"
check "the Eyes of God are in force" \
  grep -q '^ench [0-9]* number 15 spell 32 owner 0 land -1 ' <("$tool" info "$t/f/rit" --enchantments)
check "the Fate of Oedipus is ordered" \
  has <("$tool" orders "$t/f/rit" 1 --order 8,9,130,0) "com 8 order 9 130 0 0"
host "$t/f"
check "the Fate of Oedipus turn hosts" test $? -eq 0
check "the Eyes of God have ended" \
  test -z "$("$tool" info "$t/f/rit" --enchantments | grep ' number 15 ')"
check "the seer's nation is told" \
  has <(msgs "$t/f/rit/abysia.trn") \
  'msg 0 0 0 0 "Suddenly blood burst from the eyes of Ilona. The allseeing eyes are now lost."'
check "the caster's report names the blinded seer" \
  has <(msgs "$t/f/rit/atlantis.trn") \
  'msg 2 8 0 0 "Osric has cast Fate of Oedipus.\n\nBlood burst from the eyes of Ilona. The allseeing eyes are now gone."'

exit $fail
