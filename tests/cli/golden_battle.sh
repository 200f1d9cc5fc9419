#!/usr/bin/env bash
# Golden battle transcripts: every scenario's full battle output for a few
# seeds matches the file kept in tests/golden/battle/. On a mismatch prints
# the unified diff of the first case that differs.
# Usage: golden_battle.sh VYR2 VYR2TOOL
set -u
tool=$2
golden=$(dirname "$0")/../golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

data=$(dirname "$tool")/../gamedata
[ -f "$data/plains.v3m" ] || fail "no battle maps in $data"
[ -d "$golden/battle" ] || fail "no $golden/battle"

bash "$golden/run.sh" "$tool" "$data" "$work/out" || fail "a battle did not finish"

bad=0
for f in $(cd "$work/out" && ls); do
  if [ ! -f "$golden/battle/$f" ]; then
    echo "golden: no expectation for $f"
    bad=$((bad + 1))
  elif ! cmp -s "$golden/battle/$f" "$work/out/$f"; then
    if [ $bad -eq 0 ]; then
      echo "golden: $f differs (first mismatch):"
      diff -u --label "expected $f" --label "fought $f" "$golden/battle/$f" "$work/out/$f" | head -n 60
    else
      echo "golden: $f differs"
    fi
    bad=$((bad + 1))
  fi
done
for f in $(cd "$golden/battle" && ls); do
  [ -f "$work/out/$f" ] || { echo "golden: $f is not fought any more"; bad=$((bad + 1)); }
done
[ $bad -eq 0 ] || fail "$bad golden battle transcripts differ; if the rules changed on purpose, run tests/golden/update.sh BUILDDIR and give the reason in the commit message"
echo "golden: $(ls "$work/out" | wc -l) battles as expected"
exit 0
