#!/usr/bin/env bash
# The long fuzzing pass: builds the libFuzzer targets with clang and runs
# each for a fixed number of inputs (one million unless given), at the lowest
# priority and two targets at a time, as the machine is shared; -w splits
# each target's inputs between several processes sharing one corpus. Each target
# first replays its kept regression inputs. A target stops at its first
# fault, whose input is kept in build/fuzz/artifacts/<target>/.
#   tools/fuzz-long.sh [-r RUNS] [-t SECONDS] [-j JOBS] [-w WORKERS] [target...]   (default: every target)
# -t caps each target's time as well, for a pass that must end by a given hour.
# The totals (inputs, inputs per second, faults) are printed and added to
# summary.txt in the output folder: build/fuzz/long, or FUZZ_OUT when set (so
# that two passes can run side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=1000000
jobs=2
workers=1
seconds=0
while getopts "r:t:j:w:" opt; do
  case $opt in
    r) runs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    w) workers=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp}
# Leaks of the system's libraries (libsndfile's Vorbis state) are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
# The targets that save files spend most of their time in the file system's
# write-back and in page faults of the allocator's quarantine: a memory-backed
# temporary folder and a smaller quarantine make them 3 to 6 times faster.
# (A freed block is still caught while it is among the last 16 MiB freed.)
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DENGINE_FUZZ=ON -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
nice -n 19 cmake --build build/fuzz --target fuzzers -j 3
# A target named here that the default build leaves out is built now.
for name in "$@"; do nice -n 19 cmake --build build/fuzz --target "$name" -j 3; done

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build/fuzz/fuzz/fuzz_*; do targets+=("$(basename "$bin")"); done
fi
out=${FUZZ_OUT:-build/fuzz/long}
mkdir -p "$out"

# One target: replay, fuzz, and one summary line "name inputs execs/s faults".
fuzz_one() {
  local name=$1 runs=$2 seconds=$3 out=$4 workers=$5
  local bin=build/fuzz/fuzz/$name corpus=tests/fuzz/corpus/$name regressions=tests/fuzz/regressions/$name
  local work=build/fuzz/work/$name artifacts=build/fuzz/artifacts/$name log=$out/$name.log
  mkdir -p "$work" "$artifacts"
  rm -f "$log".*
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ] &&
     ! nice -n 19 "$bin" -timeout=10 "$regressions"/* >"$log" 2>&1; then
    echo "$name - - regression-fails" >"$out/$name.sum"
    return 0
  fi
  local dirs=("$work")
  [ -d "$corpus" ] && dirs+=("$corpus")
  # Workers share the work corpus; each runs its share of the inputs. The
  # time limit is wall time: at the lowest priority on a busy machine a unit
  # of half a second can wait tens of seconds for the processor, so a unit
  # is taken to hang only after a minute.
  local share=$(((runs + workers - 1) / workers)) k unit=60
  # The script API target plays a whole game per input: several seconds at
  # the lowest priority, minutes when the machine is busy.
  [ "$name" = fuzz_script_api ] && unit=300
  for ((k = 1; k <= workers; ++k)); do
    nice -n 19 "$bin" -runs="$share" -max_total_time="$seconds" -timeout="$unit" -rss_limit_mb=2048 -print_final_stats=1 \
      -detect_leaks=0 -artifact_prefix="$artifacts/" "${dirs[@]}" >"$log.$k" 2>&1 &
  done
  wait
  # Looking for leaks after every input would make some targets three times
  # slower: every input kept is checked for leaks once at the end instead,
  # each under the time limit it was fuzzed with.
  nice -n 19 "$bin" -runs=0 -timeout="$unit" -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "${dirs[@]}" \
    >"$log.leaks" 2>&1 || true
  local done_runs rate faults
  # A slow unit is one that took 10 s of wall time, which a starved process
  # can take; only crashes, leaks, time-outs and memory limits count.
  faults=$(cat "$log".* | grep "Test unit written to" | grep -vc "/slow-unit-" || true)
  done_runs=$(cat "$log".* | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n}')
  rate=$(cat "$log".* | sed -n 's/^stat::average_exec_per_sec: *//p' | awk '{n += $1} END {print n}')
  echo "$name ${done_runs:--} ${rate:--} $faults" >"$out/$name.sum"
}
export -f fuzz_one

for name in "${targets[@]}"; do rm -f "$out/$name.sum"; done
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$runs" "$seconds" "$out" "$workers"

{
  printf '%-26s %10s %9s %s\n' target inputs execs/s faults
  for name in "${targets[@]}"; do
    read -r n inputs rate faults <"$out/$name.sum"
    printf '%-26s %10s %9s %s\n' "$n" "$inputs" "$rate" "$faults"
  done
} >"$out/summary.$$"
cat "$out/summary.$$" >>"$out/summary.txt"
cat "$out/summary.$$"
ok=0; grep -qE ' ([1-9][0-9]*|regression-fails)$' "$out/summary.$$" || ok=1; rm -f "$out/summary.$$"; [ $ok -eq 1 ]
