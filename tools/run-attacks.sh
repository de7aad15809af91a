#!/usr/bin/env bash
# Runs attack scripts (tests/attacks/<area>/<name>.lua, see its README.md) in
# the sanitizer build of the game's program, on the game of data/, headless.
# Each run has an application folder and a save folder of its own, so runs go
# side by side.
#   tools/run-attacks.sh [--program PATH] [--jobs N] [--keep] [script or folder...]
# Without a script it runs every script of tests/attacks. It prints one line a
# script, with what went wrong under a failing one, and exits 1 when any
# failed. A failed run's folders are kept (--keep keeps every run's).
set -uo pipefail
# A game started in the background must not lead a process group already:
# setsid then starts it as it is, and its number names its session.
set +m
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/deps.sh"
suite=$root/tests/attacks
program=${ATTACK_PROGRAM:-$root/build/test/bin/ombrisca}
jobs=$(nproc 2>/dev/null || echo 2)
keep=0
default_limit=120
targets=()

while [ $# -gt 0 ]; do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if [ ! -x "$program" ]; then
  echo "run-attacks: no game program at $program; build the sanitizer build first:" >&2
  echo "  cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON && cmake --build build/test --target ombrisca" >&2
  exit 2
fi
program=$(readlink -f "$program")
bin=$(dirname "$program")
# The runs live beside the build's program, so that the program can be hard
# linked: it finds its game through /proc/self/exe, which a symbolic link
# would lead back to the build's own folder.
runs=$(readlink -f "$bin/..")/attack-runs
mkdir -p "$runs"

# The system's GL drivers, loaded with the program so that they stay: SDL
# unloads them before the leak check at the program's exit, whose report
# would then show what they keep as leaks from an unknown module, which
# tests/lsan.supp cannot name (the tests pin the same drivers). The
# sanitizer's runtime must come first.
preload=$(ldd "$program" | sed -n 's/^.*libasan\.so[^ ]* => \([^ ]*\) .*$/\1/p')
for driver in /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 \
              /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  [ -n "$preload" ] && [ -e "$driver" ] && preload="$preload:$driver"
done

scripts=()
[ ${#targets[@]} -eq 0 ] && targets=("$suite")
for target in "${targets[@]}"; do
  if [ -d "$target" ]; then
    while IFS= read -r script; do scripts+=("$script"); done < <(find "$target" -name '*.lua' ! -name Harness.lua | sort)
  elif [ -f "$target" ]; then
    scripts+=("$target")
  else
    echo "run-attacks: no script $target" >&2
    exit 2
  fi
done

# The name a script is reported by: <area>/<name> inside the suite.
script_name() {
  local path
  path=$(readlink -f "$1")
  case "$path" in
    "$suite"/*) path=${path#"$suite"/}; echo "${path%.lua}" ;;
    *) echo "$1" ;;
  esac
}

# Log.html as text: a row a line, the last $2 rows.
log_text() {
  [ -f "$1" ] || return 0
  awk 'BEGIN { RS = "</TR>" } {
         gsub(/<[^>]*>/, " "); gsub(/[ \t\r\n]+/, " "); sub(/^ /, ""); sub(/ $/, "")
         gsub(/&lt;/, "<"); gsub(/&gt;/, ">"); gsub(/&quot;/, "\""); gsub(/&amp;/, "\\&")
         if ($0 != "") print
       }' "$1" | tail -n "$2"
}

# Whether what the sanitizers wrote holds a fault, not only a warning.
holds_fault() {
  grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|Sanitizer:DEADLYSIGNAL' <<<"$1"
}

# The header lines of a script ("-- attack: <key> <value>").
header_values() {
  sed -n "s/^-- attack: $2 \(.*\)$/\1/p" "$1"
}

# app.ini for a run: the one shipped beside the program, with the script's
# keys of its [SYSTEM] section.
write_ini() {
  local script=$1 out=$2 line key
  cp "$bin/app.ini" "$out"
  while IFS= read -r line; do
    key=${line%%=*}
    if grep -q "^$key=" "$out"; then
      sed -i "s|^$key=.*|$line|" "$out"
    else
      sed -i "/^\[SYSTEM\]/a $line" "$out"
    fi
  done < <(header_values "$script" app.ini)
}

# Runs one script; prints its verdict (and on failure what the run left) and
# returns 0 when it passed.
run_one() {
  local script=$1 name work app home limit bad status ended pid sleeper reason=""
  name=$(script_name "$script")
  bad=$(grep '^-- attack:' "$script" | grep -Ev '^-- attack: (time-limit [0-9]+|app\.ini [A-Za-z]+=.*)$')
  if [ -n "$bad" ]; then
    echo "FAIL $name: a header line this runner does not know: $bad"
    return 1
  fi
  limit=$(header_values "$script" time-limit | tail -n 1)
  limit=${limit:-$default_limit}
  work=$(mktemp -d "$runs/$(echo "$name" | tr '/ ' '..' | sed 's/^\.*//').XXXXXX")
  app=$work/app home=$work/home
  mkdir -p "$app" "$home" "$work/tmp" "$work/sanitizer"
  ln "$program" "$app/ombrisca" 2>/dev/null || cp "$program" "$app/ombrisca"
  # A copy of the game's data: a script may write into it.
  cp -rL "$bin/data" "$app/data"
  mkdir -p "$app/data/Scripts/Attack"
  cp "$suite/Harness.lua" "$app/data/Scripts/Attack/Harness.lua"
  cp "$script" "$app/data/Scripts/Attack/Script.lua"
  : >"$app/data/Scripts/Attack/Empty.lua"
  printf '\ndofile("data/Scripts/Attack/Harness.lua")\nAttack.Load("data/Scripts/Attack/Script.lua")\n' \
    >>"$app/data/Scripts/GameInit.lua"
  write_ini "$script" "$app/app.ini"

  local started=$SECONDS
  # A session of its own: a hang is ended with whatever the game started.
  (cd "$app" && exec setsid env -u DISPLAY -u WAYLAND_DISPLAY \
      HOME="$home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
      XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" TMPDIR="$work/tmp" \
      SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      LD_PRELOAD="$preload" \
      ASAN_OPTIONS="detect_leaks=1:log_path=$work/sanitizer/report" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/sanitizer/report:suppressions=$root/tests/ubsan.supp" \
      LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
      ./ombrisca </dev/null >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  sleep "$limit" &
  sleeper=$!
  # (bash would tell of a game that a signal ended; the verdict below does)
  wait -n -p ended "$pid" "$sleeper" 2>/dev/null
  status=$?
  if [ "$ended" = "$pid" ]; then
    kill "$sleeper" 2>/dev/null
    wait "$sleeper" 2>/dev/null
  else
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    reason="it did not end within $limit s (killed)"
  fi
  # Whatever the game started and left running goes with it.
  kill -KILL -- "-$pid" 2>/dev/null
  local seconds=$((SECONDS - started))

  # The game's own reports; a program it started (a shell, xdg-open) writes
  # its own, under its own number.
  local reports
  reports=$(cat "$work/sanitizer/report.$pid" 2>/dev/null)
  if holds_fault "$reports"; then
    reason="a sanitizer report${reason:+; $reason}"
  elif [ -z "$reason" ]; then
    if [ "$status" -gt 128 ]; then
      reason="it was ended by signal $(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
    elif grep -q '^attack harness: the script did not load' "$work/stderr"; then
      reason="the script did not load"
    elif [ "$status" -eq 1 ] && grep -Eq '^Error: (script ran too long and cannot be stopped|the game did not end within)' "$work/stderr"; then
      reason=""  # the watchdog ended an endless call: the engine's own answer
    elif [ "$status" -ne 0 ]; then
      reason="it ended with status $status"
    fi
  fi

  if [ -z "$reason" ]; then
    local note=""
    [ "$status" -ne 0 ] && note=", ended by the watchdog"
    echo "PASS $name (${seconds} s$note)"
    [ "$keep" -eq 1 ] || rm -rf "$work"
    return 0
  fi
  echo "FAIL $name: $reason (after ${seconds} s; the run is kept in $work)"
  if [ -n "$reports" ]; then
    echo "--- what the sanitizers wrote:"
    echo "$reports" | head -n 80
  fi
  echo "--- the end of stderr:"
  tail -n 30 "$work/stderr"
  echo "--- the end of Log.html:"
  log_text "$home/data/Narvelo Game Studios/Ombrisca - Teralune/SE/Log.html" 30
  return 1
}

# A run's lines come together, whatever runs beside it.
run_and_tell() {
  local lines status
  lines=$(mktemp)
  run_one "$1" >"$lines" 2>&1
  status=$?
  cat "$lines"
  rm -f "$lines"
  return "$status"
}

each_in_parallel "$jobs" run_and_tell "${scripts[@]}"
