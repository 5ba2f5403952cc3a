"""Driving the built program in a real X window: run a copy of it in a
folder of its own, find its window, read its pixels, type and click, open
and close Help, close it the way a close box does.

Shared by the system tests (tests/system), the perf harness (bench/perf) and
the AppStream screenshot (tools/assets); found through PYTHONPATH. Needs
Debian's python3-xlib and xdotool, and a display (xvfb-run).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event as xevent

# Oldest first, as they are typed; "," is turned into "." by the field.
TYPED = ["92", "97", "94", "99", "96", "101", "98", "103", "100,5", "105"]
PRICES_NEWEST_FIRST = [105, 100.5, 103, 98, 101, 96, 99, 94, 97, 92]
CLIENT_SIZE = (715, 535)

MAIN_TITLE = "Vantrel 1.0"
HELP_TITLE = "Vantrel Help"
# Places in the main window at 96 dpi: the buttons' centres, the indicator
# (white until the first Calculate), the row of cells.
CALCULATE = (8 + 38, 479 + 12)
HELP = (632 + 38, 479 + 12)
INDICATOR = (570, 55)
CELLS = (8, 8, 700, 23)
SIGNAL_COLOURS = {(0, 255, 0): "Buy", (255, 255, 0): "No Trade", (0, 0, 255): "Sell"}
# The Help window's Ok button.
HELP_OK_BUTTON = (148, 303, 76, 25)

# Seconds that any one wait may take; a slow run (valgrind) raises it.
TIMEOUT = 20.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def exit_code(run, *arguments):
    """Runs a script's checks: 0 when they hold, 1 with the first failure on stderr."""
    try:
        run(*arguments)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    return 0


def die_with_parent():
    """For a helper process (a display, a compositor): ended when the test
    that started it is, even when a time limit kills the test outright."""
    import ctypes
    import signal
    ctypes.CDLL(None).prctl(1, signal.SIGTERM, 0, 0, 0)  # PR_SET_PDEATHSIG


def poll(what, probe, timeout=None, interval=0.05):
    """Calls probe until it returns something true, or fails after timeout."""
    deadline = time.monotonic() + (TIMEOUT if timeout is None else timeout)
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


class Program:
    """The program started with a clean environment, plus the variables of
    `environment` (kept as `self.environment`); `prefix` runs it under
    another command that keeps its process id (valgrind execs the tool)."""

    def __init__(self, executable, cwd, prefix=(), output=subprocess.PIPE, arguments=(), environment=None):
        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = "xcb"
        # The program must not depend on a session bus or on scaling settings.
        for name in ("DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_ENABLE_HIGHDPI_SCALING"):
            env.pop(name, None)
        env.update(environment or {})
        self.environment = env
        stderr = subprocess.STDOUT if output == subprocess.PIPE else output
        self.process = subprocess.Popen(list(prefix) + [executable] + list(arguments), cwd=cwd, env=env,
                                        stdout=output, stderr=stderr)

    @property
    def pid(self):
        return self.process.pid

    def wait(self, timeout=None):
        try:
            return self.process.wait(timeout=TIMEOUT if timeout is None else timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after the close request")

    def output(self):
        return self.process.stdout.read().decode(errors="replace") if self.process.stdout else ""

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Screen:
    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.atom = self.display.intern_atom

    def announce_dpi(self, dpi):
        self.root.change_property(Xatom.RESOURCE_MANAGER, Xatom.STRING, 8, b"Xft.dpi:\t%d\n" % dpi)
        self.display.sync()

    def top_level_windows(self):
        """The root's children, and where a window manager frames them, its clients."""
        windows = list(self.root.query_tree().children)
        clients = self.root.get_full_property(self.atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        if clients:
            windows += [self.display.create_resource_object("window", client) for client in clients.value]
        return windows

    def find_window(self, pid, title=None):
        """The visible top-level window of that process (with that title), or None."""
        net_wm_pid = self.atom("_NET_WM_PID")
        for window in self.top_level_windows():
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                owner = window.get_full_property(net_wm_pid, Xatom.CARDINAL)
                if not (owner and owner.value and owner.value[0] == pid):
                    continue
                if title is not None and self.title(window)[0] != title:
                    continue
            except Exception:
                continue
            return window
        return None

    def main_window(self, pid, title=None, timeout=None, interval=0.05):
        """Waits for the visible top-level window of the program with that process id."""
        return poll("the program's window", lambda: self.find_window(pid, title), timeout, interval)

    def title(self, window):
        name = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        legacy = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        decode = lambda p: p.value.decode("utf-8") if isinstance(p.value, bytes) else p.value
        return decode(name) if name else None, decode(legacy) if legacy else None

    def origin(self, window):
        place = window.translate_coords(self.root, 0, 0)
        return -place.x, -place.y

    def size(self, window):
        geometry = window.get_geometry()
        return geometry.width, geometry.height

    def pixels(self, window, x, y, width, height):
        """Rows of (r, g, b) of a rectangle of the window."""
        image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
        stride = len(data) // height
        step = stride // width
        rows = []
        for row in range(height):
            line = data[row * stride:(row + 1) * stride]
            rows.append([(line[i * step + 2], line[i * step + 1], line[i * step]) for i in range(width)])
        return rows

    def pixel(self, window, x, y):
        return self.pixels(window, x, y, 1, 1)[0][0]

    def close(self, window):
        """What a close box does: ask the window to close itself."""
        protocols = self.atom("WM_PROTOCOLS")
        delete = self.atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=window, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.display.flush()


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True, timeout=TIMEOUT)


def type_prices(prices):
    """Types each price into the entry field, which has the keyboard, and presses Enter."""
    for price in prices:
        xdotool("type", "--delay", 15, price)
        xdotool("key", "Return")


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True, timeout=TIMEOUT)


def values_file_bytes(prices):
    return struct.pack("<10d", *prices)


def click_at(x, y):
    """A real left click at a point of the screen."""
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)


class ProgramFolder:
    """A fresh temporary folder with a copy of the executable alone in its
    subfolder "app" and an empty sibling "elsewhere" to start it from; every
    copy started from it is killed and the folder removed on leaving."""

    def __init__(self, executable, prefix="vantrel-"):
        self.root = tempfile.mkdtemp(prefix=prefix)
        self.folder = os.path.join(self.root, "app")
        self.elsewhere = os.path.join(self.root, "elsewhere")
        os.makedirs(self.folder)
        os.makedirs(self.elsewhere)
        self.path = os.path.join(self.folder, os.path.basename(executable))
        shutil.copy2(executable, self.path)
        # Beside the executable, named after it.
        self.values_path = os.path.splitext(self.path)[0] + ".dat"
        self.started = []

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        for program in self.started:
            program.kill()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def write_values(self, prices):
        with open(self.values_path, "wb") as values:
            values.write(values_file_bytes(prices))

    def read_values(self):
        with open(self.values_path, "rb") as values:
            return values.read()

    def start(self, cwd=None, **options):
        """Starts the copy (from its own folder unless told otherwise); options as Program's."""
        program = Program(self.path, cwd or self.folder, **options)
        self.started.append(program)
        return program


class MainWindow:
    """The program's main window on screen, driven as a user drives it.
    Places are given at 96 dpi; `scale` turns them into the window's pixels."""

    def __init__(self, screen, program, scale=1.0, timeout=None):
        self.screen = screen
        self.program = program
        self.scale = scale
        self.window = screen.main_window(program.pid, MAIN_TITLE, timeout)

    def at(self, value):
        return int(round(value * self.scale))

    def origin(self):
        return self.screen.origin(self.window)

    def pixel(self, place):
        return self.screen.pixel(self.window, self.at(place[0]), self.at(place[1]))

    def region(self, place):
        x, y, width, height = place
        return self.screen.pixels(self.window, self.at(x), self.at(y), self.at(width), self.at(height))

    def move_to(self, place):
        left, top = self.origin()
        xdotool("mousemove", "--sync", left + self.at(place[0]), top + self.at(place[1]))

    def click(self, place):
        """A real left click at a place of the window."""
        self.move_to(place)
        xdotool("click", 1)

    def painted_cells(self, timeout=None):
        """The row of cells once the window has painted it and it holds still."""
        last = [None]

        def steady():
            rows = self.region(CELLS)
            colours = {pixel for row in rows for pixel in row}
            stable = rows == last[0] and len(colours) > 2
            last[0] = rows
            return rows if stable else None

        return poll("the painted window", steady, timeout)

    def enter_prices(self, prices):
        """Gives the window the keyboard and types each price with Enter."""
        xdotool("windowfocus", "--sync", self.window.id)
        type_prices(prices)

    def signal(self):
        """The signal the indicator shows, or None."""
        return SIGNAL_COLOURS.get(self.pixel(INDICATOR))

    def calculate(self):
        """Clicks Calculate and waits for the signal it shows."""
        self.click(CALCULATE)
        return poll("the signal after Calculate", self.signal)

    def open_help(self):
        """Clicks Help and waits for the Help window to show its painted Ok button."""
        self.click(HELP)
        help_window = self.screen.main_window(self.program.pid, HELP_TITLE)
        x, y, width, height = HELP_OK_BUTTON
        poll("the Help window to paint its Ok button",
             lambda: self.screen.pixel(help_window, self.at(x + width // 2), self.at(y + height - 1)) != (0, 0, 0))
        return help_window

    def press_help_ok(self, help_window):
        """Moves to the Help window's Ok button, clicks it and waits for the window to go."""
        left, top = self.screen.origin(help_window)
        x, y, width, height = HELP_OK_BUTTON
        xdotool("mousemove", "--sync", left + self.at(x + width // 2), top + self.at(y + height // 2))
        xdotool("click", 1)
        poll("the Help window to close", lambda: self.screen.find_window(self.program.pid, HELP_TITLE) is None)

    def close(self):
        """Asks the window to close, as its close box does, and returns the program's exit code."""
        self.screen.close(self.window)
        return self.program.wait()
