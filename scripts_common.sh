# Shared set-up for run.sh and test.sh: install what is missing, then build.
# Sourced, not run.

VYR2_PACKAGES="build-essential cmake libsdl1.2-dev libgl-dev libglu1-mesa-dev libgtest-dev xvfb xdotool"

vyr2_missing_packages() {
  local missing="" p
  for p in $VYR2_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

vyr2_install() {
  local missing
  missing=$(vyr2_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    apt-get install -y -qq $missing >/dev/null
  else
    echo "Missing packages. Run as root:"
    echo "  apt-get install -y$missing"
    exit 1
  fi
}

# vyr2_build DIR [cmake options...]
vyr2_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
