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

# vyr2_headless_build DIR: the build without the client (-DVYR2_CLIENT=OFF),
# with SDL and OpenGL made invisible: find_package may not look for them,
# and their headers are shadowed by ones that stop the compiler, so any
# use of them in the headless libraries fails the build.
vyr2_headless_build() {
  local dir=$1 h
  mkdir -p "$dir/nodisplay/SDL" "$dir/nodisplay/GL"
  local poison
  poison=$(cd "$dir/nodisplay" && pwd)
  for h in SDL.h SDL/SDL.h GL/gl.h GL/glu.h; do
    echo "#error \"$h in the headless build\"" > "$poison/$h"
  done
  vyr2_build "$dir" --no-warn-unused-cli -DVYR2_CLIENT=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=TRUE \
    "-DCMAKE_CXX_FLAGS=-I$poison" "-DCMAKE_C_FLAGS=-I$poison"
}
