"""The built program in a real X window, driven like a user drives it.

Run under Xvfb (xvfb-run) with Debian's python3-xlib and xdotool:

    real_window_test.py VANTREL ARTEFACT_DIR [--dpi 120]

The program is copied alone into a folder of its own and started from a
third one. Ten prices are typed with real key events, Calculate is clicked
with a real mouse click, and the window is closed the way a close box closes
it (a WM_DELETE_WINDOW request). The values file must then hold the ten
prices; after a restart the cells must show them again. A screenshot of each
run is kept in ARTEFACT_DIR. With --dpi the desktop announces that density
(Xft.dpi, as desktops do) and the whole window must scale by dpi / 96.
"""

import argparse
import os
import shutil
import struct
import sys
import tempfile
import time

from xwindow import (CLIENT_SIZE, PRICES_NEWEST_FIRST, TYPED, Failure, Program, Screen, check,
                     painted_cells, poll, screenshot, values_file_bytes, xdotool)

WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
GRAY = (128, 128, 128)
SIGNAL_COLOURS = {(0, 255, 0): "Buy", (255, 255, 0): "No Trade", (0, 0, 255): "Sell"}


def run(executable, artefacts, dpi):
    os.makedirs(artefacts, exist_ok=True)
    scale = dpi / 96.0
    suffix = "" if dpi == 96 else "-%ddpi" % dpi
    work = tempfile.mkdtemp(prefix="vantrel-real-window-")
    app = os.path.join(work, "app")
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(app)
    os.makedirs(elsewhere)
    program_path = os.path.join(app, "vantrel")
    shutil.copy2(executable, program_path)
    values_path = os.path.join(app, "vantrel.dat")
    screen = Screen()
    if dpi != 96:
        screen.announce_dpi(dpi)
    at = lambda v: int(round(v * scale))
    program = None
    try:
        # First run: no values file yet.
        program = Program(program_path, elsewhere)
        window = screen.main_window(program.process.pid)

        title, legacy_title = screen.title(window)
        check(title == "Vantrel 1.0", "the window's _NET_WM_NAME is %r" % title)
        check(legacy_title == "Vantrel 1.0", "the window's WM_NAME is %r" % legacy_title)
        expected_size = (at(CLIENT_SIZE[0]), at(CLIENT_SIZE[1]))
        check(screen.size(window) == expected_size,
              "the window is %s, not %s" % (screen.size(window), expected_size))
        root_size = (screen.root.get_geometry().width, screen.root.get_geometry().height)
        left, top = screen.origin(window)
        centred = ((root_size[0] - expected_size[0]) // 2, (root_size[1] - expected_size[1]) // 2)
        check(abs(left - centred[0]) <= 1 and abs(top - centred[1]) <= 1,
              "the window stands at %s, not centred at %s" % ((left, top), centred))

        cells_before = painted_cells(screen, window, at)

        # Keys go to the focus window; the pointer rests on the chart.
        xdotool("mousemove", "--sync", left + at(300), top + at(250))
        xdotool("windowfocus", "--sync", window.id)
        for price in TYPED:
            xdotool("type", "--delay", 15, price)
            xdotool("key", "Return")

        xdotool("mousemove", "--sync", left + at(8 + 38), top + at(479 + 12))
        xdotool("click", 1)
        # The indicator's colour shows that Calculate has run.
        indicator = (at(570), at(55))
        signal = poll("the signal after Calculate",
                      lambda: SIGNAL_COLOURS.get(screen.pixel(window, *indicator)))
        xdotool("mousemove", "--sync", left + at(300), top + at(250))
        time.sleep(0.3)
        screenshot(os.path.join(artefacts, "real-window%s.png" % suffix))

        # The look, sampled where the controls stand (away from the caption
        # texts): the Help button's gradient and bottom line, the footer
        # bar's gradient, a cell's etched frame on a white cell.
        samples = {
            "Help button, top row": ((at(632 + 70), at(479)), WHITE),
            "Help button, bottom line": ((at(632 + 70), at(479 + 24)), GRAY),
            "footer bar, top row": ((at(100), at(510)), WHITE),
            "footer bar, bottom row": ((at(100), at(534)), SILVER),
            "cell inside": ((at(8 + 5), at(8 + 19)), WHITE),
        }
        for name, ((x, y), colour) in samples.items():
            seen = screen.pixel(window, x, y)
            check(seen == colour, "%s at %s is %s, not %s" % (name, (x, y), seen, colour))
        frame = screen.pixel(window, at(8), at(8 + 10))
        check(frame != WHITE, "the cell frame at %s is white" % ((at(8), at(18)),))

        cells_typed = screen.pixels(window, at(8), at(8), at(700), at(23))
        check(cells_typed != cells_before, "the cells did not change after typing ten prices")

        screen.close(window)
        code = program.wait()
        check(code == 0, "the program ended with %s:\n%s" % (code, program.output()))

        with open(values_path, "rb") as stored:
            data = stored.read()
        check(data == values_file_bytes(PRICES_NEWEST_FIRST),
              "the values file holds %r" % (struct.unpack("<%dd" % (len(data) // 8), data[:len(data) // 8 * 8]),))
        check(sorted(os.listdir(app)) == ["vantrel", "vantrel.dat"], "the program's folder holds %s" % os.listdir(app))
        check(os.listdir(elsewhere) == [], "the current directory got %s" % os.listdir(elsewhere))

        # Second run: the cells show the stored prices from the start.
        program = Program(program_path, elsewhere)
        window = screen.main_window(program.process.pid)
        poll("the restarted window's cells to show the typed prices",
             lambda: screen.pixels(window, at(8), at(8), at(700), at(23)) == cells_typed)
        screenshot(os.path.join(artefacts, "real-window-restarted%s.png" % suffix))
        screen.close(window)
        code = program.wait()
        check(code == 0, "the restarted program ended with %s" % code)
        with open(values_path, "rb") as stored:
            check(stored.read() == values_file_bytes(PRICES_NEWEST_FIRST), "the second run changed the values file")
        print("real window: signal %s, title %r, size %s at %s" % (signal, title, expected_size, (left, top)))
    finally:
        if program:
            program.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    parser.add_argument("--dpi", type=int, default=96)
    arguments = parser.parse_args()
    try:
        run(os.path.abspath(arguments.executable), arguments.artefacts, arguments.dpi)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
