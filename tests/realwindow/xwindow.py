"""Driving the built program in a real X window: start it, find its window,
read its pixels, type and click, close it the way a close box does.

Shared by the real-window test, the memcheck session and tools/perf. Needs
Debian's python3-xlib and xdotool, and a display (xvfb-run).
"""

import os
import struct
import subprocess
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event as xevent

# Oldest first, as they are typed; "," is turned into "." by the field.
TYPED = ["92", "97", "94", "99", "96", "101", "98", "103", "100,5", "105"]
PRICES_NEWEST_FIRST = [105, 100.5, 103, 98, 101, 96, 99, 94, 97, 92]
CLIENT_SIZE = (715, 535)

# Seconds that any one wait may take; a slow run (valgrind) raises it.
TIMEOUT = 20.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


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

    def find_window(self, pid, title=None):
        """The visible top-level window of that process (with that title), or None."""
        net_wm_pid = self.atom("_NET_WM_PID")
        for window in self.root.query_tree().children:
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


def painted_cells(screen, window, at, timeout=None):
    """The row of cells once the window has painted it and it holds still."""
    last = [None]

    def steady():
        rows = screen.pixels(window, at(8), at(8), at(700), at(23))
        colours = {pixel for row in rows for pixel in row}
        stable = rows == last[0] and len(colours) > 2
        last[0] = rows
        return rows if stable else None

    return poll("the painted window", steady, timeout)


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True, timeout=TIMEOUT)


def type_prices(window, prices=TYPED):
    """Types each price into the focused entry field and presses Enter."""
    xdotool("windowfocus", "--sync", window.id)
    for price in prices:
        xdotool("type", "--delay", 15, price)
        xdotool("key", "Return")


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True, timeout=TIMEOUT)


def values_file_bytes(prices):
    return struct.pack("<10d", *prices)


def write_values_file(path, prices):
    with open(path, "wb") as values:
        values.write(values_file_bytes(prices))


def click_at(x, y):
    """A real left click at a point of the screen."""
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)
