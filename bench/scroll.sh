#!/usr/bin/env bash
# Scrolling benchmark (bench_scroll) with the fixture fonts and the
# machine's fonts, on the offscreen platform, with and without idle time
# between screens.
set -euo pipefail
source "$(dirname "$0")/offscreen.sh"
BIN=$(bench_binary bench_scroll) || exit 1
for idle in 0 150; do
  echo "== fixture fonts, idle $idle ms"
  FONTCONFIG_FILE="$PWD/$BUILD/fixtures/fonts.conf" "$BIN" --rows 3 --idle-ms "$idle"
  echo "== installed fonts ($(installed_fonts)), idle $idle ms"
  env -u FONTCONFIG_FILE "$BIN" --rows 30 --idle-ms "$idle"
done
