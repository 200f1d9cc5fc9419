#!/usr/bin/env bash
# Builds the game-file fuzz targets with clang in build-fuzz/, makes a seed
# corpus from a fixture game directory and runs each target for a fixed
# time under AddressSanitizer and UndefinedBehaviorSanitizer (the battle
# target fights every battle of each world the reader accepts). Inputs that
# crash are kept in tests/fuzz/regress/<target>/, which the unit tests
# replay. Usage: tests/fuzz/run.sh [SECONDS_PER_TARGET [CMAKE_OPTIONS...]]
# (default 15 seconds; VYR2_FUZZ_BUILD names another build directory,
# relative to the top of the tree or absolute).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
export LC_ALL=C  # one sort order for ls and comm
secs=${1:-15}
[ $# -gt 0 ] && shift
if ! command -v clang++ > /dev/null; then
  echo "fuzz: SKIP: no clang++ on PATH"
  exit 0
fi
build=${VYR2_FUZZ_BUILD:-build-fuzz}
case $build in /*) ;; *) build=$root/$build ;; esac
# A build directory made with another compiler would be wiped by the
# reconfigure below; refuse it rather than lose that build.
if [ -f "$build/CMakeCache.txt" ] &&
   ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  echo "fuzz: FAILED: $build is configured for another compiler; name a clang build directory" >&2
  exit 1
fi
targets="header world turn orders replay tmpfl battle tga trs q3f mod"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
       -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$work/cmake.log" 2>&1; then
  echo "fuzz: FAILED: cmake configure of $build" >&2
  tail -n 30 "$work/cmake.log" >&2
  exit 1
fi
if ! grep -q '^VYR2_HAVE_LIBFUZZER:INTERNAL=1$' "$build/CMakeCache.txt"; then
  echo "fuzz: SKIP: clang++ cannot link -fsanitize=fuzzer (no libFuzzer)"
  exit 0
fi
list="fuzz_seeds fuzz_fixture mkart"
for t in $targets; do list="$list fuzz_$t"; done
# shellcheck disable=SC2086
if ! cmake --build "$build" -j "$(nproc)" --target $list > "$work/build.log" 2>&1; then
  echo "fuzz: FAILED: build of the fuzz targets in $build" >&2
  tail -n 30 "$work/build.log" >&2
  exit 1
fi
bin=$build/tests/fuzz

mkdir -p "$work/save" "$work/tmp"
(cd "$work" && TMP=$work/tmp TEMP=$work/tmp "$bin/fuzz_fixture" "$work/save" seed > /dev/null)
for t in $targets; do mkdir -p "$work/corpus/$t"; done
"$bin/fuzz_seeds" "$work/save/seed" "$work/corpus"
# The image and sprite targets start from the generated artwork's small files.
mkdir -p "$work/art"
"$build/tools/mkart" "$work/art"
cp "$work/art"/guibar.tga "$work/art"/guihbar.tga "$work/art"/expl_white.tga "$work/corpus/tga/"
cp "$work/art"/flag.trs "$work/art"/tree.trs "$work/art"/ship.trs "$work/corpus/trs/"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in $targets; do
  log=$work/$t.log
  keep=tests/fuzz/regress/$t
  mkdir -p "$keep"
  ls -A "$keep" > "$work/$t.before"
  # TMPDIR: the battle target writes its battle maps there.
  if (cd "$work" && TMPDIR=$work/tmp "$bin/fuzz_$t" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$root/$keep/" "corpus/$t") > "$log" 2>&1; then
    echo "fuzz $t: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    ls -A "$keep" > "$work/$t.after"
    kept=$(comm -13 "$work/$t.before" "$work/$t.after" | sed "s|^|$keep/|")
    if [ -n "$kept" ]; then
      echo "fuzz $t: FAILED, input kept in:"
      echo "$kept" | sed 's/^/  /'
    else
      echo "fuzz $t: FAILED, no input kept (the target stopped without writing one)"
    fi
    tail -n 30 "$log"
    status=1
  fi
  rmdir "$keep" 2> /dev/null || true  # no empty directories left behind
done
exit $status
