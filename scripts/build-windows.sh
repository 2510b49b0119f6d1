#!/usr/bin/env bash
# Cross-builds the suite for 64-bit Windows with MinGW-w64 and packs
# build-windows/velmor-windows-x64.zip: the four programs, the Qt DLLs and plugins they load,
# the MinGW run time, the examples and README-windows.txt; then makes the per-user installer
# build-windows/velmor-setup-x64.exe of the same files.
#   build-windows.sh [extra cmake options...]
#
# Qt and libjpeg for MinGW come from two archives (see scripts/windows/README.md): taken from
# VELMOR_WINDOWS_ARCHIVES, else from ../shared/toolchains beside the project, else built here
# from Debian's source packages by scripts/windows/build-toolchain.sh (root, about 40 minutes).
# Tesseract and Leptonica for MinGW come from a third archive, looked for in the same places,
# else built by scripts/windows/build-tesseract-mingw.sh (root, about 6 minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-windows
build=$out/build
toolchain=$out/toolchain
qt_archive=qt-6.4.2-mingw64-sdk.tar.zst
jpeg_archive=libjpeg-turbo-2.1.5-mingw64.tar.zst
tesseract_archive=tesseract-5.3.0-leptonica-1.82.0-mingw64.tar.zst

"$root/scripts/install-deps.sh" windows

has_archives() { [ -n "$1" ] && [ -f "$1/$qt_archive" ] && [ -f "$1/$jpeg_archive" ]; }
archives=${VELMOR_WINDOWS_ARCHIVES:-}
if ! has_archives "$archives"; then
  for candidate in "$root/../shared/toolchains" "$out/archives"; do
    if has_archives "$candidate"; then archives=$(cd "$candidate" && pwd); break; fi
  done
fi
if ! has_archives "$archives"; then
  echo "No prebuilt Qt for MinGW found: building it from Debian's sources (slow)." >&2
  "$root/scripts/windows/build-toolchain.sh" "$out/archives"
  archives=$out/archives
fi
tesseract_from=
for candidate in "$archives" ${VELMOR_WINDOWS_ARCHIVES:+"$VELMOR_WINDOWS_ARCHIVES"} \
    "$root/../shared/toolchains" "$out/archives"; do
  if [ -f "$candidate/$tesseract_archive" ]; then tesseract_from=$(cd "$candidate" && pwd); break; fi
done
if [ -z "$tesseract_from" ]; then
  echo "No prebuilt Tesseract for MinGW found: building it from Debian's sources." >&2
  mkdir -p "$out/archives"
  "$root/scripts/windows/build-tesseract-mingw.sh" "$out/tesseract-work"
  cp "$out/tesseract-work/$tesseract_archive" "$out/archives/"
  tesseract_from=$out/archives
fi

# Unpacked once per set of archives (the stamp names them with their sizes and times).
stamp="$(cd "$archives" && stat -c '%n %s %Y' "$qt_archive" "$jpeg_archive")
$(cd "$tesseract_from" && stat -c '%n %s %Y' "$tesseract_archive")"
if [ "$(cat "$toolchain/stamp" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$toolchain"
  mkdir -p "$toolchain/qt" "$toolchain/jpeg" "$toolchain/tesseract"
  zstd -dc "$archives/$qt_archive" | tar -x -C "$toolchain/qt"
  zstd -dc "$archives/$jpeg_archive" | tar -x -C "$toolchain/jpeg"
  zstd -dc "$tesseract_from/$tesseract_archive" | tar -x -C "$toolchain/tesseract"
  echo "$stamp" >"$toolchain/stamp"
fi
sed "s|@PREFIXES@|$toolchain/qt $toolchain/jpeg $toolchain/tesseract|" \
  "$root/scripts/windows/toolchain-mingw64-posix.cmake" >"$toolchain/toolchain.cmake"

# -O2: at -O3 MinGW's GCC 12 warns falsely about std::string's own copies (-Wrestrict).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain/toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" >/dev/null
cmake --build "$build"

"$root/scripts/windows/package.sh" "$build/bin" "$toolchain/qt" "$out/velmor-windows-x64.zip"
"$root/scripts/windows/installer.sh" "$out/package/velmor" "$out/velmor-setup-x64.exe"
