#!/usr/bin/env bash
# Builds the suite and packs it as a Debian package; prints the package's path.
#   package.sh [build folder, default: build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
"$root/scripts/build.sh" "$build" >&2
rm -f "$build"/package/velmor_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/package/velmor_*.deb
