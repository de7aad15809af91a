#!/usr/bin/env bash
# The long soak: the game of the data folder played by random input for
# FRAMES frames (default 90000: about half an hour under the sanitizers on a
# quiet machine, an hour on a busy one), headless, with the same checks as the
# short form that runs with the tests. It ends with the run's figures: starts,
# heap, screens and levels reached, and the warnings the input caused.
#   tools/soak.sh [frames] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-90000}
seed=${2:-0}
[ -f build/test/CMakeCache.txt ] || cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON -DENGINE_BENCH=ON >/dev/null
cmake --build build/test -j 3 --target test_game
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy CI=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp
SOAK_FRAMES=$frames SOAK_SEED=$seed build/test/tests/test_game --gtest_filter='Soak.*'
