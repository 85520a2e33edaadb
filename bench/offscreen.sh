# Sourced by the offscreen benchmarks: the program's build folder
# (BUILD_DIR, default build), a runtime folder of their own for the run,
# and the offscreen platform. Sets BUILD; bench_binary NAME gives the path
# of a benchmark after checking it is built.
cd "$(dirname "${BASH_SOURCE[1]}")/.."
BUILD=${BUILD_DIR:-build}
bench_binary() {
  [ -x "$BUILD/$1" ] || { echo "build first: cmake --build $BUILD --target $1" >&2; exit 1; }
  echo "$BUILD/$1"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
installed_fonts() { echo "$(fc-list --format '%{file}\n' | sort -u | wc -l) files"; }
