#!/usr/bin/env bash
# Makes the per-user Windows installer from the unpacked package folder (the zip's velmor/):
#   installer.sh PACKAGE_DIR SETUP_EXE
# The installer's icon and its welcome picture are drawn from the Linux menu icon of the runner;
# the uninstaller gets the list of exactly the files installed. VELMOR_VERSION overrides the
# project's version (the tests make an "older" installer with it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
package=$(cd "$1" && pwd)
setup=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
version=${VELMOR_VERSION:-$(sed -n 's/^project(velmor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")}
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "FAIL: no project version in CMakeLists.txt" >&2; exit 1; }

work=$(mktemp -d /tmp/velmor-installer.XXXXXX)
trap 'rm -rf "$work"' EXIT
svg=$root/packaging/linux/icons/velmor-runner.svg
/usr/bin/convert -background none -density 384 "$svg" -depth 8 -define icon:auto-resize=256,48,32,16 "$work/setup.ico"
# The welcome and finish pages' picture: the runner's icon and the name on green, 164x314, a
# BMP without alpha as NSIS wants it. (+size, +density: the SVG's and the text's own sizes.)
/usr/bin/convert -size 164x314 gradient:'#0b3d20-#166534' \
  \( +size -background none -density 384 "$svg" -resize 120x120 \) +density \
  -gravity center -geometry +0-50 -composite \
  -fill white -font DejaVu-Sans-Bold -pointsize 24 -annotate +0+40 Velmor \
  -alpha off -type TrueColor BMP3:"$work/welcome.bmp"

# Folders first to last for the installer; files, then folders deepest first for the uninstaller.
winpath() { [ "$1" = . ] && echo '$INSTDIR' || echo "\$INSTDIR\\${1#./}" | tr / '\\'; }
(
  cd "$package"
  find . -type d | sort | while read -r dir; do
    echo "SetOutPath \"$(winpath "$dir")\""
    find "$dir" -maxdepth 1 -type f | sort | while read -r file; do echo "File \"$package/${file#./}\""; done
  done
) >"$work/files.nsh"
(
  cd "$package"
  find . -type f | sort | while read -r file; do echo "Delete \"$(winpath "$file")\""; done
  find . -mindepth 1 -type d | sort -r | while read -r dir; do echo "RMDir \"$(winpath "$dir")\""; done
) >"$work/unfiles.nsh"

makensis -V${VELMOR_NSIS_VERBOSITY:-2} -INPUTCHARSET UTF8 -DVERSION="$version" -DPACKAGE="$package" -DGRAPHICS="$work" \
  -DLISTS="$work" -DOUTFILE="$setup" "$root/scripts/windows/installer.nsi"
echo "$setup: $(stat -c %s "$setup") bytes"
