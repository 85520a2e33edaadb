#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no errors), unpacks it
# into a scratch folder and starts the program from there, as a user who
# installed it would: the window appears, and SIGTERM saves and ends it.
# Runs on an X display of its own (xvfb-run), over the fixture fonts.
#
#   deb_check.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2

scratch=$(mktemp -d)
trap 'kill "${program:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null || fail "cpack did not build the package"
deb=$(ls "$scratch"/package/quillmere_*.deb)

# Dependencies come from the libraries the program links, by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libfontconfig1 libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# The Wayland plugin is recommended: without it Qt runs through XWayland.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qw "qt6-wayland" <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
lintian --fail-on error "$deb" || fail "lintian reports errors"

dpkg-deb -x "$deb" "$scratch/root"
program_file=$scratch/root/usr/bin/quillmere
[ -x "$program_file" ] || fail "no usr/bin/quillmere in the package"
[ -s "$scratch/root/usr/share/quillmere/manual.html" ] || fail "no manual in the package"
"$program_file" --version | grep -qx "Quillmere 2.0" || fail "--version"

export APPDATA=$scratch/data XDG_RUNTIME_DIR=$scratch/run XDG_CACHE_HOME=$scratch/cache
mkdir -p "$APPDATA" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$program_file" &
program=$!
xdotool search --sync --onlyvisible --name '^Quillmere 2.0$' >/dev/null &
finder=$!
for _ in $(seq 1 200); do
  kill -0 "$finder" 2>/dev/null || break
  kill -0 "$program" 2>/dev/null || fail "the unpacked program ended at start"
  sleep 0.1
done
kill -0 "$finder" 2>/dev/null && { kill "$finder"; fail "no window from the unpacked program"; }
kill -TERM "$program"
wait "$program" || fail "the unpacked program did not end cleanly on SIGTERM"
program=
[ "$(stat -c %s "$APPDATA/Quillmere/QLMR.cfg")" = 1092 ] || fail "the settings were not saved"
echo "package $(basename "$deb"): lintian clean, unpacked program started and saved"
