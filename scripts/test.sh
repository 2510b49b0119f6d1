#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Pass ctest options to run a
# slice, for example: scripts/test.sh -L unit
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
cd "$root/build"
ctest --output-on-failure -j2 "$@"
