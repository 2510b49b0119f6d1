#!/usr/bin/env bash
# Packs the Windows programs with what they load (windeployqt's job, done by hand):
#   package.sh BIN_DIR QT_PREFIX ZIP
# The zip holds one folder, velmor/, with the four programs, Qt's DLLs, the windows platform
# plugin and the style plugin, the MinGW run time, Tesseract with its English data (Debian's
# file without its word list) when the toolchain has it, the examples,
# README-windows.txt, LICENSE and THIRD-PARTY-NOTICES. Every
# binary ships without its debug sections; they go into ZIP's -debug.zip beside it, each as
# NAME.debug that the stripped file names by its debug link (for crash reports).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$1
qt=$2
zip=$3
mingw_gcc=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
mingw_lib=/usr/x86_64-w64-mingw32/lib
tesseract=$(dirname "$qt")/tesseract  # unpacked beside Qt by build-windows.sh, when it has it
tessdata=/usr/share/tesseract-ocr/5/tessdata
objcopy=x86_64-w64-mingw32-objcopy
strip=x86_64-w64-mingw32-strip

stage=$(dirname "$zip")/package
rm -rf "$stage"
dest=$stage/velmor
symbols=$stage/velmor-debug
mkdir -p "$dest/platforms" "$dest/styles" "$dest/examples" "$symbols"
symbols=$(cd "$symbols" && pwd)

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
if [ -d "$tesseract/bin" ]; then
  cp "$tesseract/bin/libtesseract53.dll" "$tesseract/bin/libleptonica-1.82.0.dll" "$dest/"
  mkdir -p "$dest/tessdata"
  "$root/scripts/windows/trim-tessdata.sh" "$tessdata/eng.traineddata" "$dest/tessdata/eng.traineddata"
fi

# Debug sections out, into NAME.debug; the stripped binary keeps a link to it.
(
  cd "$dest"
  find . \( -name '*.exe' -o -name '*.dll' \) | sort | while read -r file; do
    if "$objcopy" --only-keep-debug "$file" "$symbols/${file#./}.debug" 2>/dev/null &&
      x86_64-w64-mingw32-objdump -h "$symbols/${file#./}.debug" | grep -q ' \.debug_'; then
      "$strip" --strip-unneeded "$file"
      (cd "$(dirname "$file")" && "$objcopy" --add-gnu-debuglink="$symbols/${file#./}.debug" "$(basename "$file")")
    else
      rm -f "$symbols/${file#./}.debug"
      "$strip" --strip-unneeded "$file"
    fi
  done
)
find "$symbols" -type d -empty -delete

for example in "$root"/examples/*; do sed "s/\r*$/\r/" "$example" >"$dest/examples/$(basename "$example")"; done
# Windows editors and Notepad want CR LF.
for text in scripts/windows/README-windows.txt LICENSE THIRD-PARTY-NOTICES; do
  sed 's/$/\r/' "$root/$text" >"$dest/$(basename "$text")"
done
"$root/scripts/windows/check-notices.sh" "$dest" "$dest/THIRD-PARTY-NOTICES"

# zip -9 -X: the smallest deflate, no Unix extra fields.
rm -f "$zip" "${zip%.zip}-debug.zip"
(cd "$stage" && zip -q -9 -X -r "$zip" velmor)
[ ! -d "$symbols" ] || (cd "$stage" && zip -q -9 -X -r "${zip%.zip}-debug.zip" velmor-debug)
echo "$zip: $(stat -c %s "$zip") bytes"
