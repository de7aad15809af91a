#!/usr/bin/env bash
# Runs attack scripts (tests/attacks/<area>/<name>.lua, see its README.md) in
# the sanitizer build of the game's program, on the game of data/, headless.
# Each run has an application folder and a save folder of its own, so runs go
# side by side.
#   tools/run-attacks.sh [--program PATH] [--jobs N] [--keep] [script or folder...]
# Without a script it runs every script of tests/attacks. It prints one line a
# script, with what went wrong under a failing one, and exits 1 when any
# failed. A failed run's folders are kept (--keep keeps every run's).
#
# CTest runs it once for each script: a run starts few processes of its own,
# as each costs some 25 ms of a processor on a virtual machine.
set -uo pipefail
# A game started in the background must not lead a process group already:
# setsid then starts it as it is, and its number names its session.
set +m
here=${BASH_SOURCE[0]}
[[ $here = */* ]] || here=./$here
root=$(cd "${here%/*}/.." && pwd)
. "$root/tools/deps.sh"
suite=$root/tests/attacks
program=${ATTACK_PROGRAM:-$root/build/test/bin/ombrisca}
jobs=""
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
bin=${program%/*}
# The runs live beside the build's program, so that the program can be hard
# linked: it finds its game through /proc/self/exe, which a symbolic link
# would lead back to the build's own folder.
runs=${bin%/*}/attack-runs
mkdir -p "$runs"

# The system's GL drivers, loaded with the program so that they stay: SDL
# unloads them before the leak check at the program's exit, whose report
# would then show what they keep as leaks from an unknown module, which
# tests/lsan.supp cannot name (the tests pin the same drivers). The
# sanitizer's runtime must come first.
preload=""
while IFS= read -r line; do
  [[ $line =~ Shared\ library:\ \[(libasan[^]]*)\] ]] && preload=${BASH_REMATCH[1]}
done < <(readelf -d "$program")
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

# Log.html as text: a row a line, the last $2 rows.
log_text() {
  [ -f "$1" ] || return 0
  awk 'BEGIN { RS = "</TR>" } {
         gsub(/<[^>]*>/, " "); gsub(/[ \t\r\n]+/, " "); sub(/^ /, ""); sub(/ $/, "")
         gsub(/&lt;/, "<"); gsub(/&gt;/, ">"); gsub(/&quot;/, "\""); gsub(/&amp;/, "\\&")
         if ($0 != "") print
       }' "$1" | tail -n "$2"
}

# Runs one script; prints its verdict (and on failure what the run left) and
# returns 0 when it passed.
run_one() {
  local script=$1 name limit="" settings=() bad="" line status ended pid sleeper reason=""
  # The name it is told by: <area>/<name> inside the suite, else its path.
  [[ $script = /* ]] && name=$script || name=$PWD/$script
  if [[ $name = "$suite"/* ]]; then
    name=${name#"$suite"/}
    name=${name%.lua}
  else
    name=$script
  fi
  # Its header lines: "-- attack: time-limit <seconds>" and
  # "-- attack: app.ini <Key>=<Value>".
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      "-- attack: "*) ;;
      *) continue ;;
    esac
    if [[ $line =~ ^--\ attack:\ time-limit\ ([0-9]+)$ ]]; then
      limit=${BASH_REMATCH[1]}
    elif [[ $line =~ ^--\ attack:\ app\.ini\ ([A-Za-z]+=.*)$ ]]; then
      settings+=("${BASH_REMATCH[1]}")
    else
      bad=$line
    fi
  done <"$script"
  if [ -n "$bad" ]; then
    echo "FAIL $name: a header line this runner does not know: $bad"
    return 1
  fi
  limit=${limit:-$default_limit}

  local base=${name//[\/ ]/.}
  while [[ $base = .* ]]; do base=${base#.}; done
  local work app home
  work=$(mktemp -d "$runs/$base.XXXXXX")
  app=$work/app home=$work/home
  mkdir -p "$app/data/Scripts/Attack" "$home" "$work/tmp" "$work/sanitizer"
  ln "$program" "$app/ombrisca" 2>/dev/null || cp "$program" "$app/ombrisca"
  # A copy of the game's data: a script may write into it.
  cp -rL "$bin/data/." "$app/data"
  cp "$suite/Harness.lua" "$app/data/Scripts/Attack/Harness.lua"
  cp "$script" "$app/data/Scripts/Attack/Script.lua"
  : >"$app/data/Scripts/Attack/Empty.lua"
  printf '\ndofile("data/Scripts/Attack/Harness.lua")\nAttack.Load("data/Scripts/Attack/Script.lua")\n' \
    >>"$app/data/Scripts/GameInit.lua"
  # app.ini: the one shipped beside the program, with the script's keys of
  # its [SYSTEM] section in place of the same keys.
  local setting
  {
    while IFS= read -r line || [ -n "$line" ]; do
      for setting in "${settings[@]}"; do
        [[ $line = "${setting%%=*}="* ]] && continue 2
      done
      printf '%s\n' "$line"
      [ "$line" = "[SYSTEM]" ] && [ ${#settings[@]} -gt 0 ] && printf '%s\n' "${settings[@]}"
    done <"$bin/app.ini"
  } >"$app/app.ini"

  local started=${EPOCHREALTIME/./}
  # A session of its own: a hang is ended with whatever the game started.
  (
    cd "$app" || exit 1
    unset DISPLAY WAYLAND_DISPLAY
    export HOME=$home XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state XDG_CONFIG_HOME=$home/config \
           XDG_CACHE_HOME=$home/cache TMPDIR=$work/tmp SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
           ASAN_OPTIONS="detect_leaks=1:log_path=$work/sanitizer/report" \
           UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$work/sanitizer/report:suppressions=$root/tests/ubsan.supp" \
           LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    exec setsid env LD_PRELOAD="$preload" ./ombrisca </dev/null >"$work/stdout" 2>"$work/stderr"
  ) &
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
  local tenths=$(((${EPOCHREALTIME/./} - started) / 100000))
  local seconds=$((tenths / 10)).$((tenths % 10))

  # The game's own reports; a program it started (a shell, xdg-open) writes
  # its own, under its own number.
  local reports="" errors=""
  [ -s "$work/sanitizer/report.$pid" ] && reports=$(<"$work/sanitizer/report.$pid")
  [ "$status" -ne 0 ] && errors=$(<"$work/stderr")
  if [[ $reports =~ ERROR:\ (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime\ error:|Sanitizer:DEADLYSIGNAL ]]; then
    reason="a sanitizer report${reason:+; $reason}"
  elif [ -z "$reason" ]; then
    if [ "$status" -gt 128 ]; then
      reason="it was ended by signal $(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
    elif [[ $errors =~ (^|$'\n')"attack harness: the script did not load" ]]; then
      reason="the script did not load"
    elif [ "$status" -eq 1 ] && [[ $errors =~ (^|$'\n')"Error: "("script ran too long and cannot be stopped"|"the game did not end within") ]]; then
      reason=""  # the watchdog ended an endless call: the engine's own answer
    elif [ "$status" -ne 0 ]; then
      reason="it ended with status $status"
    fi
  fi

  if [ -z "$reason" ]; then
    local note=""
    [ "$status" -ne 0 ] && note=", ended by the watchdog"
    echo "PASS $name ($seconds s$note)"
    [ "$keep" -eq 1 ] || rm -rf "$work"
    return 0
  fi
  echo "FAIL $name: $reason (after $seconds s; the run is kept in $work)"
  if [ -n "$reports" ]; then
    echo "--- what the sanitizer wrote:"
    head -n 80 <<<"$reports"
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

if [ ${#scripts[@]} -eq 1 ]; then
  run_one "${scripts[0]}"
else
  each_in_parallel "${jobs:-$(nproc 2>/dev/null || echo 2)}" run_and_tell "${scripts[@]}"
fi
