"""The windows on a small or dense screen with a window manager and a panel.

Run under Xvfb of the screen's size on a session bus of its own (the
window driver finds the controls over AT-SPI), with Debian's openbox,
python3-xlib and xdotool:

    xvfb-run -a dbus-run-session -- small_screen_test.py VANTREL ARTEFACT_DIR --dpi DPI --panel top|bottom|none --name NAME

A window manager (openbox) frames the windows, and a panel (a dock window
that reserves a strip of the screen, as desktop panels do) takes the top or
the bottom of the screen; the desktop announces DPI (Xft.dpi), so that the
windows scale by DPI / 96. The main window, frame and title bar included,
must stand centred in what the panel leaves free, or where it is taller than
that, with its top at the free area's top; its title bar must be inside the
free area. Where the Help button is on screen, Help is opened: its window
must stand inside the free area too, centred over the main window as far as
that lets it. A screenshot is kept in ARTEFACT_DIR.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from Xlib import X, Xatom

from xwindow import HELP_TITLE, MainWindow, ProgramFolder, Screen, check, exit_code, poll, screenshot

PANEL_HEIGHT = 32


class Panel:
    """A dock window along one edge that reserves its strip, as a panel does."""

    def __init__(self, screen, edge, height):
        self.screen = screen
        geometry = screen.root.get_geometry()
        y = 0 if edge == "top" else geometry.height - height
        self.window = screen.root.create_window(0, y, geometry.width, height, 0, screen.display.screen().root_depth,
                                                X.InputOutput, X.CopyFromParent,
                                                background_pixel=screen.display.screen().black_pixel)
        atom = screen.atom
        self.window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        strut = [0, 0, height, 0] if edge == "top" else [0, 0, 0, height]
        partial = strut + [0, 0, 0, 0] + ([0, geometry.width - 1, 0, 0] if edge == "top" else [0, 0, 0, geometry.width - 1])
        self.window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut)
        self.window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, partial)
        self.window.map()
        screen.display.sync()


def work_area(screen):
    value = screen.root.get_full_property(screen.atom("_NET_WORKAREA"), Xatom.CARDINAL)
    return tuple(value.value[:4]) if value else None


def frame_of(screen, window):
    """The window's frame on the screen (x, y, width, height) and the frame's
    extents (left, right, top, bottom) that the window manager announces."""
    extents = poll("the window manager's frame extents",
                   lambda: window.get_full_property(screen.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL))
    left, right, top, bottom = extents.value[:4]
    x, y = screen.origin(window)
    width, height = screen.size(window)
    return (x - left, y - top, width + left + right, height + top + bottom), (left, right, top, bottom)


def settled_frame(screen, window):
    """The frame and its extents once the window manager has framed and placed
    the window and the program has moved it (it centres itself anew once the
    frame is known): the same in probes over a fifth of a second."""
    seen = []

    def probe():
        seen.append(frame_of(screen, window))
        return seen[-1] if len(seen) >= 5 and all(frame == seen[-1] for frame in seen[-5:]) else None

    return poll("the window's frame to hold still", probe)


def check_placement(what, frame, extents, area, over, frame_known):
    """The frame centred over `over` and moved into the free area: a frame
    taller (wider) than that has its top (left) at the area's top (left), and
    the title bar is inside the free area. A window placed before the window
    manager first framed it is centred as if it had no frame, so it may be
    off by half the frame's extents."""
    x, y, width, height = frame
    ax, ay, aw, ah = area
    ox, oy, ow, oh = over
    left, right, top, bottom = extents
    check(ay <= y and y + top <= ay + ah and ax <= x and x + width // 2 <= ax + aw,
          "the %s's title bar at %s is not inside the free area %s" % (what, frame, area))
    for name, start, length, area_start, area_length, over_start, over_length, added in (
            ("left", x, width, ax, aw, ox, ow, left + right), ("top", y, height, ay, ah, oy, oh, top + bottom)):
        if length <= area_length:
            check(start + length <= area_start + area_length,
                  "the %s's frame %s reaches past the free area %s" % (what, frame, area))
        centred = over_start + (over_length - length) / 2.0
        expected = max(area_start, min(centred, area_start + area_length - length))
        allowed = 1 if frame_known or expected == area_start else 1 + added / 2.0
        check(abs(start - expected) <= allowed,
              "the %s's %s edge is at %d, not at %d (frame %s, free area %s)"
              % (what, name, start, expected, frame, area))


def run(executable, artefacts, dpi, edge, name):
    os.makedirs(artefacts, exist_ok=True)
    screen = Screen()
    screen.announce_dpi(dpi)
    home = tempfile.mkdtemp(prefix="vantrel-small-screen-")
    manager = None
    try:
        geometry = screen.root.get_geometry()
        full = (0, 0, geometry.width, geometry.height)
        # The panel is there before the window manager, as at a session's
        # start: one that appears while the manager is still starting may be
        # missed.
        if edge != "none":
            Panel(screen, edge, PANEL_HEIGHT)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll("the window manager", lambda: screen.root.get_full_property(
            screen.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW))
        if edge != "none":
            poll("the panel's strip to leave the free area", lambda: work_area(screen) not in (None, full))
        area = poll("the free area", lambda: work_area(screen))
        expected_area = {"top": (0, PANEL_HEIGHT, full[2], full[3] - PANEL_HEIGHT),
                         "bottom": (0, 0, full[2], full[3] - PANEL_HEIGHT), "none": full}[edge]
        check(area == expected_area, "the window manager leaves %s free, not %s" % (area, expected_area))

        with ProgramFolder(executable, "vantrel-small-screen-") as folder:
            main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
            check(main.scale == dpi / 96, "the window is scaled by %g, not by %g" % (main.scale, dpi / 96))
            frame, extents = settled_frame(screen, main.window)
            check_placement("main window", frame, extents, area, area, frame_known=False)
            main.painted_cells()
            screenshot(os.path.join(artefacts, "small-screen-%s.png" % name))

            help_at = main.origin()[1] + main.at(main.rect("Help").centre()[1])
            if help_at < area[1] + area[3]:
                main.click("Help")
                help_window = screen.main_window(main.program.pid, HELP_TITLE)
                help_frame, help_extents = settled_frame(screen, help_window)
                # Its frame is taken to be the main window's, which it is.
                check(help_extents == extents, "the Help window's frame %s differs from the main window's %s"
                      % (help_extents, extents))
                check_placement("Help window", help_frame, help_extents, area, frame, frame_known=True)
                screenshot(os.path.join(artefacts, "small-screen-%s-help.png" % name))
                screen.close(help_window)
                poll("the Help window to close", lambda: screen.find_window(main.program.pid, HELP_TITLE) is None)
            else:
                help_frame = None
            check(main.close() == 0, "the program did not end cleanly")
        print("%s: free area %s, main window's frame %s, Help's %s"
              % (name, area, frame, help_frame if help_frame else "not reachable"))
    finally:
        if manager:
            manager.kill()
            manager.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--panel", choices=("top", "bottom", "none"), default="none")
    parser.add_argument("--name", required=True)
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.executable), arguments.artefacts, arguments.dpi,
                     arguments.panel, arguments.name)


if __name__ == "__main__":
    sys.exit(main())
