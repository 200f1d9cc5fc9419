# Sourced by the shell tests: a scratch home of their own, removed on exit,
# and the helpers that print each check and remember a failure.
t=$(mktemp -d /tmp/vyr2_cli_XXXXXX)
trap 'rm -rf "$t"' EXIT
cd "$t" || exit 1
export HOME=$t VYR2_SAVE=$t/save TMP=$t/tmp
unset TEMP VYR2_TEMP VYR2_MAPS VYR2_MODS DISPLAY VYR2_DATA
mkdir -p "$t/tmp"

fail=0
check() {  # check DESCRIPTION CONDITION...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
has() { grep -qF -- "$2" "$1"; }  # has FILE TEXT
