#!/usr/bin/python3
"""Drives Mutter's own remote-desktop API (no dialog), for probes and for tests.

  mutter-remote.py shot FILE.png   one frame of the first monitor, cursor drawn in
  mutter-remote.py move X Y        pointer to X,Y
  mutter-remote.py click X Y       pointer to X,Y, then a left click

Each call opens and closes its own session: a session lives only as long as the D-Bus
connection that created it. Frames are dumped with gst-launch-1.0 (gstreamer1.0-pipewire).
"""
import subprocess
import sys
import time

from gi.repository import Gio, GLib

RD, SC = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast"
BTN_LEFT = 0x110
bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(name, path, iface, method, args=None):
    return bus.call_sync(name, path, iface, method, args, None, Gio.DBusCallFlags.NONE, 10000,
                         None).unpack()


def prop(name, path, iface, prop_name):
    return call(name, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (iface, prop_name)))[0]


state = call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
             "org.gnome.Mutter.DisplayConfig", "GetCurrentState")
connector = state[1][0][0][0]
rd = call(RD, "/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession")[0]
rd_id = prop(RD, rd, RD + ".Session", "SessionId")
sc = call(SC, "/org/gnome/Mutter/ScreenCast", SC, "CreateSession",
          GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", rd_id)},)))[0]
stream = call(SC, sc, SC + ".Session", "RecordMonitor",
              GLib.Variant("(sa{sv})", (connector, {"cursor-mode": GLib.Variant("u", 1)})))[0]
node = {}
bus.signal_subscribe(SC, SC + ".Stream", "PipeWireStreamAdded", stream, None,
                     Gio.DBusSignalFlags.NONE,
                     lambda c, s, p, i, n, params, *a: node.update(id=params.unpack()[0]))
call(RD, rd, RD + ".Session", "Start")
context = GLib.MainContext.default()
deadline = time.time() + 10
while "id" not in node and time.time() < deadline:
    context.iteration(False)
    time.sleep(0.01)
if "id" not in node:
    sys.exit("no PipeWire stream within 10 s")
print("monitor", connector, "node", node["id"], prop(SC, stream, SC + ".Stream", "Parameters"))

if sys.argv[1] == "shot":
    # One buffer: Mutter sends a frame on connection, later ones only when the screen changes.
    subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % node["id"], "num-buffers=1",
                    "!", "videoconvert", "!", "pngenc", "!", "filesink", "location=" + sys.argv[2]],
                   check=True, timeout=15)
else:
    x, y = float(sys.argv[2]), float(sys.argv[3])
    call(RD, rd, RD + ".Session", "NotifyPointerMotionAbsolute",
         GLib.Variant("(sdd)", (stream, x, y)))
    if sys.argv[1] == "click":
        for pressed in (True, False):
            time.sleep(0.05)
            call(RD, rd, RD + ".Session", "NotifyPointerButton",
                 GLib.Variant("(ib)", (BTN_LEFT, pressed)))
time.sleep(0.2)
call(RD, rd, RD + ".Session", "Stop")
