#!/usr/bin/env bash
# Every key as a person presses it, on the machine's fonts: real key events
# through the X server to the real program, each timed from its press to the
# last paint it causes (bench_keys: XTest and DAMAGE), against a bare Qt list
# of every family in its own face, in one run.
#   bench/keys.sh [runs]        (runs: 3; after ./dev.sh test)
# Under its own Xvfb. The Selected tab holds 200 installed families. Figures
# in ms; each run starts the program afresh (every family never drawn).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-3}
BUILD=${BUILD_DIR:-build}
for bin in bench_keys bench_instant quillmere; do
  [ -x "$BUILD/$bin" ] || { echo "build first: cmake --build $BUILD --target bench_keys bench_instant quillmere" >&2; exit 1; }
done
if [ -z "${KEYS_XVFB:-}" ]; then
  export KEYS_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension DAMAGE +extension XTEST" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
unset FONTCONFIG_FILE

# The program's keys. Page Down moves the current row a screen; the letters
# open the search field and find as they are typed.
cat > "$work/program.keys" <<'KEYS'
pagedown    Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next
end         End
home        Home
down        Down Down Down Down Down
find        N o t o space S a n s space T
wait 300
find-esc    Escape
zoom        ctrl+z
zoom-back   Escape
info        alt+Return
info-back   Escape
chars       ctrl+shift+m
chars-right Right Right Right Right Right
chars-back  Escape
selected    ctrl+e
sel-pgdown  Next Next Next Next Next Next Next Next Next Next
sel-end     End
sel-home    Home
sel-zoom    ctrl+z
sel-back    Escape
KEYS
# The bare list: what Qt does alone with the same keys.
cat > "$work/bare.keys" <<'KEYS'
pagedown    Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next Next
end         End
home        Home
down        Down Down Down Down Down
find        N o t o space S a n s space T
KEYS

# The Selected list: 200 installed families, spread over the alphabet.
mkdir -p "$work/config/Quillmere"
fc-list --format '%{family}\n' | tr ',' '\n' | sort -u > "$work/families"
step=$(( $(wc -l < "$work/families") / 200 )); [ "$step" -ge 1 ] || step=1
awk -v step="$step" 'NR % step == 0' "$work/families" | head -n 200 \
  > "$work/config/Quillmere/Selected.cfg"

for i in $(seq 1 "$RUNS"); do
  rm -rf "$work/cache"
  "$BUILD/bench_keys" --title "Quillmere" "$work/program.keys" -- "$BUILD/quillmere" 2>/dev/null | sed 's/^/program /'
  "$BUILD/bench_keys" --title "Bare Qt list" "$work/bare.keys" -- "$BUILD/bench_instant" bare --stay 2>/dev/null | sed 's/^/bare    /'
done | awk '
  { who = $1; label = $2; key = who " " label; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    sub(/.*\[/, ""); sub(/\]/, ""); all[key] = all[key] " " $0 }
  END {
    printf "%-22s %6s %8s %8s %8s   (ms, every press of every run)\n", "key", "n", "median", "p90", "max"
    for (i = 1; i <= n; i++) {
      k = order[i]; m = split(all[k], v, " ")
      for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
      p = int(m * 0.9) + 1; if (p > m) p = m
      printf "%-22s %6d %8.0f %8.0f %8.0f\n", k, m, v[int(m / 2) + 1], v[p], v[m]
    }
  }'
