#!/usr/bin/env bash
# Wishes from the shell: vyr2tool wish reads typed wishes as the dialog
# does; on the rituals fixture a Wish order takes its wish through
# vyr2tool orders --wish and the host grants it (gems, an arena).
# Usage: wish.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/common.bash"

# vyr2tool wish: the phrase, what it prints, its exit status.
while IFS='|' read -r text want rc; do
  out=$("$tool" wish --seed 3 "$text"); got=$?
  check "\"$text\" is $want" test "$out" = "$want" -a "$got" -eq "$rc"
done <<'EOF'
the Champion's Trident|wish 10001 1|0
Champion's Trident|wish 10001 1|0
defend the world|wish 10008 0|0
defend my people|wish 10012 1|0
kill the god of ulm and abysia|wish 10014 0|0
lots of gems|wish 10005 25|0
an army|wish 10010 300|0
death|wish 10013 1|0
a death match|wish 10016 1|0
riches|wish 10004 3000|0
nothing|wish given up|1
|wish given up|1
a crown of stars|I cannot give you that|1
EOF
a=$("$tool" wish --seed 9 anything); b=$("$tool" wish --seed 9 anything)
check "one seed draws one wish for anything" test "$a" = "$b"
"$tool" wish >/dev/null 2>"$t/usage.err"
check "no text is a usage error" test $? -eq 2
check "the usage is shown" has "$t/usage.err" "usage: vyr2tool wish [--seed S] TEXT"

# A fresh rituals fixture as SAVEDIR/rit.
fixture() {
  rm -rf "$1" && mkdir -p "$1" && "$tool" fixture "$1" rit --scenario rituals >"$1.fixture"
}
host() { (cd "$1" && "$tool" host "$1/rit" --seed 11 >host.out 2>host.err); }
wishspell=109  # "Wish": 150 blood slaves

fixture "$t/a" || exit 1
cp -r "$t/a" "$t/b"
"$tool" orders "$t/a/rit" 0 --order 7,9,$wishspell,150 --wish "lots of gems" >"$t/a.orders" 2>&1
check "a wish typed after the Wish order is its A3" has "$t/a.orders" "com 7 order 9 $wishspell 150 10005"
"$tool" orders "$t/b/rit" 0 --order 7,9,$wishspell,150 --wish "nothing" >"$t/b.orders" 2>&1
check "a wish given up leaves A3 0" has "$t/b.orders" "com 7 order 9 $wishspell 150 0"
host "$t/a"; rca=$?
host "$t/b"; rcb=$?
check "both turns host" test "$rca" -eq 0 -a "$rcb" -eq 0
ga=$("$tool" info "$t/a/rit" --gems | grep '^gems 0 ')
gb=$("$tool" info "$t/b/rit" --gems | grep '^gems 0 ')
check "the wish for gems adds 25 of each kind, no blood slaves" \
  test "$(paste -d' ' <(echo "$ga") <(echo "$gb") |
    awk '{ for (i = 3; i <= 10; i++) printf "%d ", $i - $(i + 10) }')" = "25 25 25 25 25 25 25 0 "
check "the gems wish is reported" \
  has <("$tool" dump --messages "$t/a/rit/abysia.trn") "Suddenly huge amounts of magic gems appeared in the laboratory."

fixture "$t/c" || exit 1
"$tool" orders "$t/c/rit" 0 --order 7,9,$wishspell,150 --wish "an arena game" >/dev/null || fail=1
"$tool" orders "$t/c/rit" 1 --order 8,9,$wishspell,150 --wish "a fire drake" >"$t/c.orders" || fail=1
check "a monster's name is its wish" has "$t/c.orders" "com 8 order 9 $wishspell 150 10002"
host "$t/c"
check "the wished monster stands in the caster's province" \
  grep -q '^unit [0-9]* type 523 owner 1 ' <("$tool" info "$t/c/rit" --units 2)
check "the summon is reported" \
  has <("$tool" dump --messages "$t/c/rit/atlantis.trn") "Suddenly a Fire Drake appeared in the laboratory."
check "the arena wish opens the arena the same turn" \
  grep -q '^ench [0-9]* number 38 spell [0-9-]* owner [0-9-]* land 0 ' <("$tool" info "$t/c/rit" --enchantments)

# Refusals: nothing written.
fixture "$t/d" || exit 1
cp "$t/d/rit/abysia.2h" "$t/d.2h" 2>/dev/null || : >"$t/d.2h"
"$tool" orders "$t/d/rit" 0 --order 7,9,$wishspell,150 --wish "a crown of stars" >/dev/null 2>"$t/d1.err"
check "a wish not understood is refused" test $? -eq 1
check "its reason" has "$t/d1.err" "--wish a crown of stars: I cannot give you that"
"$tool" orders "$t/d/rit" 0 --wish "lots of gems" >/dev/null 2>"$t/d2.err"
check "a wish without a Wish order is refused" test $? -eq 1
check "the reason names the Wish order" has "$t/d2.err" "it must follow an order of a Wish ritual"
check "nothing was written" cmp -s "$t/d.2h" "$t/d/rit/abysia.2h"
exit $fail
