#!/usr/bin/env bash
# Character map paint benchmark (bench_charmap) with the machine's fonts
# (or whatever FONTCONFIG_FILE selects) on the offscreen platform.
#   bench/charmap.sh [--runs 7] [--families "DejaVu Sans,Noto Sans"] [--numbering 2]
set -euo pipefail
source "$(dirname "$0")/offscreen.sh"
BIN=$(bench_binary bench_charmap) || exit 1
echo "== installed fonts: $(fc-list | wc -l) faces, $(installed_fonts)"
"$BIN" "$@"
