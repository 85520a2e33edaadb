#!/usr/bin/env bash
# Instant with thousands of fonts: the real program against a bare Qt window
# that lists every family in its own face (QListWidget, one row height), in
# one run, with the machine's fonts and with a generated set of N families.
#   bench/instant.sh [runs] [N] [start]   (runs: 5, N: 10000; after ./dev.sh test)
# "start": only the figures of the first 2 s (map, paint, complete, busy
# stretch, memory), for quick comparisons. The generated set is built once
# in build/bigset (build/bigset-N for another N; bench/bigset.sh). Under
# its own Xvfb when no DISPLAY is set. Figures in ms and MiB, medians over
# the runs; see bench/bench_instant.cpp for what each one times.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
N=${2:-10000}
ONLY=${3:-}
[ -z "$ONLY" ] || [ "$ONLY" = start ] || { echo "usage: bench/instant.sh [runs] [N] [start]" >&2; exit 2; }
BUILD=${BUILD_DIR:-build}
BIN="$BUILD/bench_instant"
[ -x "$BIN" ] || { echo "build first: cmake --build $BUILD --target bench_instant make_families" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
SET="$BUILD/bigset"
[ "$N" = 10000 ] || SET="$BUILD/bigset-$N"
BUILD_DIR=$BUILD bench/bigset.sh "$SET" "$N" >/dev/null
BIG="$PWD/$SET/fonts.conf"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export APPDATA="$work/appdata" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"

# One configuration: runs of each mode, then the medians of each figure.
measure() { # label, then env arguments for the font set
  local label=$1; shift
  local name args
  # The program's start is timed in runs of its own: a whole run ends by
  # dropping the page cache (the Info tab, cold), which would leave the next
  # start to read every library from disk. "start" lines give the figures
  # of the first 2 s; "rest" lines the other figures.
  for mode in "program:program" "full:program --full-paint" "bare:bare --pages 60"; do
    name=${mode%%:*} args=${mode#*:}
    local kinds="both"
    [ "$name" != bare ] && kinds="start rest"
    [ -n "$ONLY" ] && kinds="start"
    for kind in $kinds; do
      for i in $(seq 1 $((RUNS + 1))); do
        local t0 line extra=""
        [ "$kind" = start ] && extra="--start-only"
        t0=$(date +%s%N)
        line=$(env "$@" "$BIN" $args $extra --t0 "$t0" 2>/dev/null | tail -n1)
        [ "$i" -eq 1 ] && continue # warm-up: caches, first settings file
        echo "$name $kind $line"
      done
    done
  done | awk -v label="$label" '
    function med(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((n + 1) / 2)]
    }
    {
      mode = $1; kind = $2; modes[mode] = 1
      for (i = 4; i <= NF; i++) if (split($i, kv, "=") == 2) {
        key = kv[1]; if (key == "families") { if (kv[2] > 0) fam[mode] = kv[2]; continue }
        startkey = key == "map" || key == "paint" || key == "complete" || key == "maxev2s" || key ~ /2s$/
        if ((kind == "start" && !startkey) || (kind == "rest" && startkey)) continue
        n = split(kv[2], v, "/")
        vals[mode, key] = vals[mode, key] " " v[1]
        if (n == 2) vals[mode, key "max"] = vals[mode, key "max"] " " v[2]
        keys[key] = 1; if (n == 2) keys[key "max"] = 1
      }
    }
    END {
      split("map paint complete maxev2s rss2s anon2s page pagemax maxevscr rssend key keymax info infocold", order, " ")
      split("program full bare", ms, " ")
      printf "== %s\n%-9s", label, "figure"
      for (j = 1; j <= 3; j++) printf " %16s", ms[j] " (" fam[ms[j]] ")"
      printf "\n"
      for (o = 1; o <= 14; o++) {
        k = order[o]; if (!(k in keys)) continue
        printf "%-9s", k
        for (j = 1; j <= 3; j++) {
          x = med(vals[ms[j], k]); if (k ~ /^(rss|anon)/) x = sprintf("%.1f", x / 1024)
          printf " %16s", x
        }
        printf "\n"
      }
    }'
}

measure "usual fonts ($(env -u FONTCONFIG_FILE fc-list --format '%{file}\n' | sort -u | wc -l) files)" -u FONTCONFIG_FILE
measure "with $N generated families ($(FONTCONFIG_FILE=$BIG fc-list --format '%{file}\n' | sort -u | wc -l) files)" FONTCONFIG_FILE="$BIG"
