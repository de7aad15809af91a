#!/usr/bin/env bash
# Starts the game RUNS times (default 5) through bench_game_startup, offscreen,
# and prints the median start-up time (to the first frame presented) and the
# median peak resident memory. When bench_driver_floor sits beside it, the
# driver's floor (a window, a GL context and frames of one quad) is measured in
# turn with each start, and the game's share above it is printed too.
#   tools/bench-game.sh <path to bench_game_startup> [runs]
set -euo pipefail
bin=${1:?give the bench_game_startup program}
runs=${2:-5}
floor=$(dirname "$bin")/bench_driver_floor
[ -x "$floor" ] || floor=
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
startup=() rss=() floorStartup=() floorRss=()
for ((i = 0; i < runs; ++i)); do
  read -r _ ms _ mib _ _ < <("$bin" | tail -1)
  startup+=("$ms") rss+=("$mib")
  line="run $((i + 1)): start-up ${ms} ms, peak RSS ${mib} MiB"
  if [ -n "$floor" ]; then
    read -r _ ms _ mib _ _ < <("$floor" | tail -1)
    floorStartup+=("$ms") floorRss+=("$mib")
    line+="; driver floor ${ms} ms, ${mib} MiB"
  fi
  echo "$line"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
ms=$(median "${startup[@]}") mib=$(median "${rss[@]}")
echo "median of $runs: start-up $ms ms (target <= 250), peak RSS $mib MiB (target <= 100); load $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$floor" ]; then
  floorMs=$(median "${floorStartup[@]}") floorMib=$(median "${floorRss[@]}")
  echo "driver floor: start-up $floorMs ms, peak RSS $floorMib MiB; the game above it: $(awk -v a="$ms" -v b="$floorMs" 'BEGIN {print a - b}') ms, $(awk -v a="$mib" -v b="$floorMib" 'BEGIN {print a - b}') MiB"
fi
