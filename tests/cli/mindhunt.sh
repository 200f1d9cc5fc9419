#!/usr/bin/env bash
# A mind hunt from the shell on the rituals fixture: nation 0's mage hunts
# in Thornhold, where nation 1's level-9 astral mage stands and severs the
# hunter's astral cord; both nations read of it.
# Usage: mindhunt.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/common.bash"
mkdir -p "$t/a"

"$tool" fixture "$t/a" rit --scenario rituals >"$t/a.fixture" || exit 1
check "the fixture prints both mages" \
  test "$(grep '^mage ' "$t/a.fixture")" = "$(printf 'mage 0 7 1\nmage 1 8 2')"
# Mind Hunt (spell 123, 25 astral gems) aimed at Thornhold (land 2).
"$tool" orders "$t/a/rit" 0 --order 7,9,123,25,2 >"$t/orders.out" 2>"$t/orders.err"
check "the mind hunt is ordered" has "$t/orders.out" "com 7 order 9 123 25 2"
(cd "$t/a" && "$tool" host "$t/a/rit" --seed 11 -dd >host.out 2>host.err); rc=$?
check "the turn hosts" test "$rc" -eq 0
"$tool" dump --messages "$t/a/rit/abysia.trn" >"$t/abysia.msgs" || fail=1
"$tool" dump --messages "$t/a/rit/atlantis.trn" >"$t/atlantis.msgs" || fail=1
check "the hunter's nation reads of the severed cord in the cast report" \
  has "$t/abysia.msgs" 'msg 2 7 0 0 "Ilona has cast Mind Hunt.\n\nA hostile mage discovered Ilona'"'"'s astral cord and severed it. Ilona became feeble minded and will probably never fully recover."'
check "the astral mage's nation reads that its mage severed it" \
  has "$t/atlantis.msgs" 'msg 2 8 0 0 "Osric discovered a hostile mage scrying upon your land. Osric severed the astral cord of the mage called Ilona. This will probably render the enemy insane for life."'
check "no mental attack follows the cut" \
  test "$(grep -c 'mentally attacked' "$t/abysia.msgs" "$t/atlantis.msgs" | awk -F: '{ s += $2 } END { print s }')" -eq 0
exit $fail
