#!/usr/bin/env bash
# Typing into the sample text field (bench_sampletext) with 1,500 generated
# families on top of the machine's fonts, on the offscreen platform:
#   bench/sampletext.sh [families]     (default 1500)
# The generated set is built once (bench/bigset.sh) under
# ${BIGSET_DIR:-/tmp/quillmere-bigset-N} and kept for the next run.
set -euo pipefail
N=${1:-1500}
SET=${BIGSET_DIR:-/tmp/quillmere-bigset-$N}
"$(dirname "$0")/bigset.sh" "$SET" "$N"
source "$(dirname "$0")/offscreen.sh"
BIN=$(bench_binary bench_sampletext) || exit 1
for rows in 30 60; do
  echo "== $N generated families and the installed ones ($(installed_fonts)), $rows rows a screen"
  FONTCONFIG_FILE="$SET/fonts.conf" "$BIN" --rows "$rows" --keys 200
done
