#!/usr/bin/env bash
# Zoom tab benchmark (bench_zoom): Page Down through the machine's installed
# families, each step's rebuild and paint against a plain text view, on the
# offscreen platform, at device pixel ratio 1 and 2, with key presses back
# to back and 30 ms apart (a held key's repeat).
#   bench/zoom.sh [steps]          BUILD_DIR=build-x: another build
set -euo pipefail
source "$(dirname "$0")/offscreen.sh"
BIN=$(bench_binary bench_zoom) || exit 1
echo "== installed fonts: $(installed_fonts), $(fc-list : family | sort -u | wc -l) family lists"
for ratio in 1 2; do
  for idle in 0 30; do
    echo "== device pixel ratio $ratio, idle $idle ms"
    QT_SCALE_FACTOR=$ratio "$BIN" --steps "${1:-50}" --idle-ms "$idle"
  done
done
