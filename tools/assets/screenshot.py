#!/usr/bin/python3
"""The screenshot of the main window that the AppStream record names.

Usage: PYTHONPATH=tests/support xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" dbus-run-session -- \\
         tools/assets/screenshot.py build/src/vantrel resources/desktop/screenshot-main-window.png

Starts a copy of the program in a folder of its own, types the real-window
test's ten prices, presses Calculate and saves the window alone as PNG,
without the dates ImageMagick would write into it, so that the same window
gives the same file. The window is driven by the tests' window driver
(tests/support/xwindow.py), on a session bus of its own.
"""

import subprocess
import sys

from xwindow import TIMEOUT, TYPED, Failure, MainWindow, ProgramFolder, Screen, check


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    executable, output = sys.argv[1:]
    screen = Screen()
    try:
        with ProgramFolder(executable, prefix="vantrel-screenshot-") as folder:
            window = MainWindow(screen, folder.start())
            window.painted_cells()
            window.enter_prices(TYPED)
            signal = window.calculate()
            # On the footer bar's last pixel, right of its link, so that
            # no button is drawn hovered.
            window.move_to(window.rect("footer").point(-1, -1))
            subprocess.run(["import", "-window", str(window.window.id), "-strip", output],
                           check=True, timeout=TIMEOUT)
            check(window.close() == 0, "the program did not end cleanly")
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    print(f"{output}: the main window with the signal {signal}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
