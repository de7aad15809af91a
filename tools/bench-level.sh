#!/usr/bin/env bash
# Runs the level-scene benchmark RUNS times (default 5), offscreen, and prints
# the median over the runs of each run's median frame, update and render time.
#   tools/bench-level.sh <path to bench_game_level> [runs]
# LEVEL, WARMUP and FRAMES pass through to the benchmark.
set -euo pipefail
bin=${1:?give the bench_game_level program}
runs=${2:-5}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
frame=() update=() render=()
for ((i = 0; i < runs; ++i)); do
  read -r _ f _ u _ r _ n < <("$bin" | tail -1)
  frame+=("$f") update+=("$u") render+=("$r")
  echo "run $((i + 1)): frame ${f} ms (update ${u}, render ${r}) over ${n} frames"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
echo "median of $runs: frame $(median "${frame[@]}") ms, update $(median "${update[@]}") ms, render $(median "${render[@]}") ms; load: $(cut -d' ' -f1-3 /proc/loadavg)"
