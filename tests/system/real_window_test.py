"""The built program in a real X window, driven like a user drives it.

Run under Xvfb (xvfb-run) with Debian's python3-xlib and xdotool:

    real_window_test.py VANTREL ARTEFACT_DIR [--dpi 120]

The program is copied alone into a folder of its own and started from a
third one. Ten prices are typed with real key events, Calculate is clicked
with a real mouse click, and the window is closed the way a close box closes
it (a WM_DELETE_WINDOW request). The values file must then hold the ten
prices; after a restart the cells must show them again. Two more runs start
from values files whose prices give Buy and Sell: in the first, Help is
clicked, its window must stand centred over the main window and keep the main
window from taking a click until its Ok button closes it, and then a typed
price must reach the cells; in both, Calculate must draw the prediction arrow
in the signal's colour. A screenshot of each
run and of the Help window is kept in ARTEFACT_DIR. With --dpi the desktop
announces that density (Xft.dpi, as desktops do) and the whole window must
scale by dpi / 96.
"""

import argparse
import os
import struct
import sys
import time

from xwindow import (CALCULATE, CELLS, CLIENT_SIZE, HELP_OK_BUTTON, INDICATOR, MAIN_TITLE,
                     PRICES_NEWEST_FIRST, SIGNAL_COLOURS, TYPED, MainWindow, ProgramFolder, Screen, check, exit_code,
                     poll, screenshot, type_prices, values_file_bytes, xdotool)

WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
GRAY = (128, 128, 128)
LIME = (0, 255, 0)
BLUE = (0, 0, 255)

# The share labels' panel and the chart in the main window; the Help
# window's client size.
SHARES = (192, 479, 274, 25)
CHART_ORIGIN = (8, 64)
CHART_SIZE = (699, 409)
HELP_SIZE = (377, 335)
# Where the pointer rests, on the chart, away from every button.
RESTING = (300, 250)

# Newest first. Only rises, also with 110 added: Buy. Falls of 1: Sell.
RISING = [109, 108, 107, 106, 105, 104, 103, 102, 101, 100]
FALLING = [100, 101, 102, 103, 104, 105, 106, 107, 108, 109]


def predicted_price(newest_first):
    """Where the prediction arrow ends: the newest price moved by 50 less the
    sell share, in percent of the price range."""
    fall = rise = 0.0
    for newer, older in zip(newest_first, newest_first[1:]):
        difference = older - newer
        if difference > 0:
            fall += difference
        else:
            rise -= difference
    average_fall, average_rise = fall / 9, rise / 9
    if average_rise == 0:
        average_rise = 0.01
    sell_share = 100 - 100 / (average_fall / average_rise + 1)
    return (max(newest_first) - min(newest_first)) * (sell_share - 50) / -100 + newest_first[0]


def prediction_middle(newest_first):
    """The middle of the prediction arrow, in window coordinates of a 96 dpi
    window: its two ends turned into pixels of the chart's front face, moved
    to the arrows' depth, and put into the window at the chart's place."""
    width, height = CHART_SIZE
    left, right = 5 * width // 100, width - 5 * width // 100
    top, bottom = 5 * height // 100, height - 5 * height // 100
    depth = round(15 * (right - left) / 1000)
    right, top = right - depth, top + depth
    predicted = predicted_price(newest_first)
    min_y, max_y = min(newest_first + [predicted]), max(newest_first + [predicted])

    def pixel(x, y):
        return (left + round((x - 1) * ((right - left) / 10)),
                bottom - round((y - min_y) * ((bottom - top) / (max_y - min_y))))

    (x0, y0), (x1, y1) = pixel(10, newest_first[0]), pixel(11, predicted)
    z = depth // 2
    return CHART_ORIGIN[0] + (x0 + x1) / 2 + z, CHART_ORIGIN[1] + (y0 + y1) / 2 - z


def check_help(screen, main, artefacts, suffix):
    """Help opens a second window centred over the main window, which takes
    no click until the Help window's Ok button closes it."""
    at = main.at
    left, top = main.origin()
    main_size = screen.size(main.window)
    indicator_before = main.pixel(INDICATOR)
    check(indicator_before == WHITE, "a signal is shown before Calculate: %s" % (indicator_before,))
    shares_before = main.region(SHARES)

    help_window = main.open_help()
    check(screen.find_window(main.program.pid, MAIN_TITLE) is not None, "the main window went away")
    help_size = screen.size(help_window)
    check(help_size == (at(HELP_SIZE[0]), at(HELP_SIZE[1])),
          "the Help window is %s, not %s" % (help_size, (at(HELP_SIZE[0]), at(HELP_SIZE[1]))))
    help_left, help_top = screen.origin(help_window)
    # Twice the distance between the centres, in whole pixels.
    off_centre = (2 * help_left + help_size[0] - 2 * left - main_size[0],
                  2 * help_top + help_size[1] - 2 * top - main_size[1])
    check(abs(off_centre[0]) <= 2 and abs(off_centre[1]) <= 2,
          "the Help window at %s is not centred over the main window at %s" % ((help_left, help_top), (left, top)))
    screenshot(os.path.join(artefacts, "real-window-help%s.png" % suffix))

    # A click on Calculate meanwhile. The pointer then goes on to the Ok
    # button; once that shows its hot look, the click before it has been
    # dealt with too.
    main.click(CALCULATE)
    ok_x, ok_y, ok_width, ok_height = HELP_OK_BUTTON
    ok_region = lambda: screen.pixels(help_window, at(ok_x), at(ok_y), at(ok_width), at(ok_height))
    ok_normal = ok_region()
    xdotool("mousemove", "--sync", help_left + at(ok_x + ok_width // 2), help_top + at(ok_y + ok_height // 2))
    poll("the Ok button's hot look", lambda: ok_region() != ok_normal)
    indicator = main.pixel(INDICATOR)
    check(indicator == WHITE, "a click on Calculate behind the Help window showed %s" % (indicator,))
    check(main.region(SHARES) == shares_before, "a click on Calculate behind the Help window changed the shares")

    main.press_help_ok(help_window)
    check(main.pixel(INDICATOR) == WHITE, "the click on Calculate ran once the Help window had closed")


def run_signal(screen, folder, stored, expected, scale, artefacts, name, suffix, help_then_typed=None):
    """A run from a values file: Calculate shows the expected signal and draws
    the prediction arrow in its colour. With help_then_typed, Help is opened
    and closed first, and then that price is typed and added."""
    folder.write_values(stored)
    main = MainWindow(screen, folder.start(cwd=folder.elsewhere), scale)
    cells = main.painted_cells()
    prices = stored
    if help_then_typed is not None:
        check_help(screen, main, artefacts, suffix)
        # Keys reach the entry field again once the Help window is gone.
        type_prices([str(help_then_typed)])
        poll("the price typed after Help to reach the cells", lambda: main.region(CELLS) != cells)
        prices = [help_then_typed] + stored[:-1]
    signal = main.calculate()
    check(signal == SIGNAL_COLOURS[expected], "the prices %s gave %s" % (prices, signal))
    arrow = main.pixel(prediction_middle(prices))
    check(arrow == expected, "the prediction arrow at %s is %s, not %s" % (prediction_middle(prices), arrow, expected))
    main.move_to(RESTING)
    time.sleep(0.3)
    screenshot(os.path.join(artefacts, "real-window-%s%s.png" % (name, suffix)))
    code = main.close()
    check(code == 0, "the %s run ended with %s:\n%s" % (name, code, main.program.output()))
    return signal


def run(executable, artefacts, dpi):
    os.makedirs(artefacts, exist_ok=True)
    scale = dpi / 96.0
    suffix = "" if dpi == 96 else "-%ddpi" % dpi
    screen = Screen()
    if dpi != 96:
        screen.announce_dpi(dpi)
    with ProgramFolder(executable, "vantrel-real-window-") as folder:
        # First run: no values file yet.
        main = MainWindow(screen, folder.start(cwd=folder.elsewhere), scale)
        at = main.at

        title, legacy_title = screen.title(main.window)
        check(title == MAIN_TITLE, "the window's _NET_WM_NAME is %r" % title)
        check(legacy_title == MAIN_TITLE, "the window's WM_NAME is %r" % legacy_title)
        expected_size = (at(CLIENT_SIZE[0]), at(CLIENT_SIZE[1]))
        check(screen.size(main.window) == expected_size,
              "the window is %s, not %s" % (screen.size(main.window), expected_size))
        root_size = (screen.root.get_geometry().width, screen.root.get_geometry().height)
        left, top = main.origin()
        centred = ((root_size[0] - expected_size[0]) // 2, (root_size[1] - expected_size[1]) // 2)
        check(abs(left - centred[0]) <= 1 and abs(top - centred[1]) <= 1,
              "the window stands at %s, not centred at %s" % ((left, top), centred))

        cells_before = main.painted_cells()

        # Keys go to the focus window; the pointer rests on the chart.
        main.move_to(RESTING)
        main.enter_prices(TYPED)

        # The indicator's colour shows that Calculate has run.
        signal = main.calculate()
        main.move_to(RESTING)
        time.sleep(0.3)
        screenshot(os.path.join(artefacts, "real-window%s.png" % suffix))

        # The look, sampled where the controls stand (away from the caption
        # texts): the Help button's gradient and bottom line, the footer
        # bar's gradient, a cell's etched frame on a white cell.
        samples = {
            "Help button, top row": ((632 + 70, 479), WHITE),
            "Help button, bottom line": ((632 + 70, 479 + 24), GRAY),
            "footer bar, top row": ((100, 510), WHITE),
            "footer bar, bottom row": ((100, 534), SILVER),
            "cell inside": ((8 + 5, 8 + 19), WHITE),
        }
        for name, (place, colour) in samples.items():
            seen = main.pixel(place)
            check(seen == colour, "%s at %s is %s, not %s" % (name, place, seen, colour))
        frame = main.pixel((8, 8 + 10))
        check(frame != WHITE, "the cell frame at %s is white" % ((at(8), at(18)),))

        cells_typed = main.region(CELLS)
        check(cells_typed != cells_before, "the cells did not change after typing ten prices")

        code = main.close()
        check(code == 0, "the program ended with %s:\n%s" % (code, main.program.output()))

        data = folder.read_values()
        check(data == values_file_bytes(PRICES_NEWEST_FIRST),
              "the values file holds %r" % (struct.unpack("<%dd" % (len(data) // 8), data[:len(data) // 8 * 8]),))
        check(sorted(os.listdir(folder.folder)) == ["vantrel", "vantrel.dat"],
              "the program's folder holds %s" % os.listdir(folder.folder))
        check(os.listdir(folder.elsewhere) == [], "the current directory got %s" % os.listdir(folder.elsewhere))

        # Second run: the cells show the stored prices from the start.
        main = MainWindow(screen, folder.start(cwd=folder.elsewhere), scale)
        poll("the restarted window's cells to show the typed prices", lambda: main.region(CELLS) == cells_typed)
        screenshot(os.path.join(artefacts, "real-window-restarted%s.png" % suffix))
        code = main.close()
        check(code == 0, "the restarted program ended with %s" % code)
        check(folder.read_values() == values_file_bytes(PRICES_NEWEST_FIRST), "the second run changed the values file")

        # Runs that give the other two signals; the first opens Help before Calculate.
        run_signal(screen, folder, RISING, LIME, scale, artefacts, "buy", suffix, help_then_typed=110)
        run_signal(screen, folder, FALLING, BLUE, scale, artefacts, "sell", suffix)
        print("real window: signal %s, title %r, size %s at %s" % (signal, title, expected_size, (left, top)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    parser.add_argument("--dpi", type=int, default=96)
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.executable), arguments.artefacts, arguments.dpi)


if __name__ == "__main__":
    sys.exit(main())
