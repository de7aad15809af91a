#!/usr/bin/env bash
# Starts the game RUNS times (default 5) through bench_game_startup, offscreen,
# and prints the median start-up time (to the first frame presented) and the
# median peak resident memory.
#   tools/bench-game.sh <path to bench_game_startup> [runs]
set -euo pipefail
bin=${1:?give the bench_game_startup program}
runs=${2:-5}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
startup=() rss=()
for ((i = 0; i < runs; ++i)); do
  read -r _ ms _ mib _ _ < <("$bin" | tail -1)
  startup+=("$ms") rss+=("$mib")
  echo "run $((i + 1)): start-up ${ms} ms, peak RSS ${mib} MiB"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
echo "median of $runs: start-up $(median "${startup[@]}") ms (target <= 250), peak RSS $(median "${rss[@]}") MiB (target <= 100)"
