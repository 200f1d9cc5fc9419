#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once plainly in build/,
# once without the client (no SDL, OpenGL or GLU) in build-headless/, once
# with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
vyr2_install
jobs=$(nproc)

vyr2_build build
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

vyr2_headless_build build-headless
(cd build-headless && ctest --output-on-failure -j "$jobs" --timeout 300)

# The mixer's two threads under ThreadSanitizer: the sound tests alone.
if [ -d build/tests/sound ]; then
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
  cmake --build build-tsan -j "$jobs" --target vyr2_soundtests
  (cd build-tsan/tests/sound && SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 ./vyr2_soundtests)
fi

# The game-file readers under libFuzzer (clang), a short fixed time each.
tests/fuzz/run.sh 10

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
vyr2_build build-asan -DVYR2_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 600)
