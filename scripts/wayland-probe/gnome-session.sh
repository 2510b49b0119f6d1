#!/bin/bash
# A headless GNOME session for probing the remote-desktop routes. Run it as an unprivileged
# user inside its own session bus, e.g.
#   install -d -m 700 -o portaltest /tmp/portaltest-run
#   runuser -u portaltest -- env -i HOME=/home/portaltest PATH=/usr/bin:/bin \
#     setsid dbus-run-session -- scripts/wayland-probe/gnome-session.sh [mutter|gnome-shell]
# Logs and the bus address go to $PROBE_LOGS (default /tmp/wayland-probe-logs). Everything it
# starts stays in its process group: end the session with kill -- -PGID.
set -u
compositor=${1:-mutter}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/portaltest-run}
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
logs=${PROBE_LOGS:-/tmp/wayland-probe-logs}
mkdir -p "$logs"
echo "$DBUS_SESSION_BUS_ADDRESS" > "$logs/bus"
if [ "$compositor" = gnome-shell ]; then
  # gnome-shell wants a system bus; a private one will do.
  dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/sysbus" --nofork &
  sleep 1
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/sysbus"
fi
pipewire > "$logs/pipewire.log" 2>&1 &
sleep 1
wireplumber > "$logs/wireplumber.log" 2>&1 &
sleep 1
"$compositor" --wayland --headless --no-x11 --virtual-monitor 1280x720 \
  --wayland-display wayland-probe > "$logs/$compositor.log" 2>&1 &
sleep 4
export WAYLAND_DISPLAY=wayland-probe
# The portal backends are started by D-Bus activation: they need the display too.
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_RUNTIME_DIR
/usr/libexec/xdg-desktop-portal > "$logs/xdg-desktop-portal.log" 2>&1 &
wait
