#!/bin/bash
# Builds the two archives that scripts/build-windows.sh needs, from Debian 12's own source
# packages, when no prebuilt copy is at hand (see README.md here):
#   qt-6.4.2-mingw64-sdk.tar.zst        qtbase 6.4.2 (Core, Gui, Widgets, Test) for x86_64-w64-mingw32
#   libjpeg-turbo-2.1.5-mingw64.tar.zst static libjpeg (classic API, SIMD) for x86_64-w64-mingw32
# Usage: build-toolchain.sh OUT_DIR   (needs root or sudo for apt; slow: about 40 minutes on
# 2 cores). The options below are the ones the prebuilt archives were made with.
set -euo pipefail
sudo=
if [ "$(id -u)" != 0 ]; then sudo=sudo; fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

# deb-src lines for the configured Debian suites, then the build tools.
if ! apt-cache showsrc qt6-base >/dev/null 2>&1 || [ -z "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
fi
$sudo chmod 1777 /tmp   # apt's sandbox user must write its temporary files
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq g++-mingw-w64-x86-64-posix mingw-w64 \
  qt6-base-dev-tools qt6-base-dev cmake ninja-build perl dpkg-dev zstd nasm
# The toolchain file names the -posix compilers itself; the alternatives only serve tools
# that call the plain names.
$sudo update-alternatives --set x86_64-w64-mingw32-g++ /usr/bin/x86_64-w64-mingw32-g++-posix
$sudo update-alternatives --set x86_64-w64-mingw32-gcc /usr/bin/x86_64-w64-mingw32-gcc-posix

cd "$work" && apt-get source qt6-base libjpeg-turbo >/dev/null
sed "s|@PREFIXES@|$work/qt $work/jpeg|" "$here/toolchain-mingw64-posix.cmake" >"$work/toolchain.cmake"

# Qt: no OpenGL, D-Bus, SQL, network, print support, concurrent, XML, tablets; bundled
# zlib/png/jpeg/freetype/harfbuzz/pcre2. direct2d stays on (the windows plugin needs its
# DirectWrite font database); only the separate direct2d1_1 plugin is left out.
cmake -G Ninja -S "$work"/qt6-base-6.4.2* -B "$work/qt-build" \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$work/qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
  -DFEATURE_direct2d1_1=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF
nice -n 10 cmake --build "$work/qt-build" -j2
cmake --install "$work/qt-build"
(cd "$work/qt" && tar -cf - bin/*.dll lib/*.a include lib/cmake plugins mkspecs/win32-g++ mkspecs/common \
  | zstd -19 -T0 -q -o "$out/qt-6.4.2-mingw64-sdk.tar.zst")

cmake -G Ninja -S "$work"/libjpeg-turbo-2.1.5 -B "$work/jpeg-build" \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$work/jpeg" \
  -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
  -DWITH_SIMD=ON -DWITH_JPEG8=OFF
cmake --build "$work/jpeg-build" -j2 && cmake --install "$work/jpeg-build"
(cd "$work/jpeg" && tar -cf - include lib | zstd -19 -q -o "$out/libjpeg-turbo-2.1.5-mingw64.tar.zst")
rm -rf "$work"
echo "archives in $out"
