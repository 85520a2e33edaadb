#!/usr/bin/env bash
# The Info tab's report for one family: the files fontconfig lists under the
# family's name (what the tab reads now) against a scan of every installed
# file (what it read before) and a floor (open the family's files, read
# their naming tables); warm, and cold (page cache dropped before each run:
# needs root). Then showing the tab in the real window (offscreen) against a
# plain text view given the same report, the tab with the faces' sections
# against the report alone, and the catalogue's face list from
# fontconfig's font sets against the FcFontList listing it replaced, and
# whether every installed family's report over its files is the report over
# every file (about a minute at 10,000 families). Over
# the machine's fonts, then over them plus 10,000 generated families
# (bench/bigset.sh).
#   bench/info.sh [warm runs] [cold runs] [family]   (after a build; BUILD_DIR)
#   BIGSET_DIR: where the generated set is kept (default /tmp/quillmere-bigset)
set -euo pipefail
source "$(dirname "$0")/offscreen.sh"
WARM=${1:-20}
COLD=${2:-5}
FAMILY=${3:-DejaVu Sans}
BIGSET=${BIGSET_DIR:-/tmp/quillmere-bigset}
REPORT=$(bench_binary bench_info) || exit 1
TAB=$(bench_binary bench_infotab) || exit 1
FACTS=$(bench_binary bench_infofacts) || exit 1
bench_binary make_families >/dev/null || exit 1
can_drop() { [ "$(id -u)" -eq 0 ] && (echo 1 >/proc/sys/vm/drop_caches) 2>/dev/null; }

run() { # label, family...
  local label=$1
  shift
  echo "== $label"
  "$REPORT" faces 10 | sed 's/^/  /'
  "$REPORT" check | sed 's/^/  /'
  for family in "$@"; do
    "$REPORT" report "$family" "$WARM" | sed 's/^/  /'
    "$TAB" --family "$family" --runs "$WARM" | sed 's/^/  /'
    "$FACTS" --family "$family" --runs "$WARM" | sed 's/^/  /'
    if can_drop; then
      "$REPORT" report "$family" "$COLD" --cold | sed 's/^/  /'
      "$TAB" --family "$family" --runs "$COLD" --cold | sed 's/^/  /'
      "$FACTS" --family "$family" --runs "$COLD" --cold | sed 's/^/  /'
    else
      echo "  cold runs skipped: dropping the page cache needs root"
    fi
  done
}

unset FONTCONFIG_FILE
run "machine fonts ($(installed_fonts))" "$FAMILY"
BUILD_DIR=$BUILD bench/bigset.sh "$BIGSET" 10000 >/dev/null
export FONTCONFIG_FILE="$BIGSET/fonts.conf"
run "machine fonts and 10,000 generated families ($(installed_fonts))" "$FAMILY" "Aurel Grotesk 0000"
