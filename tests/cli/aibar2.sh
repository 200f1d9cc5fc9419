#!/usr/bin/env bash
# Sixteen computer nations at level 2 on a 160-province map, each turn
# hosted by the game as -T --superhost --host -d and read back with
# vyr2tool info: research (score value 5) of every nation in play never
# falls and has grown by turn 30; by turn 50 at least 8 nations have more
# labs and 8 more temples than at turn 1; at some turn 3 or more nations
# have enchantments in force; 20 or more turns log both a ritual chosen
# ("cast spl") and one cast ("Labspell"); by the last turn a nation is out
# (controller -1) or the ranking by lands has changed since the middle turn.
# A check needs the turns it names: a shorter run leaves the later ones out
# (the enchantments are looked for over the whole 100 turns) and scales the
# count of ritual turns to the turns hosted.
# Usage: aibar2.sh VYR2 VYR2TOOL [TURNS] (default 40; the full bar is 100)
set -u
vyr2=$(realpath "$1")
tool=$(realpath "$2")
turns=${3:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/tmp" "$work/maps" "$work/save" "$work/logs"
export HOME=$work VYR2_SAVE=$work/save TMPDIR=$work TMP=$work/tmp TEMP=$work/tmp
unset VYR2_TEMP VYR2_MAPS VYR2_MODS DISPLAY VYR2_DATA
cd "$work" || exit 1

"$tool" mapgen --provinces 160 --seed 11 maps/bar > /dev/null || fail "mapgen: exit $?"
"$tool" newgame save bar --map maps/bar.map --nations 0,1,2,3,4,5,6,7,9,10,11,12,13,14,15,16 \
  --ai 2 --seed 5 > /dev/null || fail "newgame: exit $?"
"$tool" info save/bar > info.1 || fail "info: exit $?"
for t in $(seq 2 "$turns"); do
  rm -f log.txt
  "$vyr2" -T --superhost --host -d bar > out.$t 2> err.$t || fail "turn $t: exit $? $(head -3 err.$t)"
  [ -f log.txt ] && mv log.txt logs/$t
  "$tool" info save/bar > info.$t || fail "info after turn $t: exit $?"
done

nations=$(sed -n 's/^nation \([0-9]*\) .*/\1/p' info.1)
# nation K's controller, lands, score value 5, labs, temples, enchantments in info file F
# word after the word W on the line of kind KIND for nation K in file F
after() { awk -v kind="$2" -v k="$3" -v w="$4" '$1 == kind && $2 == k { for (i = 3; i < NF; i++) if ($i == w) { print $(i + 1); exit } }' "$1"; }
ctl() { after "$1" nation "$2" controller; }
lands() { after "$1" nation "$2" lands; }
v5() { awk -v k="$2" '$1 == "scores" && $2 == k { print $8 }' "$1"; }
hold() { after "$1" holdings "$2" "$3"; }
inplay() { [ "$(ctl "$1" "$2")" = 2 ]; }

failures=0
miss() { echo "MISSED: $*"; failures=$((failures + 1)); }

# Research never falls while a nation plays, and has grown by turn 30.
for k in $nations; do
  prev=$(v5 info.1 $k)
  for t in $(seq 2 "$turns"); do
    inplay info.$t $k || break
    cur=$(v5 info.$t $k)
    [ "$cur" -ge "$prev" ] || miss "nation $k research falls at turn $t ($prev to $cur)"
    prev=$cur
  done
  if [ "$turns" -ge 30 ] && inplay info.30 $k && [ "$(v5 info.30 $k)" -le "$(v5 info.1 $k)" ]; then
    miss "nation $k research $(v5 info.30 $k) at turn 30 ($(v5 info.1 $k) at turn 1)"
  fi
done

# Labs and temples by turn 50.
if [ "$turns" -ge 50 ]; then
  morelabs=0 moretemples=0
  for k in $nations; do
    [ "$(hold info.50 $k labs)" -gt "$(hold info.1 $k labs)" ] && morelabs=$((morelabs + 1))
    [ "$(hold info.50 $k temples)" -gt "$(hold info.1 $k temples)" ] && moretemples=$((moretemples + 1))
  done
  [ "$morelabs" -ge 8 ] || miss "$morelabs nations with more labs at turn 50"
  [ "$moretemples" -ge 8 ] || miss "$moretemples nations with more temples at turn 50"
fi

# Enchantments in force for 3 or more nations in one turn.
mostench=0 enchturn=0
for t in $(seq 1 "$turns"); do
  n=0
  for k in $nations; do [ "$(hold info.$t $k enchantments)" -gt 0 ] && n=$((n + 1)); done
  [ "$n" -gt "$mostench" ] && mostench=$n enchturn=$t
done
if [ "$turns" -ge 100 ] && [ "$mostench" -lt 3 ]; then
  miss "enchantments in force for at most $mostench nations in a turn"
fi

# Turns whose log has a ritual chosen and one cast: 20 of 99 hosted turns,
# in proportion on a shorter run.
ritualturns=0
for t in $(seq 2 "$turns"); do
  [ -f logs/$t ] && grep -aq "cast spl" logs/$t && grep -aq "Labspell" logs/$t && ritualturns=$((ritualturns + 1))
done
want=$(( (20 * (turns - 1) + 98) / 99 ))
[ "$ritualturns" -ge "$want" ] || miss "$ritualturns turns with rituals chosen and cast (want $want)"

# A nation out, or the ranking by lands changed since the middle turn.
ranking() { for k in $nations; do echo "$(lands "$1" $k) $k"; done | sort -k1,1nr -k2,2n | awk '{ print $2 }' | tr '\n' ' '; }
mid=$(( (turns + 1) / 2 ))
out=""
for k in $nations; do [ "$(ctl info.$turns $k)" = -1 ] && out="$out $k"; done
changed=0
[ "$(ranking info.$mid)" != "$(ranking info.$turns)" ] && changed=1
[ -n "$out" ] || [ "$changed" = 1 ] || miss "no nation out and the ranking by lands unchanged from turn $mid"

if grep -ahn "Warning.*out of\|Warning,  out of" logs/* > warnings.txt; then
  miss "capacity warnings: $(head -3 warnings.txt)"
fi

for t in $(printf '%s\n' 1 30 50 100 "$turns" | sort -nu); do
  [ "$t" -le "$turns" ] || continue
  echo "turn $t (nation:v5/labs/temples/enchantments): $(for k in $nations; do
    echo -n "$k:$(v5 info.$t $k)/$(hold info.$t $k labs)/$(hold info.$t $k temples)/$(hold info.$t $k enchantments) "
  done)"
done
echo "enchantments for $mostench nations at turn $enchturn; ritual turns $ritualturns of $((turns - 1))"
echo "out:${out:- none}; ranking by lands turn $mid: $(ranking info.$mid)"
echo "ranking by lands turn $turns: $(ranking info.$turns)"
[ "$failures" -eq 0 ] || fail "$failures checks missed"
