#!/usr/bin/env bash
# Quillmere's two commands (see README.md):
#   ./dev.sh run    install what is missing, build the program, start it
#   ./dev.sh test   install what is missing, build everything, run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libfontconfig-dev fontconfig libicu-dev libglib2.0-dev libharfbuzz-dev libharfbuzz-bin
  xvfb xauth xdotool openbox trayer x11-utils xclip libxtst-dev libxdamage-dev
  qt6-wayland weston libweston-10-dev wl-clipboard
  clang libclang-rt-14-dev
  lintian dpkg-dev python3-fonttools
  librsvg2-bin desktop-file-utils appstream
  poppler-utils
)

install_missing() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build [TARGET]: configure, then build TARGET (everything when none is named).
build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$(nproc)" ${1:+--target "$1"}
}

case "${1:-}" in
  run)
    install_missing
    build quillmere   # the program alone: no tests, benchmarks or fuzzer
    exec build/quillmere
    ;;
  test)
    install_missing
    build
    cd build
    ctest --output-on-failure -j"$(nproc)" --timeout 300
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
