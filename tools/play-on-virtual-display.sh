#!/usr/bin/env bash
# Runs the game for a few seconds on a virtual display (Xvfb) without sound,
# saves a screenshot of its first screen and ends it. ./play does this on a
# machine without a display.
# Usage: tools/play-on-virtual-display.sh <game executable> <screenshot.png>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <game executable> <screenshot.png>" >&2; exit 2; }
game=$1
shot=$2
work=$(mktemp -d)
server=""
pid=""
finish() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap "exit 1" INT TERM HUP

# The server takes a free display number and writes it once it takes
# connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; echo "Xvfb did not start." >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start." >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_VIDEODRIVER=x11
# A machine without a display seldom has a sound card. Without an audio
# device the game would wait at its "no sound card" box, which nobody can
# close on a virtual display: the game plays to a silent device instead.
export SDL_AUDIODRIVER=dummy

grab() { xwd -root -silent | xwdtopnm 2>/dev/null; }
"$game" &
pid=$!
# Until the game has drawn (more than a handful of colours on the screen),
# at most 40 seconds; then its first screen fades in.
for _ in $(seq 80); do
  kill -0 "$pid" 2>/dev/null || break
  [ "$(grab | ppmhist -noheader 2>/dev/null | wc -l)" -gt 16 ] && break
  sleep 0.5
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  pid=""
  echo "The game ended (status $status) before the screenshot." >&2
  exit 1
fi
grab | pnmtopng >"$shot"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
echo "Screenshot saved to $shot"
exit "$status"
