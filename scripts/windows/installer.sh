#!/usr/bin/env bash
# Makes the per-user Windows installer from the unpacked package folder (the zip's velmor/):
#   installer.sh PACKAGE_DIR SETUP_EXE
# The program icons are drawn from the Linux menu icons; the uninstaller gets the list of exactly
# the files installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
package=$(cd "$1" && pwd)
setup=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
version=$(sed -n 's/^project(velmor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "FAIL: no project version in CMakeLists.txt" >&2; exit 1; }

work=$(mktemp -d /tmp/velmor-installer.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/icons"
for name in runner reader setup table; do
  /usr/bin/convert -background none -density 384 "$root/packaging/linux/icons/velmor-$name.svg" \
    -define icon:auto-resize=256,48,32,16 "$work/icons/velmor-$name.ico"
done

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

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPACKAGE="$package" -DICONS="$work/icons" \
  -DLISTS="$work" -DOUTFILE="$setup" "$root/scripts/windows/installer.nsi"
echo "$setup: $(du -h "$setup" | cut -f1)"
