#!/usr/bin/python3
# The test rig's D-Bus calls to its own KWin (the session bus in DBUS_SESSION_BUS_ADDRESS):
#   kwin_dbus.py shot OUT        the whole workspace in device pixels into OUT:
#                                "veneer-shot WIDTH HEIGHT STRIDE FORMAT\n" and then the rows
#   kwin_dbus.py script FILE NAME [OLD]
#                                loads FILE as script NAME and runs it (unloading OLD first);
#                                the script prints its answer to KWin's stderr
#   kwin_dbus.py ready           exits 0 once KWin's scripting and screenshot objects answer
# The screenshot needs a pipe passed as a Unix fd, which the command-line D-Bus tools cannot do.
import os
import sys

import dbus

TIMEOUT = 10


def kwin(bus, path):
    return bus.get_object("org.kde.KWin", path)


def shot(bus, out):
    screenshot = dbus.Interface(kwin(bus, "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
    read_end, write_end = os.pipe()
    options = {"native-resolution": dbus.Boolean(True, variant_level=1)}
    info = screenshot.CaptureWorkspace(options, dbus.types.UnixFd(write_end), timeout=TIMEOUT)
    # KWin writes into its own copy of the pipe; ours must go, or the read below never ends.
    os.close(write_end)
    chunks = []
    while True:
        chunk = os.read(read_end, 1 << 20)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(read_end)
    if info.get("type", "raw") != "raw":
        sys.exit("unexpected screenshot type %s" % info.get("type"))
    header = "veneer-shot %d %d %d %d\n" % (
        int(info["width"]), int(info["height"]), int(info["stride"]), int(info["format"]))
    with open(out, "wb") as f:
        f.write(header.encode("ascii"))
        f.write(b"".join(chunks))


def script(bus, path, name, old):
    scripting = dbus.Interface(kwin(bus, "/Scripting"), "org.kde.kwin.Scripting")
    if old:
        scripting.unloadScript(old, timeout=TIMEOUT)
    number = int(scripting.loadScript(path, name, signature="ss", timeout=TIMEOUT))
    if number < 0:
        sys.exit("KWin did not load %s" % path)
    # KWin 5 puts the loaded script at /N, later ones at /Scripting/ScriptN.
    error = None
    for path in ("/%d" % number, "/Scripting/Script%d" % number):
        try:
            kwin(bus, path).run(dbus_interface="org.kde.kwin.Script", timeout=TIMEOUT)
            return
        except dbus.exceptions.DBusException as e:
            error = e
    raise error


def ready(bus):
    kwin(bus, "/Scripting").isScriptLoaded("veneer-rig-probe", dbus_interface="org.kde.kwin.Scripting",
                                           timeout=TIMEOUT)
    kwin(bus, "/org/kde/KWin/ScreenShot2").Get("org.kde.KWin.ScreenShot2", "Version",
                                              dbus_interface="org.freedesktop.DBus.Properties",
                                              timeout=TIMEOUT)


def main(argv):
    bus = dbus.SessionBus()
    if argv[1:2] == ["shot"] and len(argv) == 3:
        shot(bus, argv[2])
    elif argv[1:2] == ["script"] and len(argv) in (4, 5):
        script(bus, argv[2], argv[3], argv[4] if len(argv) == 5 else "")
    elif argv[1:2] == ["ready"] and len(argv) == 2:
        ready(bus)
    else:
        sys.exit("usage: kwin_dbus.py shot OUT | script FILE NAME [OLD] | ready")


if __name__ == "__main__":
    try:
        main(sys.argv)
    except dbus.exceptions.DBusException as error:
        sys.exit("D-Bus: %s" % error)
