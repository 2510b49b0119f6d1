#!/usr/bin/env bash
# Cross-builds the suite for 64-bit Windows with MinGW-w64 and packs
# build-windows/velmor-windows-x64.zip: the four programs, the Qt DLLs and plugins they load,
# the MinGW run time, the examples and README-windows.txt; then makes the per-user installer
# build-windows/velmor-setup-x64.exe of the same files.
#   build-windows.sh [extra cmake options...]
#
# Qt for MinGW is the size-optimised build of scripts/windows/build-qt-small.sh: its archive is
# taken from VELMOR_WINDOWS_ARCHIVES or build-windows/archives, else built there once (root or
# sudo for apt-get source; 6 to 7 minutes with 4 jobs, QT_BUILD_JOBS). libjpeg and Tesseract
# with Leptonica for MinGW come from archives (see scripts/windows/README.md) taken from
# VELMOR_WINDOWS_ARCHIVES, else from ../shared/toolchains beside the project, else from
# build-windows/archives, else built there from Debian's source packages by
# scripts/windows/build-toolchain.sh (root, about 40 minutes) and build-tesseract-mingw.sh
# (root, about 6 minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-windows
build=$out/build
toolchain=$out/toolchain
qt_archive=qt-6.4.2-mingw64-small.tar.zst
jpeg_archive=libjpeg-turbo-2.1.5-mingw64.tar.zst
tesseract_archive=tesseract-5.3.0-leptonica-1.82.0-mingw64.tar.zst

"$root/scripts/install-deps.sh" windows

# The first of the archive folders that holds NAME, or nothing.
archive_folder() {
  local candidate
  for candidate in ${VELMOR_WINDOWS_ARCHIVES:+"$VELMOR_WINDOWS_ARCHIVES"} \
      "$root/../shared/toolchains" "$out/archives"; do
    if [ -f "$candidate/$1" ]; then (cd "$candidate" && pwd); return; fi
  done
}
jpeg_from=$(archive_folder "$jpeg_archive")
if [ -z "$jpeg_from" ]; then
  echo "No prebuilt libjpeg for MinGW found: building it from Debian's sources (slow)." >&2
  "$root/scripts/windows/build-toolchain.sh" "$out/archives"
  jpeg_from=$out/archives
fi
qt_from=$(archive_folder "$qt_archive")
if [ -z "$qt_from" ]; then
  echo "Building Qt for MinGW, optimised for size, into $out/archives (once)." >&2
  "$root/scripts/windows/build-qt-small.sh" "$out/archives"
  qt_from=$out/archives
fi
tesseract_from=$(archive_folder "$tesseract_archive")
if [ -z "$tesseract_from" ]; then
  echo "No prebuilt Tesseract for MinGW found: building it from Debian's sources." >&2
  mkdir -p "$out/archives"
  "$root/scripts/windows/build-tesseract-mingw.sh" "$out/tesseract-work"
  cp "$out/tesseract-work/$tesseract_archive" "$out/archives/"
  tesseract_from=$out/archives
fi

# Unpacked once per set of archives (the stamp names them with their sizes and times).
stamp="$(cd "$qt_from" && stat -c '%n %s %Y' "$qt_archive")
$(cd "$jpeg_from" && stat -c '%n %s %Y' "$jpeg_archive")
$(cd "$tesseract_from" && stat -c '%n %s %Y' "$tesseract_archive")"
if [ "$(cat "$toolchain/stamp" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$toolchain"
  mkdir -p "$toolchain/qt" "$toolchain/jpeg" "$toolchain/tesseract"
  zstd -dc "$qt_from/$qt_archive" | tar -x -C "$toolchain/qt"
  zstd -dc "$jpeg_from/$jpeg_archive" | tar -x -C "$toolchain/jpeg"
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
