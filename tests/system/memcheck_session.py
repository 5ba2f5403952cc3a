"""One scripted session of the built program in a real X window under
valgrind's memcheck; fails on any memory error or definite leak that the
suppressions beside this file do not name.

Run under Xvfb on a session bus of its own, with Debian's python3-xlib,
xdotool, python3-gi, gir1.2-atspi-2.0 and valgrind:

    xvfb-run -a dbus-run-session -- memcheck_session.py VANTREL ARTEFACT_DIR

A first copy, run without valgrind, tells over AT-SPI where its controls
stand; the copy under valgrind runs without accessibility, as before. It is
copied alone into a folder of its own, with a values file. Ten prices are
typed, Calculate is clicked, Help is opened and closed with a real click on
its Ok button, and the main window gets a close request. The whole valgrind
log stays in ARTEFACT_DIR/memcheck.log. Exits 77 (skipped) where valgrind is
not installed.
"""

import argparse
import os
import re
import shutil
import sys
import time

import xwindow
from machine import skip
from xwindow import PRICES_NEWEST_FIRST, TYPED, Failure, Layout, MainWindow, ProgramFolder, Screen, check, exit_code

VALGRIND_ERRORS = 99
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vantrel.supp")


def valgrind_command(log_path):
    return ["valgrind", "--tool=memcheck", "--error-exitcode=%d" % VALGRIND_ERRORS,
            "--leak-check=full", "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
            "--num-callers=40", "--child-silent-after-fork=yes",
            "--suppressions=" + SUPPRESSIONS, "--gen-suppressions=all",
            "--log-file=" + log_path]


def unsuppressed_reports(log):
    """The error blocks of a valgrind log: each report with its stack."""
    reports, block = [], []
    for line in log.splitlines():
        text = re.sub(r"^==\d+== ?", "", line)
        if re.match(r"^(Invalid|Conditional|Use of uninitialised|Syscall param|Mismatched|"
                    r"Source and destination|Argument|.* are definitely lost)", text):
            if block:
                reports.append("\n".join(block))
            block = [text]
        elif block and (text.startswith("   ") or text.startswith("{") or text.startswith("}")):
            block.append(text)
        elif block and not text:
            continue
        elif block:
            reports.append("\n".join(block))
            block = []
    if block:
        reports.append("\n".join(block))
    return reports


def session(main):
    main.painted_cells()
    main.move_to("Price chart")
    main.enter_prices(TYPED)
    main.calculate()
    # Help opens modally; its Ok button closes it.
    main.open_help().press_ok()
    return main.close()


def run(executable, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    log_path = os.path.join(artefacts, "memcheck.log")
    screen = Screen()
    layout = Layout.of(screen, executable)
    with ProgramFolder(executable, "vantrel-memcheck-") as folder:
        folder.write_values(PRICES_NEWEST_FIRST)
        started = time.monotonic()
        with open(os.path.join(artefacts, "memcheck-output.txt"), "wb") as output:
            program = folder.start(prefix=valgrind_command(log_path), output=output, accessible=False)
            code = session(MainWindow(screen, program, layout))
        with open(log_path, errors="replace") as log_file:
            log = log_file.read()
        summary = re.search(r"ERROR SUMMARY: (\d+) errors", log)
        check(summary is not None, "valgrind wrote no error summary to %s" % log_path)
        if code == VALGRIND_ERRORS or int(summary.group(1)) > 0:
            reports = unsuppressed_reports(log)
            raise Failure("memcheck found %s errors (whole log: %s):\n\n%s"
                          % (summary.group(1), log_path, "\n\n".join(reports)))
        check(code == 0, "the program ended with %s" % code)
        print("memcheck: no errors in a session of %.1f s" % (time.monotonic() - started))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    arguments = parser.parse_args()
    if shutil.which("valgrind") is None:
        return skip("valgrind is not installed")
    # Everything runs some twenty to fifty times slower under memcheck.
    xwindow.TIMEOUT = 120.0
    return exit_code(run, os.path.abspath(arguments.executable), arguments.artefacts)


if __name__ == "__main__":
    sys.exit(main())
