"""What a screen reader finds in the windows and what it says, over AT-SPI.

Run under Xvfb on a session bus of its own, with Debian's orca,
python3-gi and gir1.2-atspi-2.0 (GObject's AT-SPI), python3-xlib and xdotool:

    xvfb-run -a dbus-run-session -- screen_reader_test.py VANTREL ARTEFACT_DIR

The screen reader Orca runs headless on the session's accessibility bus and
writes what it would speak into its debug file ("SPEECH OUTPUT: ..."). The
program starts on a German desktop. The accessible tree of the main window
(role, name, description, whether it shows, in reading order) must be the
table below at the start and again after ten prices are typed and Calculate
is pressed through its accessible action, found by its name, as a screen
reader user presses it. Orca must say each price as it goes in, and
nothing between the Enter and the price, "Not a
price: the field is empty" for an Enter on the empty field, which must
change no cell, after Calculate the signal and the shares, and "Prices
cleared" for Clear. Help, pressed the same way, must
show the Help window's tree, and Orca must read its instructions as it
opens, unasked; its Ok closes it.
The entry field's menu must be in German, and Orca must read it so. Orca's
debug output is kept in ARTEFACT_DIR.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import termios
import threading
import time

from Xlib import X, Xatom

from xwindow import (HELP_TITLE, TYPED, MainWindow, ProgramFolder, Screen, check, child_named, children,
                     exit_code, poll, press, role_name, showing, top_level, xdotool)

HELP_TEXT = ("Input the data (for example 1.1231) for last 10 time periods (hours, days or weeks) and press "
             "\"Calculate\" to make predictions for next signal. If you get \"No trade\" do not open new orders "
             "and wait for the next signal.")


def cells(names):
    """The ten cells oldest first, as they stand from left to right."""
    places = ["Price %d periods back" % back for back in range(9, 1, -1)] + ["Price 1 period back", "Newest price"]
    return [("label", name, place, True) for name, place in zip(names, places)]


def main_window(cell_names, signal, shares, chart):
    """The main window's controls in reading order: (role, name, description, showing)."""
    return cells(cell_names) + [
        ("text", "Price", "", True),
        ("push button", "Add", "", True),
        ("push button", "Clear", "", True),
        ("notification", "Buy", shares if signal else "", signal == "Buy"),
        ("notification", "No Trade", shares if signal else "", signal == "No Trade"),
        ("notification", "Sell", shares if signal else "", signal == "Sell"),
        ("chart", "Price chart", chart, True),
        ("push button", "Calculate", "", True),
        ("label", shares, "", True),
        ("push button", "About", "", False),
        ("push button", "Help", "", True),
        ("filler", "", "", True),
    ]


HELP_WINDOW = [
    ("link", "Vantrel Inc.", "", True),
    ("label", "\"Vantrel\"", "", True),
    ("label", "version 1.00", "", True),
    ("link", "vantrel.com", "", True),
    ("link", "Support", "", True),
    ("label", HELP_TEXT, "", True),
    ("push button", "Ok", "", True),
]


def row(accessible):
    return role_name(accessible), accessible.get_name(), accessible.get_description(), showing(accessible)


def check_tree(what, window, expected):
    seen = [row(child) for child in children(window)]
    for index, (got, wanted) in enumerate(zip(seen, expected)):
        check(got == wanted, "%s, control %d: %r, not %r" % (what, index + 1, got, wanted))
    check(len(seen) == len(expected), "%s has %d controls, not %d: %r" % (what, len(seen), len(expected), seen))


def other_window(screen, pid, window):
    """A shown window of the program other than `window` (a menu), or None."""
    net_wm_pid = screen.atom("_NET_WM_PID")
    for candidate in screen.top_level_windows():
        try:
            owner = candidate.get_full_property(net_wm_pid, Xatom.CARDINAL)
            if (candidate.id != window.id and owner and owner.value[0] == pid
                    and candidate.get_attributes().map_state == X.IsViewable):
                return candidate
        except Exception:
            continue
    return None


class Speech:
    """What Orca says, read from its debug file as it writes it. The file is
    a terminal, so that Orca writes it line by line rather than in blocks;
    every line is kept in `kept`."""

    def __init__(self, kept):
        self.master, self.terminal = os.openpty()
        attributes = termios.tcgetattr(self.terminal)
        attributes[1] &= ~termios.OPOST  # the lines as written, without carriage returns
        termios.tcsetattr(self.terminal, termios.TCSANOW, attributes)
        self.path = os.ttyname(self.terminal)
        self.kept = open(kept, "w", encoding="utf-8", errors="replace")
        self.spoken = []
        self.mark = 0
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                text = line.decode("utf-8", errors="replace")
                self.kept.write(text + "\n")
                match = re.search(r"SPEECH OUTPUT: '(.*)' ?\{'", text)
                if match:
                    self.spoken.append(match.group(1))
            self.kept.flush()

    def close(self):
        os.close(self.terminal)
        self.reader.join(timeout=5)
        self.kept.close()

    def since_mark(self):
        return self.spoken[self.mark:]

    def set_mark(self):
        self.mark = len(self.spoken)

    def wait_for(self, what, text, times=1):
        """Until Orca has said `text` since the mark, as whole words, in one
        utterance or in consecutive ones: Orca 48 says a notification's role
        and its text apart and without a full stop ("notification", "92"),
        where Orca 43 says "notification 92."."""
        said = re.compile(re.escape(text) + r"(?!\w)")
        return poll("Orca to say %s (it said %r)" % (what, self.since_mark()[-8:]),
                    lambda: len(said.findall(" ".join(self.since_mark()))) >= times, timeout=30)


def type_like_a_person(text):
    """Types the text into the control that has the keyboard, a key every 150 ms (a fast
    typist's pace), and presses Enter after a pause."""
    xdotool("type", "--delay", 150, text)
    time.sleep(0.3)
    xdotool("key", "Return")


def run(executable, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    home = tempfile.mkdtemp(prefix="vantrel-screen-reader-")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    speech = Speech(os.path.join(artefacts, "orca-debug.txt"))
    orca = None
    try:
        # Orca speaks English, on the session's bus, with settings of its own.
        orca_environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                                XDG_CONFIG_HOME=os.path.join(home, "config"),
                                XDG_DATA_HOME=os.path.join(home, "data"))
        orca = subprocess.Popen(["orca", "--replace", "--debug-file", speech.path], env=orca_environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        speech.wait_for("that it is on", "Screen reader on")

        screen = Screen()
        with ProgramFolder(executable, "vantrel-screen-reader-") as folder:
            program = folder.start(cwd=folder.elsewhere, environment={
                "XDG_RUNTIME_DIR": runtime, "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
            main = MainWindow(screen, program)
            main.painted_cells()
            window = main.accessible
            check(window.get_role_name() == "frame", "the main window is a %s" % window.get_role_name())
            check_tree("the main window at the start", window,
                       main_window(["0"] * 10, None, "Buy / Sell : 0.00 % / 0.00 %", "No prices drawn."))

            # One price at a time, each once Orca has said the price before it, as a user
            # who listens types: when events come faster than Orca reads them, it prunes
            # its queue, and after a prune it was seen to read nothing more for 30 s.
            # The keys come at a typist's pace. Orca handles keys before the program's
            # text events, so an Enter a few milliseconds after the last digit would
            # reach it before that digit's insertion, which it would then read out as
            # text that appeared by itself.
            # Each Add is heard as the price that went in, and as nothing else.
            xdotool("windowfocus", "--sync", main.window.id)
            typed = [price.replace(",", ".") for price in TYPED]
            for entered, price in enumerate(typed, start=1):
                speech.set_mark()
                type_like_a_person(TYPED[entered - 1])
                speech.wait_for("price %d as it went in" % entered, "notification %s" % price)
                said = [line.strip() for line in speech.since_mark()]
                enter = next((i for i, line in enumerate(said) if line.lower() in ("return", "enter")), None)
                check(enter is not None and said[enter + 1].startswith("notification"),
                      "for price %d Orca said %r" % (entered, said))
            # A stray Enter on the empty field is heard as what it is, and changes nothing.
            speech.set_mark()
            xdotool("key", "Return")
            speech.wait_for("the Add of the empty field", "notification Not a price: the field is empty")
            poll("the typed prices in the cells", lambda: [c.get_name() for c in children(window)[:10]] == typed)
            speech.set_mark()
            main.press("Calculate")
            signal_caption = poll("a signal", main.signal_caption)
            signal, shares = signal_caption.get_name(), signal_caption.get_description()
            check(re.fullmatch(r"Buy / Sell : \d+\.\d\d % / \d+\.\d\d %", shares), "the shares read %r" % shares)
            chart = child_named(window, "Price chart").get_description()
            check(chart.startswith("Prices, oldest first: %s. Prediction: " % ", ".join(typed)),
                  "the chart is described as %r" % chart)
            check_tree("the main window after Calculate", window, main_window(typed, signal, shares, chart))
            speech.wait_for("the signal", "notification %s" % signal)
            speech.wait_for("the shares", shares)

            speech.set_mark()
            press(window, "Help")
            help_window = poll("the Help window on the accessibility bus", lambda: top_level(program.pid, HELP_TITLE))
            check(help_window.get_role_name() == "dialog", "the Help window is a %s" % help_window.get_role_name())
            check_tree("the Help window", help_window, HELP_WINDOW)
            speech.wait_for("the instructions as Help opens", HELP_TEXT[:60])
            press(help_window, "Ok")
            poll("the Help window to close", lambda: top_level(program.pid, HELP_TITLE) is None)

            # The entry field's own menu, in the desktop's language.
            speech.set_mark()
            main.move_to("Price")
            xdotool("click", 3)
            poll("the entry field's menu", lambda: other_window(screen, program.pid, main.window))
            xdotool("key", "Down")
            speech.wait_for("the menu's first entry in German", "Rückgängig")
            xdotool("key", "Escape")
            poll("the menu to close", lambda: other_window(screen, program.pid, main.window) is None)

            # Clear is heard, and empties the cells.
            speech.set_mark()
            press(window, "Clear")
            speech.wait_for("the Clear", "notification Prices cleared")
            poll("the cells to be emptied", lambda: [c.get_name() for c in children(window)[:10]] == ["empty"] * 10)
            check(main.close() == 0, "the program did not end cleanly")
        print("screen reader: after Calculate Orca said %r" % [line for line in speech.spoken
                                                               if signal in line or shares in line])
    finally:
        if orca:
            orca.terminate()
            try:
                orca.wait(timeout=10)
            except subprocess.TimeoutExpired:
                orca.kill()
                orca.wait()
        speech.close()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.executable), arguments.artefacts)


if __name__ == "__main__":
    sys.exit(main())
