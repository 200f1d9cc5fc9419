#!/usr/bin/env bash
# Ritual orders from the shell on the rituals fixture: given through
# vyr2tool orders, hosted with a seed, read back with info and dump
# --messages: global enchantments, domes, far summons and unique lords.
# Crafted raw orders leave the host running and gain no gems;
# two copies hosted with one seed end byte-identical.
# Usage: rituals.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/common.bash"
gems() { "$tool" info "$1" --gems | grep '^gems '; }  # gems SAVEDIR/GAME
# A fresh rituals fixture as SAVEDIR/rit, its output in SAVEDIR.fixture.
fixture() {
  rm -rf "$1" && mkdir -p "$1" && "$tool" fixture "$1" rit --scenario rituals >"$1.fixture"
}
# Hosts SAVEDIR/rit one turn with seed 11 from SAVEDIR, logging into
# SAVEDIR/log.txt: the exit status.
host() { (cd "$1" && "$tool" host "$1/rit" --seed 11 -dd >host.out 2>host.err); }
# 1 when no gem stock of FILE2's lines exceeds FILE1's.
nogain() {
  paste -d' ' "$1" "$2" | awk '{ for (i = 3; i <= 10; i++) if ($(i + 10) > $i) bad = 1 } END { exit bad }'
}

fixture "$t/a" || exit 1
check "the fixture prints both mages" \
  test "$(grep '^mage ' "$t/a.fixture")" = "$(printf 'mage 0 7 1\nmage 1 8 2')"

# A global enchantment ordered with 10 extra air gems, taken at once.
"$tool" orders "$t/a/rit" 0 --order 7,9,30,50 >"$t/orders.out" 2>"$t/orders.err"
check "a ritual order is given" has "$t/orders.out" "com 7 order 9 30 50 0"
"$tool" orders "$t/a/rit" 0 --order 7,9,30,39 >/dev/null 2>"$t/short.err"
check "too few gems for the ritual are refused" has "$t/short.err" "the gems must be 40..300"
"$tool" orders "$t/a/rit" 1 --order 8,9,67,20 >/dev/null
check "a dome is aimed at the caster's province" \
  has <("$tool" orders "$t/a/rit" 1) "com 8 order 9 67 20 2"

# Two copies hosted with one seed.
cp -r "$t/a" "$t/b"
host "$t/a"; rca=$?
host "$t/b"; rcb=$?
check "the ritual turn hosts" test "$rca" -eq 0 -a "$rcb" -eq 0
check "two copies hosted with one seed are byte-identical" \
  diff -r -x log.txt -x host.out -x host.err "$t/a/rit" "$t/b/rit"
check "the host reports the same turn" \
  test "$(sed 's/ ms [0-9]*//' "$t/a/host.out")" = "$(sed 's/ ms [0-9]*//' "$t/b/host.out")"
gems "$t/a/rit" >"$t/a.gems"
check "the order's gems were spent" has "$t/a.gems" "gems 0 300 250 300"
"$tool" info "$t/a/rit" --enchantments >"$t/a.ench" || fail=1
check "the fixture's enchantment counts down a turn" \
  has "$t/a.ench" "ench 0 number 12 spell 0 owner 0 land 2 turns 3 might 10 caster 0"
check "the global enchantment stands at 999 turns after its turn" \
  grep -q '^ench [0-9]* number 10 spell 30 owner 0 land -1 turns 999 might [0-9]* caster 22$' "$t/a.ench"
for stem in abysia atlantis; do
  check "the global enchantment's announcement reaches $stem" \
    has <("$tool" dump --messages "$t/a/rit/$stem.trn") \
    "The Tide Mother, Keeper of the Ring. has cast a global enchantment."
done
check "a dome loses its first turn the same turn" \
  grep -q '^ench [0-9]* number 60 spell 67 owner 1 land 2 turns 1 might [0-9]* caster 23$' "$t/a.ench"
check "the mage still stands in Greywater" has <("$tool" info "$t/a/rit" --units 1) "com 7"

# A monthly unique lord of a class of one: he answers, then no one does.
fixture "$t/d" || exit 1
"$tool" orders "$t/d/rit" 0 --order 7,60,302,70 >/dev/null || fail=1
host "$t/d"
"$tool" dump --messages "$t/d/rit/abysia.trn" >"$t/d1.msgs"
host "$t/d"
"$tool" dump --messages "$t/d/rit/abysia.trn" >"$t/d2.msgs"
check "a monthly unique lord answers" \
  grep -q 'Ilona has cast King of Banefires.\\n\\n[^N].* answered the spell."' "$t/d1.msgs"
check "then no one answers the spell" \
  has "$t/d2.msgs" 'Ilona has cast King of Banefires.\n\nNo one answered the spell."'
check "the monthly renewal takes the gems each turn" \
  has <(gems "$t/d/rit") "gems 0 90 300 300"

# A far summon against the independents of Ashen Barrens: the caster's
# nation gets the battle's report and its replay.
fixture "$t/e" || exit 1
"$tool" orders "$t/e/rit" 1 --order 8,9,286,30,6 >/dev/null || fail=1
host "$t/e"
check "a far summon fights its battle" has "$t/e/host.out" "battles 1"
check "a far summon gives the caster's nation the replay" \
  has <("$tool" dump "$t/e/rit/atlantis.trn") "replays: 1"
check "and the battle's report" \
  grep -q '^msg 4 [0-9]* 6 0 "There was a battle in Ashen Barrens' \
  <("$tool" dump --messages "$t/e/rit/atlantis.trn")

# Crafted raw orders: a spell outside the rows, negative gems for a
# monthly renewal, a far ritual at a land outside the map.
fixture "$t/c" || exit 1
gems "$t/c/rit" >"$t/c.before"
"$tool" orders "$t/c/rit" 0 --raw --order 7,9,900,0,0 --order 1,60,30,-50,0 >/dev/null ||
  fail=1
"$tool" orders "$t/c/rit" 1 --raw --order 8,9,286,0,99 >/dev/null || fail=1
host "$t/c"; rc=$?
check "crafted raw ritual orders leave the host running" test "$rc" -eq 0
check "the turn was hosted" has "$t/c/host.out" "turn 2 "
check "a battle ritual aimed off the map is refused with a warning" \
  grep -aq '^\*\*\* Warning: .*com8' "$t/c/log.txt"
gems "$t/c/rit" >"$t/c.after"
check "crafted raw ritual orders gain no gems" nogain "$t/c.before" "$t/c.after"

exit $fail
