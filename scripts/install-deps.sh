#!/usr/bin/env bash
# Installs every Debian 12 package the suite needs to build, test and run. Safe to run again:
# it asks apt only when something is missing.
#   install-deps.sh           the Linux build
#   install-deps.sh windows   also the Windows cross build, its installer and its tests under Wine
#   install-deps.sh wayland   also the tests on a headless wlroots compositor
#   install-deps.sh gnome     also the headless GNOME session of the GNOME backend's tests
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6test6 libgl-dev qt6-l10n-tools qt6-tools-dev
  libx11-dev libxtst-dev libxfixes-dev libxext-dev libjpeg62-turbo-dev
  libwayland-dev libwayland-bin wayland-protocols libpipewire-0.3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libtesseract-dev tesseract-ocr-eng tesseract-ocr
  xvfb xauth x11-xserver-utils xdotool imagemagick fonts-dejavu-core fonts-liberation
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils shared-mime-info locales groff-base
)
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64 wine zstd nsis zip tesseract-ocr-eng)
fi
if [ "${1:-}" = wayland ]; then
  packages+=(sway qt6-wayland wtype jq)
fi
if [ "${1:-}" = gnome ]; then
  packages+=(mutter pipewire pipewire-bin wireplumber qt6-wayland
    dbus-daemon dbus-bin)
fi
sudo=
if [ "$(id -u)" != 0 ]; then sudo=sudo; fi
# The tests read script numbers under a locale whose decimal mark is a comma, as a German
# desktop runs the runner; the Windows installer is tried on a French system too.
test_locales() {
  local name
  for name in de_DE fr_FR; do
    locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8$" ||
      $sudo localedef -i "$name" -c -f UTF-8 "$name.UTF-8" 2>/dev/null || true
  done
}
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  test_locales
  exit 0
fi
echo "Installing: ${missing[*]}"
# apt's sandbox user writes its temporary files to /tmp, which some machines leave 0755.
$sudo chmod 1777 /tmp
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
test_locales
