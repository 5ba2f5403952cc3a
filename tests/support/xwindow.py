"""Driving the built program in a real X window as a user does: run a copy
of it in a folder of its own, find its windows and their controls, read
pixels, type and click, open and close Help, close it the way a close box
does.

Controls are found by what the program tells assistive technology over
AT-SPI: their roles, names and places. No place of a window is written down
here; the design's numbers belong to the program, and the layout table of
its window tests is their one acceptance test. The program then needs a
session bus with accessibility on: the scripts run under dbus-run-session,
and a program started with `accessible=True` (the default) gets the bus,
turned on as a desktop turns it on for an assistive tool. Where
accessibility must stay off (a run under valgrind, a timed start),
Layout.of() asks one copy first and the others are driven by its answer.

Shared by the system tests (tests/system), the perf harness (bench/perf) and
the AppStream screenshot (tools/assets); found through PYTHONPATH. Needs
Debian's python3-xlib, xdotool, python3-gi and gir1.2-atspi-2.0, xclip for a
paste, and a display (xvfb-run).
"""

import argparse
import atexit
import collections
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback

from Xlib import X, Xatom, display
from Xlib.protocol import event as xevent

# Oldest first, as they are typed; "," is turned into "." by the field.
TYPED = ["92", "97", "94", "99", "96", "101", "98", "103", "100,5", "105"]
PRICES_NEWEST_FIRST = [105, 100.5, 103, 98, 101, 96, 99, 94, 97, 92]

MAIN_TITLE = "Vantrel 1.0"
HELP_TITLE = "Vantrel Help"
SIGNAL_COLOURS = {(0, 255, 0): "Buy", (255, 255, 0): "No Trade", (0, 0, 255): "Sell"}
BLACK = (0, 0, 0)

# Seconds that any one wait may take; a slow run (valgrind) raises it.
TIMEOUT = 20.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def exit_code(run, *arguments):
    """Runs a script's checks: 0 when they hold, 1 with the first failure on
    stderr (and the traceback of a fault no check foresaw), and then what the
    run leaves kept as evidence (keep_evidence); a passing run removes the
    evidence of an earlier one."""
    if os.environ.get("VANTREL_TEST_EVIDENCE"):
        shutil.rmtree(os.environ["VANTREL_TEST_EVIDENCE"], ignore_errors=True)
    try:
        run(*arguments)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        keep_evidence(str(failure))
        return 1
    except Exception:
        report = traceback.format_exc()
        print(report, file=sys.stderr)
        keep_evidence(report)
        return 1
    return 0


def exit_code_beside_empty_window(run):
    """The main() of a script that weighs the program against the empty Qt
    window on other desktops: VANTREL EMPTY_WINDOW ARTEFACT_DIR on the
    command line, handed to run(vantrel, empty_window, artefacts) as they
    are given to exit_code."""
    parser = argparse.ArgumentParser()
    parser.add_argument("vantrel")
    parser.add_argument("empty_window")
    parser.add_argument("artefacts")
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.vantrel), os.path.abspath(arguments.empty_window),
                     arguments.artefacts)


def die_with_parent():
    """For a helper process (a display, a compositor): ended when the test
    that started it is, even when a time limit kills the test outright."""
    import ctypes
    import signal
    ctypes.CDLL(None).prctl(1, signal.SIGTERM, 0, 0, 0)  # PR_SET_PDEATHSIG


def default_end_signals():
    """For a program started as a desktop starts it: the requests to end
    have their default action, whatever the test runner ignores (a
    background job ignores SIGINT, nohup SIGHUP), since the program keeps
    ignoring what it was started ignoring."""
    import signal
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


def catches(pid, signal_number):
    """Whether the process has a handler of its own for the signal: once it
    has, a request to end reaches the program rather than killing it."""
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return (int(line.split()[1], 16) >> (signal_number - 1)) & 1
    except OSError:
        pass
    return False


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


# The numbers of the calls an idle event loop waits in: poll, ppoll,
# epoll_wait, epoll_pwait, epoll_pwait2.
_POLL_CALLS = {"x86_64": {7, 271, 232, 281, 441}, "aarch64": {73, 22, 441}}.get(os.uname().machine)


def idle(pid):
    """Whether the process's main thread waits in poll or epoll: its event
    loop has dealt with every event that had reached it. Twice in a row, so
    that a loop passing through poll between two events does not count.
    Where the call cannot be read (another user's process without the right
    to trace it, or calls of unknown numbers), a main thread asleep counts."""

    def waiting():
        try:
            if _POLL_CALLS is not None:
                with open("/proc/%d/syscall" % pid) as call:
                    number = call.read().split()[0]
                return number.isdigit() and int(number) in _POLL_CALLS
        except (OSError, IndexError):
            pass
        try:
            with open("/proc/%d/stat" % pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] == "S"
        except (OSError, IndexError):
            return False

    if not waiting():
        return False
    time.sleep(0.02)
    return waiting()


# --- Evidence of a failing run -------------------------------------------------

# The programs started and the program folders not yet removed, for the
# evidence of a failure.
_programs = []
_folders = []
_evidence = {"kept": None}


def evidence_folder():
    """Where a failing run keeps its evidence: the folder CTest names for the
    test (VANTREL_TEST_EVIDENCE), else one in the temporary folder."""
    folder = os.environ.get("VANTREL_TEST_EVIDENCE")
    if folder:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        return folder
    return tempfile.mkdtemp(prefix="vantrel-evidence-")


def accessibility_tree(pid):
    """Every application the process shows on the accessibility bus, each
    object on a line of its own: role, name, description, whether shown, and
    its place on screen."""
    lines = []

    def walk(accessible, depth):
        if accessible is None or depth > 12:
            return
        try:
            extents = accessible.get_extents(atspi().CoordType.SCREEN)
            lines.append("%s%s %r %r%s at %d,%d %dx%d" % (
                "  " * depth, role_name(accessible), accessible.get_name(), accessible.get_description(),
                " showing" if showing(accessible) else "", extents.x, extents.y, extents.width, extents.height))
            for child in children(accessible):
                walk(child, depth + 1)
        except Exception as error:  # an object gone while it is read
            lines.append("%s(unreadable: %s)" % ("  " * depth, error))

    for app in applications(pid):
        walk(app, 0)
    return "\n".join(lines) + "\n" if lines else "(nothing of process %d on the accessibility bus)\n" % pid


def copy_files(source, target, leave_out=()):
    """Copies the regular files and links under source (a pipe would block
    the copy, and a file no one may read is skipped), but for the paths in
    leave_out."""
    os.makedirs(target, exist_ok=True)
    for folder, folders, files in os.walk(source):
        for name in files:
            path = os.path.join(folder, name)
            if path in leave_out:
                continue
            copy = os.path.join(target, os.path.relpath(path, source))
            try:
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                if os.path.islink(path):
                    os.symlink(os.readlink(path), copy)
                elif os.path.isfile(path):
                    shutil.copyfile(path, copy)
            except OSError:
                pass


def keep_evidence(reason, folder=None):
    """Keeps what a failing run leaves, once, and prints where: a screenshot of
    the screen, the accessibility tree and the standard output and error of
    every program started (which are then ended), and the files of every
    program folder but the program itself (values files, logs)."""
    if _evidence["kept"]:
        with open(os.path.join(_evidence["kept"], "failure.txt"), "a") as note:
            note.write("\n" + reason + "\n")
        print("evidence of the failure kept in %s" % _evidence["kept"], file=sys.stderr)
        return _evidence["kept"]
    folder = folder or evidence_folder()
    _evidence["kept"] = folder
    with open(os.path.join(folder, "failure.txt"), "w") as note:
        note.write(reason + "\n")
    kept = ["failure.txt"]

    def attempt(name, action):
        try:
            action()
            kept.append(name)
        except Exception as error:
            with open(os.path.join(folder, "failure.txt"), "a") as note:
                note.write("could not keep %s: %s\n" % (name, error))

    if os.environ.get("DISPLAY"):
        attempt("screen.png", lambda: screenshot(os.path.join(folder, "screen.png")))
    for number, program in enumerate(_programs):
        tag = "program-%d-%s" % (number + 1, os.path.basename(program.executable))
        if program.accessible and program.process.poll() is None:
            def tree(path=os.path.join(folder, tag + ".accessibility.txt"), pid=program.pid):
                with open(path, "w") as out:
                    out.write(accessibility_tree(pid))
            attempt(tag + ".accessibility.txt", tree)
        program.kill()
        if program.process.stdout:
            def output(path=os.path.join(folder, tag + ".output.txt"), program=program):
                # A child of the program (an opener) may hold the pipe open.
                try:
                    text = program.process.communicate(timeout=5)[0].decode(errors="replace")
                except (subprocess.TimeoutExpired, ValueError, AttributeError):
                    text = "(the output could not be read to its end)"
                with open(path, "w") as out:
                    out.write("%s, started in %s, exit code %s\n\n%s" % (
                        program.executable, program.cwd, program.process.returncode, text))
            attempt(tag + ".output.txt", output)
    for number, program_folder in enumerate(_folders):
        target = os.path.join(folder, "folder-%d" % (number + 1))
        attempt(os.path.basename(target), lambda: copy_files(program_folder.root, target, [program_folder.path]))
    print("evidence of the failure kept in %s: %s" % (folder, ", ".join(kept)), file=sys.stderr)
    return folder


# --- The accessibility bus ---------------------------------------------------

_atspi = None


def atspi():
    """GObject's AT-SPI module, once accessibility is on on the session bus
    (org.a11y.Status.IsEnabled, which a desktop sets when an assistive tool
    is turned on; Qt programs started afterwards then show their controls).
    The accessibility bus, which the session bus starts on demand, keeps its
    socket and settings in a folder of its own rather than in the home."""
    global _atspi
    if _atspi is None:
        check(os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "no session bus: run the script under dbus-run-session")
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        folder = tempfile.mkdtemp(prefix="vantrel-accessibility-")
        atexit.register(shutil.rmtree, folder, True)
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "UpdateActivationEnvironment",
                      GLib.Variant("(a{ss})", ({"XDG_RUNTIME_DIR": folder, "XDG_CACHE_HOME": folder,
                                                "XDG_CONFIG_HOME": folder, "GSETTINGS_BACKEND": "memory"},)),
                      None, Gio.DBusCallFlags.NONE, -1, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)
        _atspi = Atspi
    return _atspi


def children(accessible):
    return [accessible.get_child_at_index(index) for index in range(accessible.get_child_count())]


def showing(accessible):
    return accessible.get_state_set().contains(atspi().StateType.SHOWING)


def role_name(accessible):
    """The name of the control's role, as Debian 12's AT-SPI gives it:
    Debian 13's calls a push button "button", the other roles alike."""
    role = accessible.get_role()
    return "push button" if role == atspi().Role.PUSH_BUTTON else atspi().role_get_name(role)


def applications(pid):
    """Every application that the process with that id registers on the
    accessibility bus. A Qt program is one, but a toolkit loaded into the
    same process (GTK, through the desktop's platform theme) registers one
    more of its own, without windows, and either may come first."""
    return [candidate for candidate in children(atspi().get_desktop(0))
            if candidate is not None and candidate.get_process_id() == pid]


def top_level(pid, title):
    """The shown top-level window of that title of the program, or None."""
    return next((window for app in applications(pid) for window in children(app)
                 if window is not None and window.get_name() == title and showing(window)), None)


def child_named(parent, name):
    found = [child for child in children(parent) if child.get_name() == name]
    check(len(found) == 1, "%d controls named %r" % (len(found), name))
    return found[0]


def text_of(accessible):
    """The whole text of a control with a text interface (an entry field).
    Called through the interface: newer GObject bindings (Debian 13) find
    the accessible's own deprecated get_text() first, which takes no range."""
    return atspi().Text.get_text(accessible, 0, -1)


class Notices:
    """What the program's notifications say as they appear, heard over
    AT-SPI as a screen reader hears them: the program tells of an Add that
    way, and of a Calculate's signal."""

    def __init__(self, pid):
        Atspi = atspi()
        from gi.repository import GLib
        self.heard = []
        self.context = GLib.MainContext.default()

        def appeared(event):
            try:
                source = event.source
                if event.detail1 == 1 and source.get_role_name() == "notification" \
                        and source.get_process_id() == pid:
                    self.heard.append(source.get_name())
            except Exception:
                pass

        self.listener = Atspi.EventListener.new(appeared)
        self.listener.register("object:state-changed:showing")

    def wait(self, what, count):
        """Waits until `count` notifications have appeared; returns what the last one said."""
        def heard():
            while self.context.iteration(False):
                pass
            return len(self.heard) >= count
        poll(what, heard)
        return self.heard[count - 1]

    def close(self):
        self.listener.deregister("object:state-changed:showing")


def press(parent, name):
    """Presses a control through its accessible action, as a screen reader does."""
    control = child_named(parent, name)
    check(control.get_n_actions() >= 1, "%s has no action" % name)
    control.do_action(0)


# --- Places ------------------------------------------------------------------

class Rect(collections.namedtuple("Rect", "x y width height")):
    """A rectangle of a window, in the toolkit's device-independent pixels."""

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def point(self, dx, dy):
        """A point at these offsets from the top-left corner; a negative
        offset counts from the right or bottom edge (-1 is the last pixel)."""
        return (self.x + (dx if dx >= 0 else self.width + dx), self.y + (dy if dy >= 0 else self.height + dy))

    def part(self, dx, dy, width, height):
        x, y = self.point(dx, dy)
        return Rect(x, y, width, height)


def union(rects):
    left, top = min(r.x for r in rects), min(r.y for r in rects)
    right, bottom = max(r.x + r.width for r in rects), max(r.y + r.height for r in rects)
    return Rect(left, top, right - left, bottom - top)


def dominant_colour(rows):
    return collections.Counter(pixel for row in rows for pixel in row).most_common(1)[0][0]


class StartedProcess:
    """What a test does with a program it started as `self.process`: wait for
    its end (for `end_timeout` at most), read its output, kill it."""

    end_timeout = TIMEOUT
    not_ended = "the program did not end after the close request"

    def wait(self, timeout=None):
        try:
            return self.process.wait(timeout=self.end_timeout if timeout is None else timeout)
        except subprocess.TimeoutExpired:
            raise Failure(self.not_ended)

    def output(self):
        return self.process.stdout.read().decode(errors="replace") if self.process.stdout else ""

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Program(StartedProcess):
    """The program started with a clean environment, plus the variables of
    `environment` (kept as `self.environment`); `prefix` runs it under
    another command that keeps its process id (valgrind execs the tool).
    An `accessible` program gets the session bus, with accessibility on;
    any other runs without a bus."""

    def __init__(self, executable, cwd, prefix=(), output=subprocess.PIPE, arguments=(), environment=None,
                 accessible=True):
        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = "xcb"
        # The program must not depend on a session bus or on scaling settings.
        for name in ("DBUS_SESSION_BUS_ADDRESS", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_ENABLE_HIGHDPI_SCALING"):
            env.pop(name, None)
        if accessible:
            atspi()
            env["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        env.update(environment or {})
        self.environment = env
        self.executable, self.cwd, self.accessible = executable, cwd, accessible
        stderr = subprocess.STDOUT if output == subprocess.PIPE else output
        self.process = subprocess.Popen(list(prefix) + [executable] + list(arguments), cwd=cwd, env=env,
                                        stdout=output, stderr=stderr, preexec_fn=default_end_signals)
        _programs.append(self)

    @property
    def pid(self):
        return self.process.pid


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
        self.display.sync()


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True, timeout=TIMEOUT)


def type_prices(prices):
    """Types each price into the entry field, which has the keyboard, and presses Enter."""
    for price in prices:
        xdotool("type", "--delay", 15, price)
        xdotool("key", "Return")


def paste(text, pasted, middle_button=False):
    """Puts the text on the clipboard (with xclip) and pastes it with Ctrl+V
    into the control that has the keyboard, or selects it and pastes it with
    the middle button where the pointer stands; the text's owner ends once
    the probe `pasted` says the paste has arrived."""
    selection = "primary" if middle_button else "clipboard"
    clip = subprocess.Popen(["xclip", "-selection", selection, "-quiet"], stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        clip.stdin.write(text.encode())
        clip.stdin.close()
        time.sleep(0.2)
        if middle_button:
            xdotool("click", 2)
        else:
            xdotool("key", "ctrl+v")
        poll("the paste of %r" % text, pasted)
    finally:
        clip.terminate()
        clip.wait()


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True, timeout=TIMEOUT)


def values_file_bytes(prices):
    return struct.pack("<10d", *prices)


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
        _folders.append(self)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        # A failure inside keeps what the folder and its programs show first.
        if kind is not None and issubclass(kind, Exception):
            keep_evidence("".join(traceback.format_exception(kind, value, trace)))
        for program in self.started:
            program.kill()
        _folders.remove(self)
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


class Window:
    """A top-level window of the program on screen: its X window, and where
    its controls stand, asked over AT-SPI or taken from a Layout."""

    def __init__(self, screen, program, title, layout=None, timeout=None):
        self.screen = screen
        self.program = program
        self.title = title
        self.window = screen.main_window(program.pid, title, timeout)
        if layout is None:
            self.accessible = poll("the %s window on the accessibility bus" % title,
                                   lambda: top_level(program.pid, title), timeout)
            # The device pixel ratio is the announced dpi over 96; AT-SPI
            # gives places in device-independent pixels.
            extents = self.accessible.get_extents(atspi().CoordType.SCREEN)
            self.logical_size = (extents.width, extents.height)
            self.scale = round(96 * screen.size(self.window)[0] / extents.width) / 96
            self.places = {}
        else:
            self.accessible = None
            self.scale = layout.scale
            self.places = dict(layout.places[title])

    # Where things are.

    def controls(self):
        check(self.accessible is not None, "the %s window was not started to be asked over AT-SPI" % self.title)
        return children(self.accessible)

    def place_of(self, control):
        """A control's rectangle in the window (AT-SPI's screen places less the window's)."""
        window = self.accessible.get_extents(atspi().CoordType.SCREEN)
        extents = control.get_extents(atspi().CoordType.SCREEN)
        return Rect(extents.x - window.x, extents.y - window.y, extents.width, extents.height)

    def find(self, key):
        """The control that `key` names: by default its accessible name."""
        return child_named(self.accessible, key)

    def rect(self, key):
        """Where the control that `key` names stands; asked once, kept for the run."""
        if key not in self.places:
            check(self.accessible is not None, "the layout holds no %r" % key)
            found = self.find(key)
            self.places[key] = union([self.place_of(c) for c in found]) if isinstance(found, list) \
                else self.place_of(found)
        return self.places[key]

    def at(self, value):
        """Device-independent pixels to the window's own."""
        return int(round(value * self.scale))

    def native(self, rect):
        return Rect(*(self.at(value) for value in rect))

    def point(self, where):
        """A point of the window: given as a point, or as the key of a control (its centre)."""
        return self.rect(where).centre() if isinstance(where, str) else where

    # Looking and acting.

    def origin(self):
        return self.screen.origin(self.window)

    def pixel(self, point):
        x, y = self.point(point)
        return self.screen.pixel(self.window, self.at(x), self.at(y))

    def region(self, where):
        rect = self.rect(where) if isinstance(where, str) else where
        return self.screen.pixels(self.window, *self.native(rect))

    def move_to(self, where):
        left, top = self.origin()
        x, y = self.point(where)
        xdotool("mousemove", "--sync", left + self.at(x), top + self.at(y))

    def click(self, where):
        """A real left click at a point of the window, or on a control."""
        self.move_to(where)
        xdotool("click", 1)

    def press(self, name):
        """Presses a control through its accessible action."""
        check(self.accessible is not None, "the %s window was not started to be asked over AT-SPI" % self.title)
        press(self.accessible, name)


class HelpWindow(Window):
    def __init__(self, screen, program, layout=None):
        super().__init__(screen, program, HELP_TITLE, layout)
        ok = self.rect("Ok")
        poll("the Help window to paint its Ok button", lambda: self.pixel(ok.point(ok.width // 2, -1)) != BLACK)

    def press_ok(self):
        """Moves to the Ok button, clicks it and waits for the window to go."""
        self.click("Ok")
        poll("the Help window to close", lambda: self.screen.find_window(self.program.pid, HELP_TITLE) is None)


class MainWindow(Window):
    """The program's main window on screen, driven as a user drives it.
    Besides the controls' names, keys for what has none of its own: "cells"
    (the row of ten), "shares" (the share line), "footer" (the bar at the
    bottom) and "link" (the footer's link)."""

    def __init__(self, screen, program, layout=None, timeout=None):
        super().__init__(screen, program, MAIN_TITLE, layout, timeout)
        self.layout = layout

    def find(self, key):
        controls = self.controls()
        of_role = lambda role: [c for c in controls if c.get_role_name() == role]  # noqa: E731
        if key == "cells":
            # The cells are the labels described by their place in the row.
            cells = [c for c in of_role("label") if c.get_description()]
            check(len(cells) == 10, "%d cells" % len(cells))
            return cells
        if key == "shares":
            shares = [c for c in of_role("label") if not c.get_description()]
            check(len(shares) == 1, "%d share lines" % len(shares))
            return shares[0]
        if key == "footer":
            return of_role("filler")[0]
        if key == "link":
            return next(c for c in children(self.find("footer")) if c.get_role_name() == "link")
        return super().find(key)

    def painted_cells(self, timeout=None):
        """The row of cells once the window has painted it and it holds still."""
        last = [None]

        def steady():
            rows = self.region("cells")
            colours = {pixel for row in rows for pixel in row}
            stable = rows == last[0] and len(colours) > 2
            last[0] = rows
            return rows if stable else None

        return poll("the painted window", steady, timeout)

    def enter_prices(self, prices):
        """Gives the window the keyboard and types each price with Enter."""
        xdotool("windowfocus", "--sync", self.window.id)
        type_prices(prices)

    def signal_caption(self):
        """The caption of the signal the program shows, or None."""
        shown = [c for c in self.controls() if c.get_role_name() == "notification" and showing(c)]
        check(len(shown) <= 1, "%d signals shown" % len(shown))
        return shown[0] if shown else None

    def signal(self):
        """The signal the indicator shows (its most common colour), or None.
        Asked over AT-SPI, it must be the signal the program says it shows."""
        if self.layout is not None:
            return SIGNAL_COLOURS.get(self.pixel(self.layout.indicator))
        caption = self.signal_caption()
        if caption is None:
            return None
        seen = SIGNAL_COLOURS.get(dominant_colour(self.region(self.place_of(caption))))
        check(seen in (None, caption.get_name()),
              "the indicator shows %s where the program says %s" % (seen, caption.get_name()))
        return seen

    def calculate(self):
        """Clicks Calculate and waits for the signal it shows."""
        self.click("Calculate")
        return poll("the signal after Calculate", self.signal)

    def open_help(self):
        """Clicks Help and waits for the Help window to show its painted Ok button."""
        self.click("Help")
        return HelpWindow(self.screen, self.program, self.layout)

    def description(self, key):
        return self.find(key).get_description()

    def close(self):
        """Asks the window to close, as its close box does, and returns the program's exit code."""
        self.screen.close(self.window)
        return self.program.wait()


class Layout:
    """Where the controls of the main and Help windows stand, and a point
    of the indicator, as one copy of the program said over AT-SPI: for
    driving copies that run without accessibility."""

    KEYS = ("cells", "Calculate", "Help", "Price chart", "footer")

    def __init__(self, scale, places, indicator):
        self.scale = scale
        self.places = places
        self.indicator = indicator

    def rect(self, key, title=MAIN_TITLE):
        return self.places[title][key]

    def point(self, where):
        """A point in the main window's own pixels, given in device-independent
        ones or as the key of a control (its centre)."""
        x, y = self.rect(where).centre() if isinstance(where, str) else where
        return int(round(x * self.scale)), int(round(y * self.scale))

    @staticmethod
    def of(screen, executable):
        """Asks a copy of the program from a values file: the main window's
        places, the indicator's after Calculate (a point of it that shows the
        signal's colour) and the Help window's Ok button."""
        with ProgramFolder(executable, "vantrel-layout-") as folder:
            folder.write_values(PRICES_NEWEST_FIRST)
            main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
            main.painted_cells()
            for key in Layout.KEYS:
                main.rect(key)
            main.press("Calculate")
            poll("the signal after Calculate", main.signal)
            # The first pixel of the caption's bottom row that shows the signal's colour.
            caption = main.place_of(main.signal_caption())
            fill = dominant_colour(main.region(caption))
            indicator = next(point for point in (caption.point(dx, -1) for dx in range(caption.width))
                             if main.pixel(point) == fill)
            main.press("Help")
            help_window = HelpWindow(screen, main.program)
            help_window.rect("Ok")
            help_window.press_ok()
            check(main.close() == 0, "the program did not end cleanly")
            return Layout(main.scale, {MAIN_TITLE: main.places, HELP_TITLE: help_window.places}, indicator)
