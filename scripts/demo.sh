#!/usr/bin/env bash
# The suite's main job: installs, builds and plays the practice table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
if [ -x "$root/table/demo/run-demo.sh" ]; then
  exec "$root/table/demo/run-demo.sh" "$root/build/bin" "$@"
fi
exec "$root/build/bin/velmor_prog" "$@"
