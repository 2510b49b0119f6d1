#!/bin/bash
# A headless GNOME session for the tests: PipeWire, WirePlumber and mutter with one virtual
# monitor. Run as the session's user inside a session bus of its own:
#   setsid dbus-run-session -- session.sh WORK
# WORK (the user's, mode 0700) receives the runtime folder, the logs, the bus address (bus),
# the process group to end the session with (pgid), and ready once mutter's remote-desktop
# interface is on the bus. Everything stays in the process group: kill -- -PGID ends it.
set -u
work=$1
export XDG_RUNTIME_DIR=$work/runtime XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
ps -o pgid= $$ | tr -d ' ' > "$work/pgid"
echo "$DBUS_SESSION_BUS_ADDRESS" > "$work/bus"
pipewire > "$work/pipewire.log" 2>&1 &
wireplumber > "$work/wireplumber.log" 2>&1 &
mutter --wayland --headless --no-x11 --virtual-monitor 1920x1080 \
  --wayland-display velmor-gnome > "$work/mutter.log" 2>&1 &
mutter_pid=$!
has_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q "boolean true"
}
# mutter takes its bus names once its display is up; PipeWire makes its socket at once.
for _ in $(seq 1 600); do
  kill -0 "$mutter_pid" 2>/dev/null || { echo "mutter ended, see $work/mutter.log" >&2; exit 1; }
  if [ -S "$XDG_RUNTIME_DIR/velmor-gnome" ] && [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] &&
     has_name org.gnome.Mutter.RemoteDesktop && has_name org.gnome.Mutter.ScreenCast; then
    touch "$work/ready"
    break
  fi
  sleep 0.1
done
wait
