#!/usr/bin/env bash
# Writes the battle tool's full output for every golden case into OUTDIR,
# one file per case named SCENARIO.SEED, the cases fought in parallel.
# Usage: run.sh VYR2TOOL DATADIR OUTDIR
set -u
[ $# -eq 3 ] || { echo "usage: run.sh VYR2TOOL DATADIR OUTDIR" >&2; exit 2; }
tool=$1 data=$2 out=$3
mkdir -p "$out" || exit 1
# Replays and battles may make scratch directories: keep them in our own.
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch tool data out

# Every scenario over three seeds; the long stress battle for one seed.
cases() {
  local s k
  for s in skirmish archers dense huge stalemate castle rout mages; do
    for k in 1 2 3; do echo "$s $k"; done
  done
  echo "stress 1"
}

# shellcheck disable=SC2016
cases | xargs -P "$(nproc)" -n 2 bash -c '
  "$tool" battle --data "$data" --scenario "$0" --seed "$1" > "$out/$0.$1" 2>&1 && exit 0
  echo "golden: $0 seed $1: exit $?" >&2; exit 1'
