#!/usr/bin/env bash
# Character map paint benchmark (bench_charmap) with the machine's fonts
# (or whatever FONTCONFIG_FILE selects) on the offscreen platform.
#   bench/charmap.sh [--runs 7] [--families "DejaVu Sans,Noto Sans"] [--numbering 2]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUILD:-build}/bench_charmap
[ -x "$BIN" ] || { echo "build first: cmake --build build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "== installed fonts: $(fc-list | wc -l) faces, $(fc-list --format '%{file}\n' | sort -u | wc -l) files"
"$BIN" "$@"
