#!/usr/bin/env bash
# Scrolling benchmark (bench_scroll) with the fixture fonts and the
# machine's fonts, on the offscreen platform, with and without idle time
# between screens.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/bench_scroll
[ -x "$BIN" ] || { echo "build first: cmake --build build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for idle in 0 150; do
  echo "== fixture fonts, idle $idle ms"
  FONTCONFIG_FILE="$PWD/build/fixtures/fonts.conf" "$BIN" --rows 3 --idle-ms "$idle"
  echo "== installed fonts ($(fc-list --format '%{file}\n' | sort -u | wc -l) files), idle $idle ms"
  env -u FONTCONFIG_FILE "$BIN" --rows 30 --idle-ms "$idle"
done
