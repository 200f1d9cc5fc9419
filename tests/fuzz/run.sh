#!/usr/bin/env bash
# Builds the game-file fuzz targets with clang in build-fuzz/, makes a seed
# corpus from a fixture game directory and runs each target for a fixed
# time under AddressSanitizer and UndefinedBehaviorSanitizer. Inputs that
# crash are kept in tests/fuzz/regress/<target>/, which the unit tests
# replay. Usage: tests/fuzz/run.sh [SECONDS_PER_TARGET [CMAKE_OPTIONS...]]
# (default 15 seconds; VYR2_FUZZ_BUILD names another build directory).
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-15}
[ $# -gt 0 ] && shift
if ! command -v clang++ > /dev/null; then
  echo "fuzz: SKIP (no clang++)"
  exit 0
fi
build=${VYR2_FUZZ_BUILD:-build-fuzz}
targets="header world turn orders replay tmpfl"
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
list="fuzz_seeds fuzz_fixture"
for t in $targets; do list="$list fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" --target $list > /dev/null
bin=$build/tests/fuzz
if [ ! -x "$bin/fuzz_header" ]; then
  echo "fuzz: SKIP (libFuzzer not available)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/save" "$work/tmp"
TMP=$work/tmp TEMP=$work/tmp "$bin/fuzz_fixture" "$work/save" seed > /dev/null
for t in $targets; do mkdir -p "$work/corpus/$t" "tests/fuzz/regress/$t"; done
"$bin/fuzz_seeds" "$work/save/seed" "$work/corpus"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in $targets; do
  log=$work/$t.log
  if (cd "$work" && "$OLDPWD/$bin/fuzz_$t" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$OLDPWD/tests/fuzz/regress/$t/" \
        "corpus/$t") > "$log" 2>&1; then
    echo "fuzz $t: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz $t: FAILED, input kept in tests/fuzz/regress/$t/"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
