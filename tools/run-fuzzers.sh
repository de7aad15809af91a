#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds
# from its seed corpus, after replaying every kept regression input.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
seconds=${1:-5}
jobs=$(nproc 2>/dev/null || echo 2)
# Run alone or from ./test: any undefined behaviour stops the run (only
# luabind's known misalignment is let through).
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp}
# Freed memory is filled, so that a read of it inside the system's Lua
# library, which the sanitizer does not watch, ends in a crash instead of
# reading what was there before (a value kept on a coroutine that is gone).
export ASAN_OPTIONS="max_free_fill_size=4096:free_fill_byte=255${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Leaks of the system's libraries (libsndfile's Vorbis state) are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
[ "$jobs" -gt 4 ] && jobs=4
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DENGINE_FUZZ=ON -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzzers -j "$jobs"
shopt -s nullglob
# One target: its kept regression inputs, then a short fuzzing run.
fuzz_one() {
  local bin=$1 name
  name=$(basename "$bin")
  local corpus=tests/fuzz/corpus/$name regressions=tests/fuzz/regressions/$name
  local work=build/fuzz/work/$name artifacts=build/fuzz/artifacts/$name
  mkdir -p "$work" "$artifacts"
  # A unit that runs ten seconds hangs; the script API target plays a whole
  # game per input, which a loaded machine can stretch past that.
  local unit=10
  [ "$name" = fuzz_script_api ] && unit=60
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    "$bin" -timeout="$unit" "$regressions"/* >/dev/null 2>&1 || { echo "$name: a kept regression input fails"; "$bin" -timeout="$unit" "$regressions"/*; return 1; }
  fi
  echo "fuzzing $name for ${seconds}s"
  local dirs=("$work")
  [ -d "$corpus" ] && dirs+=("$corpus")
  # The seed is fixed, so a commit meets the same inputs on every machine
  # and a failing run is the commit's and not the luck of its seed; the
  # long pass (tools/fuzz-long.sh) and FUZZ_SEED vary it.
  "$bin" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout="$unit" -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$artifacts/" "${dirs[@]}" \
    > "build/fuzz/work/$name.log" 2>&1 || { tail -50 "build/fuzz/work/$name.log"; echo "$name found a fault (input kept in $artifacts/)"; return 1; }
}

# Each run is one process on one core: as many run at once as the build used.
each_in_parallel "$jobs" fuzz_one build/fuzz/fuzz/fuzz_*
