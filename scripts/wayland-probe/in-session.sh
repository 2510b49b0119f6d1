#!/bin/bash
# Runs a command as the session's user on the session's bus: in-session.sh USER COMMAND...
logs=${PROBE_LOGS:-/tmp/wayland-probe-logs}
user=$1; shift
exec runuser -u "$user" -- env DBUS_SESSION_BUS_ADDRESS="$(cat "$logs/bus")" \
  XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/portaltest-run}" WAYLAND_DISPLAY=wayland-probe \
  XDG_CURRENT_DESKTOP=GNOME HOME="$(getent passwd "$user" | cut -d: -f6)" PATH=/usr/bin:/bin "$@"
