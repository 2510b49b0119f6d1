#!/bin/bash
# Builds qtbase 6.4.2 for x86_64-w64-mingw32 optimised for size, with the widgets and text
# features the suite never uses left out; otherwise the recipe of build-toolchain.sh.
#   build-qt-small.sh OUT_DIR [WORK_DIR]
# Writes OUT_DIR/qt-6.4.2-mingw64-small.tar.zst (the layout of the regular Qt archive). WORK_DIR
# (about 1 GB; a temporary folder when not given, removed at the end) keeps the sources and the
# build. Qt's sources: QT_SOURCE_DIR when set (an unpacked qt6-base-6.4.2+dfsg), else apt-get
# source (deb-src lines are added as build-toolchain.sh does: root or sudo). Compiles at nice 19
# with QT_BUILD_JOBS jobs (default 4): 6 to 7 minutes on a shared 15-core machine (with 4 or 6).
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
if [ -n "${2:-}" ]; then
  work=$(mkdir -p "$2" && cd "$2" && pwd)
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
here=$(cd "$(dirname "$0")" && pwd)
jobs=${QT_BUILD_JOBS:-4}
archive=$out/qt-6.4.2-mingw64-small.tar.zst

src=${QT_SOURCE_DIR:-}
if [ -z "$src" ]; then
  sudo=
  if [ "$(id -u)" != 0 ]; then sudo=sudo; fi
  if [ -z "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  mkdir -p "$work/src"
  (cd "$work/src" && apt-get source qt6-base >/dev/null)
  src=$(echo "$work"/src/qt6-base-6.4.2*/)
fi

sed "s|@PREFIXES@|$work/qt|" "$here/toolchain-mingw64-posix.cmake" >"$work/toolchain.cmake"
rm -rf "$work/qt-build" "$work/qt"

# As build-toolchain.sh (no OpenGL, D-Bus, SQL, network, print support, concurrent, XML,
# tablets; bundled third-party code), plus: -Os, and off what the suite's programs and tests
# never create, and the built-in MIME database (nothing looks a file's type up). Kept on purpose: datetimeedit and calendarwidget (the simulation's date fields
# with their calendar popup), filedialog with its views and completer, freetype (the offscreen
# platform of the tests draws its text with it), the jpeg, gif and ico plugins, inputdialog
# (the windowsvista style includes its header unconditionally).
off=(
  opengl opengl_dynamic dynamicgl direct2d1_1 dbus sql network printsupport concurrent xml
  tabletevent pkg_config icu glib zstd vulkan
  graphicsview graphicseffect mdiarea dockwidget wizard undoview undocommand undostack
  undogroup colordialog fontdialog fontcombobox errormessage progressdialog
  lcdnumber dial toolbox keysequenceedit commandlinkbutton splashscreen textbrowser columnview
  datawidgetmapper systemtrayicon sessionmanager whatsthis
  textodfwriter textmarkdownreader textmarkdownwriter pdf movie picture
  jalalicalendar islamiccivilcalendar hijricalendar sharedmemory systemsemaphore
  mimetype_database identityproxymodel transposeproxymodel concatenatetablesproxymodel sha3_fast
)
flags=()
for feature in "${off[@]}"; do flags+=("-DFEATURE_$feature=OFF"); done
cmake -G Ninja -S "$src" -B "$work/qt-build" \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$work/qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DINPUT_opengl=no -DFEATURE_optimize_size=ON \
  "${flags[@]}" \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF >"$work/configure.log"
nice -n 19 cmake --build "$work/qt-build" -j"$jobs"
cmake --install "$work/qt-build" >/dev/null
(cd "$work/qt" && tar -cf - bin/*.dll lib/*.a include lib/cmake plugins mkspecs/win32-g++ mkspecs/common |
  zstd -19 -T"$jobs" -q -f -o "$archive.part")
mv "$archive.part" "$archive" # whole or not at all: build-windows.sh takes it when it is there
echo "$archive"
