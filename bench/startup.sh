#!/usr/bin/env bash
# Start-up time: from process start to the main window's first paint, with
# the fixture fonts and with the machine's installed fonts, and the same with
# every sample of the first screen drawn (--full-paint).
#   bench/startup.sh [runs]        (needs ./dev.sh test or a build in build/)
# Runs under its own Xvfb when no DISPLAY is set; the X server's own start is
# not counted. Each run uses a temporary data and runtime folder.
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-20}
BIN=build/bench_startup
[ -x "$BIN" ] || { echo "build first: cmake --build build" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export APPDATA="$work/appdata" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"

measure() { # label, bench arguments, then env arguments for the font set
  local label=$1 args=$2; shift 2
  local files
  files=$(env "$@" fc-list --format '%{file}\n' | sort -u | wc -l)
  local times=()
  for i in $(seq 1 $((RUNS + 2))); do
    local start end
    start=$(date +%s%N)
    end=$(env "$@" "$BIN" $args | tail -n1)
    [ "$i" -le 2 ] && continue # warm-up: caches, first settings file
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v files="$files" '
    { t[NR] = $1 }
    END { printf "%-22s %5d font files  median %6.1f ms  min %6.1f ms  max %6.1f ms  (%d runs)\n",
          label, files, t[int((NR + 1) / 2)] / 1000, t[1] / 1000, t[NR] / 1000, NR }'
}

# The program's own first paint leaves samples whose fonts are slow to open
# to the paint right after it; --full-paint times a first paint that draws
# every sample of the first screen.
for mode in "" --full-paint; do
  measure "fixture ${mode:-quick}" "$mode" FONTCONFIG_FILE="$PWD/build/fixtures/fonts.conf"
  measure "installed ${mode:-quick}" "$mode" -u FONTCONFIG_FILE
done
