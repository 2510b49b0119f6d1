#!/usr/bin/python3
"""Asks the desktop portal for a remote-desktop session (pointer + one monitor), then moves
the pointer and dumps one frame through the portal's PipeWire descriptor.

  portal-remote.py [--screencast-only] [--persist MODE] [--restore TOKEN] [--move X Y]
                   [--frame FILE.png] [--hold SECONDS]

Start shows the desktop's dialog; the answer is printed with the time it took. With
--screencast-only there is no pointer, but persist mode 2 returns a restore token.
"""
import argparse
import random
import subprocess
import time

from gi.repository import Gio, GLib

P, PATH = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"
RDI, SCI = "org.freedesktop.portal.RemoteDesktop", "org.freedesktop.portal.ScreenCast"
BTN_LEFT = 0x110

parser = argparse.ArgumentParser()
parser.add_argument("--screencast-only", action="store_true")
parser.add_argument("--persist", type=int, default=0)
parser.add_argument("--restore", default="")
parser.add_argument("--move", type=float, nargs=2)
parser.add_argument("--frame")
parser.add_argument("--hold", type=float, default=0)
parser.add_argument("--wait", type=float, default=120, help="how long to wait for the dialog")
args = parser.parse_args()

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
sender = bus.get_unique_name()[1:].replace(".", "_")
context = GLib.MainContext.default()


def request(iface, method, make_args):
    """Calls a portal method that answers through a Request object; returns (code, results)."""
    token = "velmor%d" % random.randint(0, 1 << 30)
    path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender, token)
    answer = {}
    sub = bus.signal_subscribe(P, "org.freedesktop.portal.Request", "Response", path, None,
                               Gio.DBusSignalFlags.NONE,
                               lambda c, s, p, i, n, params, *a: answer.update(r=params.unpack()))
    started = time.time()
    bus.call_sync(P, PATH, iface, method, make_args(GLib.Variant("s", token)), None,
                  Gio.DBusCallFlags.NONE, 30000, None)
    while "r" not in answer and time.time() - started < args.wait:
        context.iteration(False)
        time.sleep(0.01)
    bus.signal_unsubscribe(sub)
    code, results = answer.get("r", (None, {}))
    print("%s.%s: %s %s (%.1f s)" % (iface.split(".")[-1], method, code, results,
                                     time.time() - started), flush=True)
    return code, results


kind = SCI if args.screencast_only else RDI
_, r = request(kind, "CreateSession", lambda t: GLib.Variant("(a{sv})", ({
    "handle_token": t, "session_handle_token": GLib.Variant("s", "velmor")},)))
session = r["session_handle"]
if not args.screencast_only:
    request(RDI, "SelectDevices", lambda t: GLib.Variant("(oa{sv})", (session, {
        "handle_token": t, "types": GLib.Variant("u", 2)})))  # 2: pointer
sources = {"types": GLib.Variant("u", 1), "multiple": GLib.Variant("b", False),
           "cursor_mode": GLib.Variant("u", 1)}
if args.persist:
    sources["persist_mode"] = GLib.Variant("u", args.persist)
if args.restore:
    sources["restore_token"] = GLib.Variant("s", args.restore)
request(SCI, "SelectSources",
        lambda t: GLib.Variant("(oa{sv})", (session, dict(sources, handle_token=t))))
code, r = request(kind, "Start", lambda t: GLib.Variant("(osa{sv})", (session, "", {"handle_token": t})))
if code != 0:
    raise SystemExit("Start answered %s" % code)
node = r["streams"][0][0]

if args.move:
    bus.call_sync(P, PATH, RDI, "NotifyPointerMotionAbsolute",
                  GLib.Variant("(oa{sv}udd)", (session, {}, node, args.move[0], args.move[1])),
                  None, Gio.DBusCallFlags.NONE, 5000, None)
    print("moved to", args.move, flush=True)
if args.frame:
    reply, fds = bus.call_with_unix_fd_list_sync(P, PATH, SCI, "OpenPipeWireRemote",
                                                 GLib.Variant("(oa{sv})", (session, {})), None,
                                                 Gio.DBusCallFlags.NONE, 10000, None, None)
    fd = fds.steal_fds()[reply.unpack()[0]]
    subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "fd=%d" % fd, "path=%d" % node,
                    "num-buffers=1", "!", "videoconvert", "!", "pngenc", "!", "filesink",
                    "location=" + args.frame], pass_fds=[fd], check=True, timeout=15)
    print("frame written to", args.frame, flush=True)
time.sleep(args.hold)
