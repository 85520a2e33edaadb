#!/usr/bin/env bash
# A generated font set on top of the machine's fonts, for the benchmarks:
#   bench/bigset.sh DIR [N]     (N families, default 10000; after a build)
# Builds DIR once with make_families (again only when N differs), then runs
# fc-cache over it. Use it with FONTCONFIG_FILE=DIR/fonts.conf.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: bench/bigset.sh DIR [N]" >&2; exit 2; }
DIR=$1
N=${2:-10000}
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
MAKE="$BUILD/make_families"
command -v fc-cache >/dev/null || { echo "fc-cache not found (Debian package fontconfig)" >&2; exit 1; }
if [ "$(cat "$DIR/families" 2>/dev/null)" != "$N" ]; then
  [ -x "$MAKE" ] || { echo "build first: cmake --build $BUILD --target make_families" >&2; exit 1; }
  rm -rf "$DIR/fonts" "$DIR/cache" "$DIR/families"
  "$MAKE" "$DIR" "$N"
fi
DIR=$(cd "$DIR" && pwd)
FONTCONFIG_FILE="$DIR/fonts.conf" fc-cache "$DIR/fonts"
echo "$N families: FONTCONFIG_FILE=$DIR/fonts.conf" \
  "($(FONTCONFIG_FILE="$DIR/fonts.conf" fc-list --format '%{file}\n' | sort -u | wc -l) font files in all)"
