#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs:
# the programs, the man page, the manual where Help looks for it (beside
# bin/: ../share/quillmere), the desktop entry, the icons and the AppStream
# metadata, the last two passed by their validators.
#
#   install_check.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake=$1 build=$2 id=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for file in bin/quillmere bin/quillmere-names; do
  [ -x "$prefix/$file" ] || fail "$file is not installed as a program"
done
[ -f "$prefix/share/man/man1/quillmere-names.1" ] || [ -f "$prefix/share/man/man1/quillmere-names.1.gz" ] \
  || fail "the man page of quillmere-names is not installed"
[ -s "$prefix/bin/../share/quillmere/manual.html" ] || fail "the manual is not in share/quillmere"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"

# The entry starts the installed program and names the installed icon; the
# metadata launches this entry.
grep -qx 'Exec=quillmere %F' "$desktop" || fail "the desktop entry does not start quillmere with the files"
grep -q '^MimeType=.*font/ttf;' "$desktop" || fail "the desktop entry does not take font files"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metadata does not launch $id.desktop"
grep -q '<svg' "$svg" || fail "no SVG icon"

# Each PNG icon has the size its folder names (width and height in IHDR).
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r width height < <(od -An -j16 -N8 -tu1 "$png" \
    | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x${height}"
done

# The installed companion runs from the prefix: usage on --help, status 1 on
# a file that is no font.
"$prefix/bin/quillmere-names" --help | grep -q '^usage: quillmere-names' || fail "quillmere-names --help"
printf 'not a font' > "$prefix/not-a-font"
status=0
"$prefix/bin/quillmere-names" "$prefix/not-a-font" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "quillmere-names on a file that is no font exits with $status, not 1"

echo "installed and valid: $id"
