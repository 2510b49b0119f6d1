#!/usr/bin/env bash
# Runs the tests labelled gnome inside a headless GNOME session (mutter, PipeWire) that belongs
# to an unprivileged user; run as root, which may switch to that user. Installs the packages of
# `install-deps.sh gnome` and builds what the tests need first.
#   test-gnome.sh [build folder] [ctest options...]   default folder: build
# VELMOR_GNOME_USER names the user (default portaltest; made when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
user=${VELMOR_GNOME_USER:-portaltest}
if [ "$(id -u)" != 0 ]; then
  echo "test-gnome.sh runs the session as another user: run it as root" >&2
  exit 1
fi

"$root/scripts/install-deps.sh" gnome
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
cmake --build "$dir"
id -u "$user" >/dev/null 2>&1 || useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)

work=$(mktemp -d /tmp/velmor-gnome.XXXXXX)
chmod 700 "$work"
session_pid=
cleanup() {
  if [ -s "$work/pgid" ]; then kill -- "-$(cat "$work/pgid")" 2>/dev/null || true; fi
  if [ -n "$session_pid" ]; then wait "$session_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The clone and its build may lie where the session's user cannot go (a clone in root's 0700
# home): the session script, the tests' scripts, the programs they start and ctest's lists of
# the tests go to a folder of that user, the paths in the lists pointing there.
suite=$work/suite
mkdir -p "$suite/src" "$suite/build/bin"
cp -R "$root/tests" "$suite/src/tests"
for program in test_gnome_desktop gnome_hand velmor_table velmor_prog tamrix tamrix_window.so; do
  cp "$dir/bin/$program" "$suite/build/bin/$program"
done
(cd "$dir" && find . -name CTestTestfile.cmake) | while read -r list; do
  mkdir -p "$suite/build/$(dirname "$list")"
  sed -e "s|$dir/|$suite/build/|g" -e "s|$root/|$suite/src/|g" "$dir/$list" >"$suite/build/$list"
done
chown -R "$user" "$work"

# Ended by a signal at the end, which runuser reports on its error output: into the log.
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin \
  setsid dbus-run-session -- "$suite/src/tests/gnome/session.sh" "$work" 2>"$work/session.log" &
session_pid=$!
for _ in $(seq 1 1200); do
  [ -e "$work/ready" ] && break
  kill -0 "$session_pid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -e "$work/ready" ]; then
  echo "The GNOME session did not come up:" >&2
  tail -n 20 "$work"/*.log >&2 || true
  exit 1
fi

# ctest keeps its logs in the copy's build folder, the user's own.
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin \
  DBUS_SESSION_BUS_ADDRESS="$(cat "$work/bus")" XDG_RUNTIME_DIR="$work/runtime" \
  WAYLAND_DISPLAY=velmor-gnome XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland \
  QT_QPA_PLATFORM=wayland VELMOR_GNOME_SESSION=1 \
  ctest --test-dir "$suite/build" -L gnome --output-on-failure "$@"
