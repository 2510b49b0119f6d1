#!/usr/bin/env bash
# Runs the tests labelled "wayland" on a headless wlroots compositor (sway): installs what they
# need, builds, starts sway as an unprivileged user (it will not run as root) with a runtime
# folder of its own and one 1920x1080 output, runs the tests against its socket, stops it. Runs
# as root, as CI does: the tests reach the socket in the other user's private folder.
#   test-wayland.sh [build folder] [extra ctest options...]
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "test-wayland.sh runs as root (sudo scripts/test-wayland.sh)" >&2
  exit 1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
"$root/scripts/install-deps.sh" wayland
"$root/scripts/build.sh" "$dir"

user=velmor-compositor
if ! id "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi

work=$(mktemp -d /tmp/velmor-wayland.XXXXXX)
chmod 0755 "$work"
sway_pid=
cleanup() {
  if [ -n "$sway_pid" ]; then
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

runtime=$work/runtime
mkdir -m 0700 "$runtime"
chown "$user" "$runtime"
# No borders: a window's pixels start where the compositor puts it. The suite's own windows
# float beside the practice table, which has the output's top-left corner to itself.
cat >"$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1920x1080 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
for_window [app_id="velmor_table"] floating enable, move position 0 0
for_window [app_id="velmor_prog"] floating enable, move position 1000 40
for_window [app_id="config"] floating enable, move position 1000 40
for_window [app_id="tamrix"] floating enable, move position 1000 600
CONF
chmod 0644 "$work/sway.conf"

# The tests read German texts: commands the compositor runs for them take its environment.
runuser -u "$user" -- env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" VELMOR_LANG=de \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
# sway names its sockets itself: the first wayland-N it can take, and one for its IPC, through
# which the end-to-end tests find windows and press keys.
socket=
ipc=
for _ in $(seq 1 200); do
  socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' 2>/dev/null | head -n1)
  ipc=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*' 2>/dev/null | head -n1)
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  echo "sway did not start:" >&2
  cat "$work/sway.log" >&2
  exit 1
fi
echo "sway runs on $socket"

cd "$dir"
VELMOR_TEST_WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc ctest --output-on-failure -L wayland "$@"
