#!/usr/bin/env python3
"""Two runs of an installed program by one user, on a display and a session
bus of its own.

Usage: two_runs.py PROGRAM [KEPT_UNDER] [--first-only CELLS | --second-only CELLS]

The first run types ten prices and is closed the way a close box closes it;
the second must show the same cells from the start. The prices must then be
in a file under KEPT_UNDER (found by its 80 bytes; $HOME unless given), and
the folder the program was started from, made there, must stay empty. Run
by package_install.py under xvfb-run, as an unprivileged user and as the
super-user with that user's HOME, under dbus-run-session: the window's
controls are found over AT-SPI. With --first-only the first run alone is
made and its cells are written to the file CELLS; with --second-only the
second run alone must show the cells of that file (an upgrade between the
two, say).
"""

import argparse
import json
import os
import sys
import tempfile

from xwindow import PRICES_NEWEST_FIRST, TYPED, Failure, MainWindow, Program, Screen, check, poll, values_file_bytes


def stored_prices(home):
    wanted = values_file_bytes(PRICES_NEWEST_FIRST)
    found = []
    for folder, _, names in os.walk(home):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and os.path.getsize(path) == len(wanted):
                with open(path, "rb") as f:
                    if f.read() == wanted:
                        found.append(path)
    return found


def session(screen, program_path, cwd, steps):
    program = Program(program_path, cwd)
    try:
        main = MainWindow(screen, program)
        result = steps(main)
        code = main.close()
        check(code == 0, "the program ended with %s:\n%s" % (code, program.output()))
        return result
    finally:
        program.kill()


def steady_cells(main, unlike):
    """The row of cells once it holds still and differs from `unlike`."""
    last = [None]

    def probe():
        now = main.region("cells")
        steady = now == last[0] and now != unlike
        last[0] = now
        return now if steady else None

    return poll("the cells to hold still", probe)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("kept_under", nargs="?", default=os.environ.get("HOME"))
    only = parser.add_mutually_exclusive_group()
    only.add_argument("--first-only", metavar="CELLS")
    only.add_argument("--second-only", metavar="CELLS")
    arguments = parser.parse_args()
    program_path, home = arguments.program, arguments.kept_under
    cwd = tempfile.mkdtemp(prefix="started-here-", dir=home)
    screen = Screen()

    def first(main):
        empty = main.painted_cells()
        main.enter_prices(TYPED)
        return steady_cells(main, unlike=empty)

    def second(main):
        poll("the second run's cells to show the prices typed in the first",
             lambda: main.region("cells") == typed)

    try:
        if arguments.second_only:
            with open(arguments.second_only) as f:
                typed = [[tuple(pixel) for pixel in row] for row in json.load(f)]
        else:
            typed = session(screen, program_path, cwd, first)
        if arguments.first_only:
            with open(arguments.first_only, "w") as f:
                json.dump(typed, f)
        else:
            session(screen, program_path, cwd, second)
        check(os.listdir(cwd) == [], "the program wrote %s into the folder it was started from" % os.listdir(cwd))
        kept = stored_prices(home)
        check(kept, "no file under %s holds the typed prices" % home)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    done = ("first run: prices typed" if arguments.first_only else
            "second run: the prices typed before were on screen" if arguments.second_only else
            "two runs: the prices typed in the first were on screen in the second")
    print("%s; kept in %s" % (done, ", ".join(kept)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
