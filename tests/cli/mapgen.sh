#!/usr/bin/env bash
# vyr2tool mapgen and map check: generated maps read back, the same bytes
# twice, and each refusal with its reason and nothing written.
# Usage: mapgen.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work" || exit 1

"$tool" mapgen --provinces 9 --seed 3 a/m9 2>err && fail "mapgen into a missing directory"
mkdir -p a b
for n in 1 9 120 498; do
  "$tool" mapgen --provinces $n --seed 3 a/m$n || fail "mapgen $n"
  "$tool" mapgen --provinces $n --seed 3 b/m$n || fail "mapgen $n again"
  cmp -s a/m$n.map b/m$n.map && cmp -s a/m$n.tga b/m$n.tga || fail "two runs at $n differ"
  "$tool" map check a/m$n.map > check 2> err || fail "map check $n: $(cat err)"
  grep -qx "provinces $n" check || fail "$n: $(head -3 check)"
  [ "$(grep -c '^land ' check)" = $n ] || fail "$n: province lines"
  grep -q '^starts' check || fail "$n: no starts line"
done
grep -qx "title A map with 498 provinces." check || fail "title: $(head -1 check)"
[ "$(wc -w < <(tail -1 check))" -ge 18 ] || fail "498: fewer than 17 starts"
"$tool" mapgen --provinces 498 --seed 4 b/m498 || fail "mapgen seed 4"
cmp -s a/m498.tga b/m498.tga && fail "another seed gave the same image"

# refusals of mapgen: exit 1, a reason, nothing written
for n in 0 499 -3; do
  "$tool" mapgen --provinces $n --seed 1 a/bad 2> err
  [ $? = 1 ] || fail "mapgen $n: exit status"
  grep -q "outside 1..498" err || fail "mapgen $n: $(cat err)"
  ls a/bad.* > /dev/null 2>&1 && fail "mapgen $n wrote a file"
done

# refusals of map check: each variant of the 9-province map
refuse() {  # NAME REASON: map check of c/NAME.map exits 1 with the reason
  "$tool" map check c/$1.map > out 2> err
  [ $? = 1 ] || fail "$1: exit status"
  grep -q "^title" out && fail "$1: printed the map"
  grep -q "^map c/$1.map: .*$2" err || fail "$1: $(cat err)"
}
mkdir c
cp a/m9.tga c/
variant() {  # NAME SED: the map with one change
  sed "$2" a/m9.map > c/$1.map
}
variant unknown 's/^#vyrversion 175/#frobnicate 3/'; refuse unknown "unknown keyword #frobnicate"
variant terrain '$a #terrain 10 4'; refuse terrain "#terrain province 10"
variant neighbour '$a #neighbour 1 12'; refuse neighbour "#neighbour province 12"
variant start '$a #start 40'; refuse start "#start province 40"
variant specstart '$a #specstart 2 10'; refuse specstart "#specstart province 10"
variant nostart '$a #nostart 10'; refuse nostart "#nostart province 10"
variant landname '$a #landname 10 "x"'; refuse landname "#landname province 10"
variant version 's/^#vyrversion 175/#vyrversion 215/'; refuse version "Duzovodoz version is too old"
variant old 's/^#vyr2title/#title/'; refuse old "is from Duzovodoz I"
variant noimage '/^#imagefile/d'; refuse noimage "has no imagefile"
variant path 's|^#imagefile .*|#imagefile ../m9.tga|'; refuse path "not a plain file name"
variant missing 's|^#imagefile .*|#imagefile none.tga|'; refuse missing "none.tga"
variant manystarts '$a #start 1'; for i in $(seq 100); do echo "#start 1" >> c/manystarts.map; done
refuse manystarts "too many #start"
tga() {  # NAME: a map naming c/NAME.tga
  sed "s|^#imagefile .*|#imagefile $1.tga|" a/m9.map > c/$1.map
}
size=$(stat -c %s a/m9.tga)
tga short; head -c $((size - 1)) a/m9.tga > c/short.tga; refuse short "ends early"
tga header; { printf '\0\0\3'; tail -c +4 a/m9.tga; } > c/header.tga; refuse header "unsup tga type"
tga zero; { head -c 12 a/m9.tga; printf '\0\0'; tail -c +15 a/m9.tga; } > c/zero.tga; refuse zero "bad size w0"
tga big; { head -c 12 a/m9.tga; printf '\x21\x4e'; tail -c +15 a/m9.tga; } > c/big.tga; refuse big "bad size w20001"
exit 0
