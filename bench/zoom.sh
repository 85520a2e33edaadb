#!/usr/bin/env bash
# Zoom tab benchmark (bench_zoom): Page Down through the machine's installed
# families, each step's rebuild and paint against a plain text view, on the
# offscreen platform, at device pixel ratio 1 and 2, with key presses back
# to back and 30 ms apart (a held key's repeat).
#   bench/zoom.sh [steps]          BUILD_DIR=build-x bench/zoom.sh: another build
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUILD_DIR:-build}/bench_zoom
[ -x "$BIN" ] || { echo "build first: cmake --build ${BUILD_DIR:-build} --target bench_zoom" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "== installed fonts: $(fc-list --format '%{file}\n' | sort -u | wc -l) files, $(fc-list : family | sort -u | wc -l) family lists"
for ratio in 1 2; do
  for idle in 0 30; do
    echo "== device pixel ratio $ratio, idle $idle ms"
    QT_SCALE_FACTOR=$ratio "$BIN" --steps "${1:-50}" --idle-ms "$idle"
  done
done
