#!/usr/bin/env python3
"""The built program on a real Wayland compositor: weston of its own,
nested in the X display of xvfb-run (its X11 back end takes xdotool's
pointer and keys as a seat's), with a socket and runtime folder of its own.

Usage: xvfb-run -a dbus-run-session -- wayland_maximise_test.py PROGRAM ARTEFACTS

A copy on the X display first shows where the window's controls stand (over
AT-SPI) and where the chart's light-yellow wall is in it: on weston, which
places windows where it likes, that wall finds the window.

On weston, Qt draws the window's title bar itself, maximise button included,
and a maximised window must take exactly the size the compositor gives or
the compositor ends the connection. The run presses the title bar's maximise
button, double-clicks the title bar and presses weston's maximise key
(Super+Shift+M) and drags the window's right edge, and presses that key
once more on the Help window: the windows must survive each at their fixed
size.
Then the title bar's close button ends it, and the prices must have been
saved; a second run maximises the Help window by the key and is ended by
SIGTERM. Three more runs lose the compositor under the running program, on a
desktop without a platform theme and on GNOME, where Qt's GTK theme holds a
Wayland connection of its own and GTK may end the process (once with Qt on
the X display, where GTK alone loses its display): the prices are saved all
the same. Exits 77 (skipped) without weston, Qt's Wayland plug-in or its
GTK theme.
"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X
from machine import skip
from xwindow import Failure, MainWindow, ProgramFolder, Screen, check, die_with_parent, exit_code, idle, poll, xdotool

SHORT_FILE = b"twenty bytes of file"
SAVED_SHORT_FILE = SHORT_FILE + bytes(60)
OUTPUT_SIZE = (1200, 900)
WALL = (255, 255, 128)
# Qt's own title bar on weston stands above the client area: its middle row
# 16 pixels above it, the close button's middle 15 and the maximise button's
# 38 pixels in from the client area's right edge; the resize border lies
# just right of the client area.
TITLE_BAR_MIDDLE = -16
CLOSE_FROM_RIGHT = 15
MAXIMISE_FROM_RIGHT = 38
# The compositor lost under a running program: on a desktop without a
# platform theme, Qt ends the program; on GNOME, Qt's GTK theme holds a
# Wayland connection of its own, and whichever connection sees the loss
# first ends it (GTK wins about half the runs). With Qt on the X display and
# GTK told to use Wayland, GTK alone loses its display, and ends the program
# every time. Each row: the desktop's variables, and who may report the loss.
QT_REPORTS, GTK_REPORTS = "The Wayland connection", "Gdk-Message"
LOST_COMPOSITOR = {
    "a desktop without a platform theme": ({"XDG_CURRENT_DESKTOP": ""}, (QT_REPORTS,)),
    "GNOME": ({"XDG_CURRENT_DESKTOP": "GNOME"}, (QT_REPORTS, GTK_REPORTS)),
    "GNOME, Qt on X and GTK on Wayland": (
        {"XDG_CURRENT_DESKTOP": "GNOME", "QT_QPA_PLATFORM": "xcb", "GDK_BACKEND": "wayland"}, (GTK_REPORTS,)),
}
GTK_THEME = "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"


def weston_available():
    plugins = glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so") and glob.glob(GTK_THEME)
    return shutil.which("weston") is not None and plugins


class Weston:
    def __init__(self, runtime, log):
        self.socket = "vantrel-test-%d" % os.getpid()
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        # Without its on-screen keyboard, which would slide over the window whenever the entry field has the keys.
        configuration = os.path.join(runtime, "weston.ini")
        with open(configuration, "w") as ini:
            ini.write("[input-method]\npath=\n")
        self.process = subprocess.Popen(
            ["weston", "--config=" + configuration, "--backend=x11-backend.so", "--socket=" + self.socket,
             "--idle-time=0",
             "--width=%d" % OUTPUT_SIZE[0], "--height=%d" % OUTPUT_SIZE[1]],
            env=env, stdout=log, stderr=log, preexec_fn=die_with_parent)
        # Listening once a client can list its globals.
        env["WAYLAND_DISPLAY"] = self.socket
        poll("weston to take clients", lambda: subprocess.run(["weston-info"], env=env, capture_output=True,
                                                               timeout=10).returncode == 0)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def wall(screen, window=None, size=OUTPUT_SIZE):
    """The first pixel of the chart's wall, row by row, on the screen (or in
    a window of that size), or None."""
    width, height = size
    image = (window or screen.root).get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    stride = len(data) // height
    pixel = bytes((WALL[2], WALL[1], WALL[0]))  # as the server stores it: blue, green, red, pad
    at = data.find(pixel)
    while at >= 0 and (at % stride) % 4:
        at = data.find(pixel, at + 1)
    return None if at < 0 else ((at % stride) // 4, at // stride)


def wall_pixels(screen):
    """How many pixels of the chart's wall weston's output shows."""
    image = screen.root.get_image(0, 0, OUTPUT_SIZE[0], OUTPUT_SIZE[1], X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    return data.count(bytes((WALL[2], WALL[1], WALL[0], 0))) + data.count(bytes((WALL[2], WALL[1], WALL[0], 255)))


class Places:
    """Where the window's controls and Qt's title bar stand on weston's
    output, from a copy of the program on the X display: its client area's
    size, its Help button, and its first wall pixel, which `at` finds on the
    output."""

    def __init__(self, executable, screen):
        with ProgramFolder(executable, "vantrel-wayland-places-") as folder:
            main = MainWindow(screen, folder.start())
            main.painted_cells()
            self.size = screen.size(main.window)
            self.wall = wall(screen, main.window, self.size)
            self.help = tuple(main.at(value) for value in main.rect("Help").centre())
            check(main.close() == 0, "the copy on the X display did not end cleanly")

    def at(self, where):
        """The places of a window whose wall is at `where` on the output."""
        left, top = where[0] - self.wall[0], where[1] - self.wall[1]
        width, height = self.size
        title_bar = top + TITLE_BAR_MIDDLE
        return {"maximise": (left + width - MAXIMISE_FROM_RIGHT, title_bar),
                "close": (left + width - CLOSE_FROM_RIGHT, title_bar),
                "title": (left + width // 2, title_bar),
                "right edge": (left + width, top + height // 2),
                "Help": (left + self.help[0], top + self.help[1])}


def quiet(*processes):
    """Whether each of the processes waits idle, three times over a tenth of
    a second: what one of them sent the other has been dealt with."""
    for _ in range(3):
        if not all(idle(process.pid) for process in processes):
            return False
        time.sleep(0.03)
    return True


def point_at(weston, place):
    """Moves weston's pointer to a place. Its X11 back end moves the pointer
    by the X pointer's motion, and sets it where the X pointer enters its
    window: so out of the window first, then in at the place."""
    xdotool("mousemove", "--sync", OUTPUT_SIZE[0] + 40, OUTPUT_SIZE[1] + 40)
    xdotool("mousemove", "--sync", place[0], place[1])
    poll("weston to take the pointer's motion", lambda: quiet(weston.process))


def start(folder, runtime, weston, screen, environment=None):
    """Starts a copy on weston, with the variables of `environment` besides,
    on a short values file once no window is left on the compositor (a
    closed one fades out for a moment) and returns it with where its window
    is (on the X display, where `environment` puts Qt there)."""
    with open(folder.values_path, "wb") as values:
        values.write(SHORT_FILE)
    poll("the compositor to show no window", lambda: wall(screen) is None)
    program = folder.start(accessible=False, environment=dict({
        "QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": weston.socket, "XDG_RUNTIME_DIR": runtime,
        "XDG_CURRENT_DESKTOP": ""}, **(environment or {})))
    return program, poll("the window", lambda: wall(screen))


def survives(program, weston, screen, what):
    """Waits for weston and the program to have dealt with what was done and
    returns where the window then is: it must still be there (weston may
    place it anew when it is shown normally again)."""
    poll("weston and the program to deal with %s" % what,
         lambda: program.process.poll() is not None or quiet(weston.process, program.process))
    if program.process.poll() is not None:
        raise Failure("the program died after %s:\n%s" % (what, program.output()))
    return poll("the window after %s" % what, lambda: wall(screen))


def ended_saving(program, folder, how, expected_code=0):
    """The program ended (with that code, unless None) and saved the prices
    it loaded; returns what it printed."""
    code = program.wait()
    output = program.output()
    if expected_code is not None and code != expected_code:
        raise Failure("%s ended the program with %s:\n%s" % (how, code, output))
    check(folder.read_values() == SAVED_SHORT_FILE,
          "%s did not save the prices (exit %s, file %r):\n%s" % (how, code, folder.read_values(), output))
    return output


def run(program_path, artefacts):
    screen = Screen()
    places = Places(program_path, screen)
    runtime = tempfile.mkdtemp(prefix="vantrel-wayland-")
    log = open(os.path.join(artefacts, "weston.log"), "wb")
    weston = Weston(runtime, log)
    try:
        with ProgramFolder(program_path) as folder:
            program, where = start(folder, runtime, weston, screen)
            at = lambda name: places.at(where)[name]  # noqa: E731

            point_at(weston, at("maximise"))
            xdotool("click", 1)
            where = survives(program, weston, screen, "the maximise button")
            point_at(weston, at("title"))
            xdotool("click", "--repeat", 2, "--delay", 80, 1)
            where = survives(program, weston, screen, "a double click on the title bar")
            xdotool("key", "super+shift+m")
            where = survives(program, weston, screen, "weston's maximise key")
            point_at(weston, at("right edge"))
            xdotool("mousedown", 1)
            xdotool("mousemove_relative", "--sync", 150, 0)
            xdotool("mouseup", 1)
            where = survives(program, weston, screen, "a drag on the right edge")
            subprocess.run(["import", "-window", "root", os.path.join(artefacts, "wayland-after-maximise.png")],
                           timeout=20)
            # The close button where a window of the fixed size has it; a
            # click the nested compositor loses is given again.
            for _ in range(3):
                point_at(weston, at("close"))
                xdotool("click", 1)
                try:
                    program.process.wait(timeout=3)
                    break
                except subprocess.TimeoutExpired:
                    where = poll("the window", lambda: wall(screen))
            ended_saving(program, folder, "the close button")

            # The Help window, fixed in size too, maximised by the key while
            # it has the keyboard; then a request to end closes both.
            program, where = start(folder, runtime, weston, screen)
            point_at(weston, at("Help"))
            chart = wall_pixels(screen)
            xdotool("click", 1)
            # Centred over the main window, the Help window hides part of its chart.
            poll("the Help window on weston", lambda: wall_pixels(screen) < chart)
            survives(program, weston, screen, "the Help button")
            xdotool("key", "super+shift+m")
            survives(program, weston, screen, "the Help window maximised")
            program.process.send_signal(signal.SIGTERM)
            ended_saving(program, folder, "the request to end")

            # The compositor goes away under the running program, which
            # ends itself: every run must have saved.
            for name, (environment, reporters) in LOST_COMPOSITOR.items():
                if weston.process.poll() is not None:
                    weston = Weston(runtime, log)
                program, where = start(folder, runtime, weston, screen, environment)
                weston.stop()
                how = "the lost compositor on %s" % name
                output = ended_saving(program, folder, how, expected_code=None)
                check(any(reporter in output for reporter in reporters),
                      "%s: not reported as lost by %s:\n%s" % (how, " or ".join(reporters), output))
    finally:
        weston.stop()
        log.close()
        shutil.rmtree(runtime, ignore_errors=True)
    print("wayland: the main window survived the maximise button, a title-bar double click and weston's key, "
          "the Help window the key; the close button, SIGTERM and the lost compositor (on GNOME too, GTK ending "
          "the program) each saved the prices")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not weston_available():
        return skip("weston, Qt's Wayland plug-in or its GTK theme is not installed (make check installs them)")
    os.makedirs(sys.argv[2], exist_ok=True)
    return exit_code(run, sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
