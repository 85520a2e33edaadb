#!/usr/bin/env bash
# The Info tab's report for one family: the files fontconfig lists under the
# family's name (what the tab reads now) against a scan of every installed
# file (what it read before) and a floor (open the family's files, read
# their naming tables); warm, and cold (page cache dropped before each run:
# needs root). Then the catalogue's face list from fontconfig's font sets
# against the FcFontList listing it replaced. Over the machine's fonts, then
# over them plus 10,000 generated families (bench/bigset.sh).
#   bench/info.sh [warm runs] [cold runs] [family]   (after a build; BUILD_DIR)
#   BIGSET_DIR: where the generated set is kept (default /tmp/quillmere-bigset)
set -euo pipefail
cd "$(dirname "$0")/.."
WARM=${1:-20}
COLD=${2:-5}
FAMILY=${3:-DejaVu Sans}
BUILD=${BUILD_DIR:-build}
BIN="$BUILD/bench_info"
BIGSET=${BIGSET_DIR:-/tmp/quillmere-bigset}
[ -x "$BIN" ] || { echo "build first: cmake --build $BUILD --target bench_info make_families" >&2; exit 1; }
can_drop() { [ "$(id -u)" -eq 0 ] && (echo 1 >/proc/sys/vm/drop_caches) 2>/dev/null; }

run() { # label, family
  echo "== $1"
  "$BIN" faces 10 | sed 's/^/  /'
  "$BIN" report "$2" "$WARM" | sed 's/^/  /'
  if can_drop; then
    "$BIN" report "$2" "$COLD" --cold | sed 's/^/  /'
  else
    echo "  cold runs skipped: dropping the page cache needs root"
  fi
}

unset FONTCONFIG_FILE
run "machine fonts ($(fc-list --format '%{file}\n' | sort -u | wc -l) files)" "$FAMILY"
BUILD_DIR=$BUILD bench/bigset.sh "$BIGSET" 10000 >/dev/null
export FONTCONFIG_FILE="$BIGSET/fonts.conf"
run "machine fonts and 10,000 generated families ($(fc-list --format '%{file}\n' | sort -u | wc -l) files)" \
  "Aurel Grotesk 0000"
