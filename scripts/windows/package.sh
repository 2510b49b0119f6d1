#!/usr/bin/env bash
# Packs the Windows programs with what they load (windeployqt's job, done by hand):
#   package.sh BIN_DIR QT_PREFIX ZIP
# The zip holds one folder, velmor/, with the four programs, Qt's DLLs, the windows platform
# plugin and the style plugin, the MinGW run time (stripped), the examples and README-windows.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$1
qt=$2
zip=$3
mingw_gcc=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
mingw_lib=/usr/x86_64-w64-mingw32/lib
strip=x86_64-w64-mingw32-strip

stage=$(dirname "$zip")/package
rm -rf "$stage"
dest=$stage/velmor
mkdir -p "$dest/platforms" "$dest/styles" "$dest/examples"

for program in velmor_prog tamrix config velmor_table; do
  cp "$bin/$program.exe" "$dest/"
done
cp "$bin/tamrix_window.dll" "$dest/"  # the reader's window, loaded from beside tamrix.exe
for dll in Qt6Core Qt6Gui Qt6Widgets; do
  cp "$qt/bin/$dll.dll" "$dest/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$dest/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dest/styles/"
cp "$mingw_gcc/libstdc++-6.dll" "$mingw_gcc/libgcc_s_seh-1.dll" "$mingw_lib/libwinpthread-1.dll" "$dest/"
"$strip" --strip-unneeded "$dest"/*.exe "$dest"/lib*.dll "$dest"/tamrix_window.dll

for example in "$root"/examples/*; do sed "s/\r*$/\r/" "$example" >"$dest/examples/$(basename "$example")"; done
# Windows editors and Notepad want CR LF.
sed 's/$/\r/' "$root/scripts/windows/README-windows.txt" >"$dest/README-windows.txt"

rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip velmor)
echo "$zip: $(du -h "$zip" | cut -f1)"
