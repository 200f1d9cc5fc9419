#!/usr/bin/env bash
# vyr2tool's help from a shell: the command list (the same as the README's),
# each command's usage, an unknown command, and crc on the world file.
# Usage: tool.sh VYR2 VYR2TOOL (VYR2 is not used)
set -u
tool=$2
readme=$(dirname "$0")/../../README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export TMPDIR=$work

"$tool" --help > "$work/list" 2> "$work/err" || fail "--help exit status"
[ -s "$work/err" ] && fail "--help wrote to stderr"
"$tool" -h | cmp -s - "$work/list" || fail "-h differs from --help"
"$tool" > /dev/null 2> "$work/none"
[ $? -eq 2 ] || fail "no command: exit status"
cmp -s "$work/none" "$work/list" || fail "no command: not the command list"
"$tool" frobnicate > /dev/null 2> "$work/unknown"
[ $? -eq 2 ] || fail "unknown command: exit status"
head -n 1 "$work/unknown" | grep -qx "vyr2tool: unknown command: frobnicate" \
  || fail "unknown command: $(head -n 1 "$work/unknown")"

# The README shows the list as it is printed, indented as a code block.
mapfile -t want < <(sed 's/^/    /' "$work/list")
mapfile -t have < "$readme"
found=0
for i in "${!have[@]}"; do
  [ "${have[$i]}" = "${want[0]}" ] || continue
  same=1
  for j in "${!want[@]}"; do [ "${have[$((i + j))]:-}" = "${want[$j]}" ] || same=0; done
  [ $same = 1 ] && found=1
done
[ $found = 1 ] || fail "the README's vyr2tool list differs from vyr2tool --help"

# Every listed command has its usage, with its exit status.
names=$(sed -n 's/^  \([a-z]*\) .*/\1/p' "$work/list")
[ "$(echo "$names" | wc -w)" -ge 5 ] || fail "too few commands listed: $names"
for n in $names; do
  for h in --help -h; do
    "$tool" "$n" "$h" > "$work/usage" 2>&1 || fail "$n $h: exit status"
    head -n 1 "$work/usage" | grep -q "^usage: vyr2tool $n " || fail "$n $h: $(head -n 1 "$work/usage")"
    grep -q "^Exit status: 0 " "$work/usage" || fail "$n $h: no exit status"
  done
done

# crc on the world file: it carries no checksum.
"$tool" fixture "$work/save" demo > /dev/null 2>&1 || fail "fixture"
out=$("$tool" crc "$work/save/demo/ftherlnd")
[ $? -eq 2 ] || fail "crc of the world file: exit status"
[ "$out" = "$work/save/demo/ftherlnd: this kind of file carries no checksum (world file)" ] \
  || fail "crc of the world file: $out"
"$tool" crc "$work/save/demo/abysia.2h" > /dev/null || fail "crc of an orders file"
echo "tool: ok"
