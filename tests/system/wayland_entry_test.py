#!/usr/bin/env python3
"""The entry field on a real Wayland compositor, weston of its own as in
wayland_maximise_test.py, where no bell rings, so that a refused Add must be
seen.

Usage: xvfb-run -a dbus-run-session -- wayland_entry_test.py PROGRAM ARTEFACTS

From stored prices, an Enter on the empty field must show the reason in a
tip under the field on weston's output, and the tip must go by itself. A
price with thousands separators in the wrong places, copied by another
program onto Wayland's clipboard (wl-copy) and pasted with Ctrl+V, must be
refused and selected whole, so that the next key replaces it and goes in. A
column of prices with an empty line inside, copied the same way, must add
nothing and name the line; a column of two grouped prices (1,093.50) must go
in at once, first line first. What the program says and shows is read over
AT-SPI, which does not depend on the display; the prices it saves as SIGTERM
ends it must be the three new ones, newest first, before the seven newest
stored ones. Exits 77 (skipped) without weston, Qt's Wayland plug-in or wl-copy.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from Xlib import X
from machine import skip
from real_window_test import shown_tip
from wayland_maximise_test import OUTPUT_SIZE, Weston, point_at, wall, weston_available
from xwindow import (MAIN_TITLE, PRICES_NEWEST_FIRST, Notices, ProgramFolder, Screen, atspi, check, child_named,
                     exit_code, poll, screenshot, text_of, top_level, values_file_bytes, xdotool)

# More pixels than the entry field's blinking caret, fewer than the tip's text.
TIP_PIXELS = 200
# Weston's panel, whose clock changes by the minute, stands above this row.
BELOW_THE_PANEL = 40


def output_rows(screen):
    """Weston's output below its panel, row by row, as the server stores its pixels."""
    width, height = OUTPUT_SIZE[0], OUTPUT_SIZE[1] - BELOW_THE_PANEL
    image = screen.root.get_image(0, BELOW_THE_PANEL, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    stride = len(data) // height
    return [data[row * stride:(row + 1) * stride] for row in range(height)]


def pixels_changed(before, after):
    return sum(sum(1 for x in range(0, len(old), 4) if old[x:x + 4] != new[x:x + 4])
               for old, new in zip(before, after) if old != new)


def has_keys(accessible):
    return accessible.get_state_set().contains(atspi().StateType.FOCUSED)


def copy_on_weston(on_weston, text, field):
    """Another program that holds the text on Wayland's clipboard until it is ended. Weston gives
    it the keys for a moment, and the program is told of the text as they come back to its field."""
    clipboard = subprocess.Popen(["wl-copy", "--foreground"], stdin=subprocess.PIPE,
                                 env=dict(os.environ, **on_weston), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
    clipboard.stdin.write(text.encode())
    clipboard.stdin.close()
    poll("wl-copy to take the keys", lambda: not has_keys(field))
    poll("the keys to come back to the field", lambda: has_keys(field))
    return clipboard


def run(program_path, artefacts):
    screen = Screen()
    runtime = tempfile.mkdtemp(prefix="vantrel-wayland-")
    log = open(os.path.join(artefacts, "weston-entry.log"), "wb")
    weston = Weston(runtime, log)
    on_weston = {"WAYLAND_DISPLAY": weston.socket, "XDG_RUNTIME_DIR": runtime}
    clipboard = None
    try:
        with ProgramFolder(program_path, "vantrel-wayland-entry-") as folder:
            folder.write_values(PRICES_NEWEST_FIRST)
            program = folder.start(environment=dict(on_weston, QT_QPA_PLATFORM="wayland", XDG_CURRENT_DESKTOP=""))
            poll("the window on weston", lambda: wall(screen))
            window = poll("the main window on the accessibility bus", lambda: top_level(program.pid, MAIN_TITLE))
            field = child_named(window, "Price")
            notices = Notices(program.pid)
            # Weston takes keys while the X pointer is over its output: in a corner, far from the window.
            point_at(weston, (20, 60))

            poll("the window to start with the keys in the entry field", lambda: has_keys(field))
            before = output_rows(screen)
            xdotool("key", "Return")
            said = notices.wait("the Enter on the empty field to be heard", 1)
            check(said == "Not a price: the field is empty", "the Enter on the empty field was heard as %r" % said)
            check(shown_tip(program.pid) == said, "the tip says %r" % shown_tip(program.pid))
            poll("the reason to show on weston's output",
                 lambda: pixels_changed(before, output_rows(screen)) > TIP_PIXELS)
            screenshot(os.path.join(artefacts, "wayland-reason.png"))
            poll("the reason to go by itself", lambda: shown_tip(program.pid) is None)
            poll("the reason to go from weston's output",
                 lambda: pixels_changed(before, output_rows(screen)) < TIP_PIXELS)

            # A paste from another program over Wayland's clipboard: a price with thousands
            # separators in the wrong places is refused, and the next key replaces it.
            clipboard = copy_on_weston(on_weston, "1,09.50", field)
            xdotool("key", "ctrl+v")
            poll("the pasted 1,09.50 in the field", lambda: text_of(field) == "1,09.50")
            xdotool("key", "Return")
            said = notices.wait("the Add of 1,09.50 to be heard", 2)
            check(said == "Not a price: the text has thousands separators in the wrong places",
                  "the Add of 1,09.50 was heard as %r" % said)
            xdotool("type", "4")
            poll("the 4 to replace the refused text", lambda: text_of(field) == "4")
            xdotool("key", "Return")
            check(notices.wait("the Add of 4 to be heard", 3) == "4", "the Add of 4 was not heard as its price")

            clipboard.terminate()
            clipboard.wait()
            clipboard = copy_on_weston(on_weston, "1.5\n\n2.5\n", field)
            xdotool("key", "ctrl+v")
            said = notices.wait("the column with a gap to be heard", 4)
            check(said == "Not a price: line 2 is empty", "the column with a gap was heard as %r" % said)

            clipboard.terminate()
            clipboard.wait()
            clipboard = copy_on_weston(on_weston, "1,093.50\n1,094.25\n", field)
            xdotool("key", "ctrl+v")
            said = notices.wait("the grouped column to be heard", 5)
            check(said == "2 prices added, the newest 1094.25", "the grouped column was heard as %r" % said)
            check(text_of(field) == "", "the column's paste left %r in the field" % text_of(field))
            notices.close()
            program.process.send_signal(signal.SIGTERM)
            code = program.wait()
            check(code == 0, "SIGTERM ended the program with %s:\n%s" % (code, program.output()))
            check(folder.read_values() == values_file_bytes([1094.25, 1093.5, 4] + PRICES_NEWEST_FIRST[:7]),
                  "the prices saved are %r" % folder.read_values())
    finally:
        if clipboard:
            clipboard.terminate()
            clipboard.wait()
        weston.stop()
        log.close()
        shutil.rmtree(runtime, ignore_errors=True)
    print("wayland: the reason showed under the field and went, a refused text was replaced by the next key, "
          "a column with a gap was refused, and a grouped column from Wayland's clipboard went in first line first")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not weston_available() or not shutil.which("wl-copy"):
        return skip("weston, Qt's Wayland plug-in or wl-copy is not installed (make check installs them)")
    os.makedirs(sys.argv[2], exist_ok=True)
    return exit_code(run, sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
