#!/usr/bin/env bash
# vyr2tool mod check from a shell: a good file, a bad file and a 100 MB one.
# Usage: modcheck.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR=$work HOME=$work

printf '#modname "Good"\n#version 1.5\n#selectweapon 3\n#dmg 11\n#end\n' > "$work/good.vm"
"$tool" mod check "$work/good.vm" --changes > "$work/out" || fail "good file: exit status"
printf 'Good, version 1.05\nerrors 0 warnings 0\nweapon 3 dmg 11\n' | cmp -s - "$work/out" \
  || fail "good file: $(cat "$work/out")"

printf '#modname "Bad"\n#newweapon 12\n' > "$work/bad.vm"
"$tool" mod check "$work/bad.vm" > "$work/out"
[ $? -eq 1 ] || fail "bad file: exit status"
grep -qx "bad.vm:2: error: Bad #newweapon command" "$work/out" || fail "bad file: $(cat "$work/out")"
tail -n 1 "$work/out" | grep -qx "errors 1 warnings 0" || fail "bad file: last line"

truncate -s 100M "$work/huge.vm"
start=$(date +%s%N)
"$tool" mod check "$work/huge.vm" > "$work/out"
[ $? -eq 1 ] || fail "huge file: exit status"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
grep -qx "huge.vm:0: error: mod file too large" "$work/out" || fail "huge file: $(cat "$work/out")"
[ "$ms" -lt 1000 ] || fail "huge file: refused after $ms ms"

"$tool" mod frob > /dev/null 2>&1
[ $? -eq 2 ] || fail "bad arguments: exit status"
echo "modcheck: ok"
