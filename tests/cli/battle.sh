#!/usr/bin/env bash
# The battle tool: every scenario prints the same lines on every run, other
# seeds fight other battles, replays fight the same battle again, and battles
# in a land of a saved game are refused cleanly when they cannot be fought.
# Usage: battle.sh VYR2 VYR2TOOL
set -u
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp"
export TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp

data=$(dirname "$tool")/../gamedata
[ -f "$data/plains.v3m" ] || fail "no battle maps in $data"

battle() { "$tool" battle --data "$data" "$@"; }

for s in skirmish archers stalemate castle rout dense mages; do
  battle --scenario $s --seed 5 > "$work/$s.a" || fail "$s: exit $?"
  battle --scenario $s --seed 5 > "$work/$s.b" || fail "$s: second run"
  cmp -s "$work/$s.a" "$work/$s.b" || fail "$s: two runs differ"
  # start x2, winner, rounds, survivors x2, then the checksums from round 0.
  awk 'NR==1||NR==2{ok=$1=="start"} NR==3{ok=$1=="winner"} NR==4{ok=$1=="rounds"}
       NR==5||NR==6{ok=$1=="survivors"} NR==7{ok=$1=="check"&&$2==0} NR>7{ok=$1=="check"}
       !ok{exit 1} END{exit NR<7}' "$work/$s.a" || fail "$s: unexpected lines: $(head -8 "$work/$s.a")"
  battle --scenario $s --seed 5 --replay > "$work/$s.r" || fail "$s: replay: $(tail -1 "$work/$s.r")"
  [ "$(tail -1 "$work/$s.r")" = "replay ok" ] || fail "$s: replay line: $(tail -1 "$work/$s.r")"
  head -n -1 "$work/$s.r" | cmp -s - "$work/$s.a" || fail "$s: the replay run fought another battle"
done
battle --scenario skirmish --seed 6 > "$work/other"
cmp -s "$work/other" "$work/skirmish.a" && fail "seeds 5 and 6 fought the same battle"
ls "$work" | grep -q '^vyr2btl' && fail "replay scratch directory left behind"

# Refusals.
battle --scenario nosuch --seed 1 > /dev/null 2>&1; [ $? -eq 2 ] || fail "unknown scenario"
battle --scenario skirmish --seed 0 > /dev/null 2>&1; [ $? -eq 2 ] || fail "seed 0"
battle --scenario skirmish > /dev/null 2>&1; [ $? -eq 2 ] || fail "no seed"
battle --game "$work/x" --seed 1 > /dev/null 2>&1; [ $? -eq 2 ] || fail "--game without --land"

save=$work/save
mkdir -p "$save"
"$tool" fixture "$save" demo > /dev/null 2>&1 || fail "fixture"
# Each fixture land holds one nation only.
out=$(battle --game "$save/demo" --land 2 --seed 3 2>&1); [ $? -eq 1 ] || fail "one-sided land: $out"
echo "$out" | grep -q "no two sides in land: 2" || fail "one-sided land message: $out"
out=$(battle --game "$save/.." --land 2 --seed 3 2>&1); [ $? -eq 1 ] || fail "bad game name: $out"
echo "$out" | grep -q "not a game name" || fail "bad game name message: $out"
out=$(battle --game "$save/nosuch" --land 2 --seed 3 2>&1); [ $? -eq 1 ] || fail "missing game: $out"
battle --game "$save/demo" --land 500 --seed 3 > /dev/null 2>&1; [ $? -eq 2 ] || fail "land 500"
exit 0
