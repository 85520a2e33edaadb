#!/usr/bin/env bash
# Font file scan, microseconds per file, over every TrueType/OpenType file
# that fontconfig lists on this machine: ScanFontFolder, the pread floor
# (locate and read the naming table, nothing else) and fc-scan over the same
# files; warm (page cache filled) and cold (page cache dropped before each
# run: needs root). Then the Info report of a family of four files.
#   bench/scan.sh [warm runs] [cold runs] [family]   (after a build in build/)
# For several hundred files install Debian's fonts-noto-core and fonts-liberation.
set -euo pipefail
cd "$(dirname "$0")/.."
WARM=${1:-20}
COLD=${2:-5}
FAMILY=${3:-Liberation Sans}
BIN=${SCAN_BENCH:-build/scan_bench}
[ -x "$BIN" ] || { echo "build first: cmake --build build" >&2; exit 1; }
command -v fc-scan >/dev/null || { echo "fc-scan not found (Debian package fontconfig)" >&2; exit 1; }

mapfile -t files < <("$BIN" files)
count=${#files[@]}
echo "$count font files"

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
fcscan_us() { # one fc-scan process over all files, less its start-up; microseconds per file
  local start end startup
  start=$(now)
  fc-scan --format '' /dev/null >/dev/null 2>&1 || true # start-up alone: configuration, no font
  end=$(now)
  startup=$((end - start))
  start=$(now)
  fc-scan --format '%{file}\n' "${files[@]}" >/dev/null
  end=$(now)
  awk -v ns=$((end - start - startup)) -v n="$count" 'BEGIN { printf "%.2f\n", ns / 1000 / n }'
}
method_us() { # mode -> microseconds per file of one run
  "$BIN" "$1" 1 | sed -E 's/.* ([0-9.]+) us\/file.*/\1/'
}

echo "warm (median of $WARM):"
"$BIN" both "$WARM" | sed 's/^/  /'
for _ in $(seq 5); do fcscan_us; done | median | awk '{ printf "  fc-scan %s us/file (start-up subtracted, median of 5)\n", $1 }'
"$BIN" report "$FAMILY" "$WARM" | sed 's/^/  /'

if [ "$(id -u)" -eq 0 ] && [ -w /proc/sys/vm/drop_caches ]; then
  drop() { sync; echo 3 >/proc/sys/vm/drop_caches; }
  echo "cold (page cache dropped before each run, median of $COLD):"
  for mode in scan floor; do
    for _ in $(seq "$COLD"); do drop; method_us "$mode"; done | median | awk -v m="$mode" '{ printf "  %-6s %s us/file\n", m, $1 }'
  done
  for _ in $(seq "$COLD"); do drop; fcscan_us; done | median | awk '{ printf "  fc-scan %s us/file (start-up subtracted)\n", $1 }'
  "$BIN" report "$FAMILY" "$COLD" --cold | sed 's/^/  /'
else
  echo "cold runs skipped: they need root to drop the page cache"
fi
