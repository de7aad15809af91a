# Sourced by ./play and ./test: installs the Debian packages the build needs
# when any is missing. Usage: need_packages build|test|play|assets
BUILD_PACKAGES=(
  build-essential cmake pkg-config ccache
  liblua5.2-dev libluabind-dev libboost-dev libboost-thread-dev libboost-filesystem-dev
  libtinyxml-dev zlib1g-dev libminizip-dev libogg-dev libtheora-dev libvorbis-dev
  libsdl2-dev libgl-dev libegl-dev libstb-dev libsndfile1-dev
  libgl1-mesa-dri libegl-mesa0 xdg-utils
  libgtest-dev libgmock-dev libbenchmark-dev
)
PLAY_PACKAGES=(xvfb xauth x11-apps netpbm)
# libxml2-utils: xmllint, the standard XML reader the save-file tests check the files with.
TEST_PACKAGES=(sox libtheora-bin clang libclang-rt-14-dev libxml2-utils)
# tools/make-sample-assets.sh: fonts, pictures, sounds and the film of data/.
ASSET_PACKAGES=(fonts-dejavu-core fonts-dejavu-extra libfreetype-dev sox libsox-fmt-base libtheora-bin)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || echo "$p"
  done
}

need_packages() {
  local list=("${BUILD_PACKAGES[@]}")
  case "$1" in
    play) list+=("${PLAY_PACKAGES[@]}") ;;
    # The program tests also run the game on a virtual display, as ./play does.
    test) list+=("${TEST_PACKAGES[@]}" "${PLAY_PACKAGES[@]}") ;;
    assets) list+=("${ASSET_PACKAGES[@]}") ;;
  esac
  local missing
  missing=$(missing_packages "${list[@]}")
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages:" $missing
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || true
  # shellcheck disable=SC2086
  if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing; then
    echo "$(basename "$0"): installing the Debian packages failed; still missing:" \
      $(missing_packages $missing) >&2
    exit 1
  fi
}

# step "what" command...: runs the command; when it fails, says in one line
# what failed and stops.
step() {
  local what=$1
  shift
  if ! "$@"; then
    echo "$(basename "$0"): $what failed." >&2
    exit 1
  fi
}

# Parallel jobs for the build: every core, but at least two.
build_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  [ "$n" -lt 2 ] && n=2
  echo "$n"
}

# each_in_parallel <jobs> <function> <items...>: runs the function on each
# item, at most <jobs> at once; fails when any run failed.
each_in_parallel() {
  local jobs=$1 function=$2 item failed=0 running=0
  shift 2
  for item in "$@"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    "$function" "$item" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}
