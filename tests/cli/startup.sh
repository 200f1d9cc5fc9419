#!/usr/bin/env bash
# The game executable from a shell: version, usage and the environment it
# lists, unknown switches, text-only refusal, the debug log and the refusal
# to run without a display. Runs in a fresh directory with every
# directory variable pointing into it and no display.
set -u
vyr2=$(realpath "$1")
t=$(mktemp -d /tmp/vyr2_cli_XXXXXX)
trap 'rm -rf "$t"' EXIT
cd "$t" || exit 1
export HOME=$t VYR2_DATA=$t/data VYR2_SAVE=$t/save TMP=$t/tmp
unset TEMP VYR2_TEMP VYR2_MAPS VYR2_MODS DISPLAY
mkdir -p "$t/tmp"

fail=0
check() {  # check DESCRIPTION CONDITION...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
run() {  # run ARGS...: sets out, err, rc
  "$vyr2" "$@" >"$t/out" 2>"$t/err"
  rc=$?
  out=$(cat "$t/out")
  err=$(cat "$t/err")
}

run --version
check "--version line" grep -Eqx 'Zazeroved UZ, version 2\.14 \([A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\)' "$t/out"
check "--version prints one line" test "$(wc -l <"$t/out")" -eq 1
check "--version exits 1" test "$rc" -eq 1

run -h
cp "$t/out" "$t/usage"
check "-h usage first line" test "$(head -n 1 "$t/usage")" = "usage: vyr2 [option(s)] [gamename]"
check "-h lists --hours" grep -qxF -- "-h  --hours X       Set host interval in hours" "$t/usage"
check "-h lists --waveout" grep -qxF -- "    --waveout       Use waveout for sound" "$t/usage"
check "-h exits 1" test "$rc" -eq 1
run --help
check "--help is the same text" cmp -s "$t/out" "$t/usage"
entry() {  # entry VAR: the variable's line in the usage and the indented ones under it
  awk -v v="$1" '$1 == v { on = 1; print; next } on && /^ / { print; next } { on = 0 }' "$t/usage"
}
for v in VYR2_DATA VYR2_SAVE VYR2_MAPS VYR2_MODS VYR2_TEMP; do
  check "--help lists $v and its default" grep -q "(default " <(entry "$v")
done
check "--help lists SDL_VIDEODRIVER" grep -q "video driver" <(entry SDL_VIDEODRIVER)
check "--help names vyr2tool's place" grep -qF "build/tools/vyr2tool" "$t/usage"

run --bogus -w
check "unknown switch text" test "$out" = "unknown switch: --bogus"
check "unknown switch exits 1" test "$rc" -eq 1
check "unknown switch opens no window" test -z "$err"
check "unknown switch writes no log" test ! -e log.txt

echo stale >log.txt
run --textonly
check "--textonly alone refused on stderr" grep -qxF "Text only mode can only be used with --tcpserver" "$t/err"
check "--textonly alone exits 1" test "$rc" -eq 1
check "no -d: old log removed, none written" test ! -e log.txt
check "temporary directory removed" test -z "$(ls -A "$t/tmp")"

run -d -d --textonly
check "-d -d exits 1" test "$rc" -eq 1
printf '\n-------------------------\n----- DUZOVODOZ ---------\n-------------------------\n\ndbglevel 2 pc_endian\n' >"$t/banner"
check "-d -d banner" cmp -s "$t/banner" <(head -c "$(wc -c <"$t/banner")" log.txt)
check "-d -d datapath line" grep -qxF "datapath='$t/data'" log.txt
check "-d -d savepath line" grep -qxF "savepath='$t/save'" log.txt
check "-d -d temppath line" grep -Eqx "temppath='$t/tmp/vyr[0-9]+'" log.txt
check "-d -d fatal message logged" grep -qxF "Text only mode can only be used with --tcpserver" log.txt

rm -f log.txt
run -dT
check "-dT: level 1 banner" grep -qx "dbglevel 1 pc_endian" log.txt

rm -f log.txt
SDL_VIDEODRIVER=vyr2_none run -d -w
check "no video device: the window's fatal stop" grep -qxF "Failed to init OpenGL" "$t/err"
check "no video device exits 1" test "$rc" -eq 1
check "no video device: graphics released" grep -qxF "flushopengl" log.txt
check "no video device: temporary directory removed" test -z "$(ls -A "$t/tmp")"

# No display and no driver asked for: SDL's windowless fallback is refused
# with a reason, the terminal is left alone, and the program ends at once.
rm -f log.txt
env -u SDL_VIDEODRIVER -u DISPLAY timeout 30 "$vyr2" -w </dev/null >"$t/out" 2>"$t/err"
rc=$?
check "no display: exits 1 (not a timeout)" test "$rc" -eq 1
check "no display: says so first" grep -q "^no display: DISPLAY is not set" "$t/err"
check "no display: the window's fatal stop" grep -qxF "Failed to init OpenGL" "$t/err"
check "no display: no terminal escapes" test "$(tr -d '\033' <"$t/out" | wc -c)" -eq "$(wc -c <"$t/out")"
check "no display: temporary directory removed" test -z "$(ls -A "$t/tmp")"

exit $fail
