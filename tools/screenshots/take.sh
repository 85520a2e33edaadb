#!/usr/bin/env bash
# Takes the README's screenshots: the real program, one picture per tab, on
# an X display of its own (Xvfb) under openbox, with a data folder of its
# own and the machine's installed fonts. Needs xvfb, openbox, xdotool and
# ImageMagick's `import` (Debian: imagemagick).
#
#   tools/screenshots/take.sh [build folder] [output folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
out=$(mkdir -p "${2:-$here/../../docs/screenshots}" && cd "${2:-$here/../../docs/screenshots}" && pwd)
for tool in xvfb-run openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[ -x "$build/quillmere" ] || { echo "no program at $build/quillmere" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export APPDATA="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" XDG_CACHE_HOME="$scratch/cache" QUILLMERE="$build/quillmere" OUT="$out"
mkdir -p "$APPDATA" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A Selected list of a few families the machine has, for the Selected tab.
fc-list : family | cut -d, -f1 | sort -u | head -n 40 | awk 'NR % 8 == 1' | sed 's/$/\r/' > "$APPDATA/Selected.cfg.seed"

xvfb-run -a -s "-screen 0 1024x720x24 -noreset" bash -s <<'SESSION'
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
sleep 1
mkdir -p "$APPDATA/Quillmere" && cp "$APPDATA/Selected.cfg.seed" "$APPDATA/Quillmere/Selected.cfg"
"$QUILLMERE" >/dev/null 2>&1 &
program=$!
window=$(xdotool search --sync --onlyvisible --name '^Quillmere 2.0$' | head -n 1)
xdotool windowactivate --sync "$window"
sleep 1.5
shot() { sleep 1; import -window "$window" "$OUT/$1.png"; echo "$OUT/$1.png"; }
keys() { for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.2; done; }
keys Down Down Down Down Down; shot installed
keys ctrl+e; shot selected
keys Escape Down Down ctrl+z; shot zoom
keys ctrl+m Down Down Down Right Right; shot charmap
keys alt+Return; shot info
kill "$program"; wait "$program" 2>/dev/null || true
SESSION
