"""One scripted session of the built program in a real X window under
valgrind's memcheck; fails on any memory error or definite leak that the
suppressions beside this file do not name.

Run under Xvfb (xvfb-run) with Debian's python3-xlib, xdotool and valgrind:

    memcheck_session.py VANTREL ARTEFACT_DIR

The program is copied alone into a folder of its own, with a values file.
Ten prices are typed, Calculate is clicked, Help is opened and closed with a
real click on its Ok button, and the main window gets a close request. The
whole valgrind log stays in ARTEFACT_DIR/memcheck.log. Exits 77 (skipped)
where valgrind is not installed.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile
import time

import xwindow
from xwindow import (PRICES_NEWEST_FIRST, Failure, Program, Screen, check, painted_cells, poll,
                     values_file_bytes, xdotool, type_prices)

SKIPPED = 77
VALGRIND_ERRORS = 99
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vantrel.supp")

# The indicator stands here once Calculate has run; the Help window's Ok button.
INDICATOR = (570, 55)
SIGNAL_COLOURS = {(0, 255, 0), (255, 255, 0), (0, 0, 255)}
OK_BUTTON_CENTRE = (148 + 38, 303 + 12)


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


def session(screen, window, pid):
    left, top = screen.origin(window)
    painted_cells(screen, window, lambda v: v)

    xdotool("mousemove", "--sync", left + 300, top + 250)
    type_prices(window)
    xdotool("mousemove", "--sync", left + 8 + 38, top + 479 + 12)
    xdotool("click", 1)
    poll("the signal after Calculate", lambda: screen.pixel(window, *INDICATOR) in SIGNAL_COLOURS)

    # Help opens modally; its Ok button closes it.
    xdotool("mousemove", "--sync", left + 632 + 38, top + 479 + 12)
    xdotool("click", 1)
    help_window = screen.main_window(pid, "Vantrel Help")
    help_left, help_top = screen.origin(help_window)
    painted = lambda: screen.pixel(help_window, OK_BUTTON_CENTRE[0], 303 + 24) != (0, 0, 0)
    poll("the Help window's Ok button", painted)
    xdotool("mousemove", "--sync", help_left + OK_BUTTON_CENTRE[0], help_top + OK_BUTTON_CENTRE[1])
    xdotool("click", 1)
    poll("the Help window to close",
         lambda: screen.find_window(pid, "Vantrel Help") is None)

    screen.close(window)


def run(executable, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    log_path = os.path.join(artefacts, "memcheck.log")
    work = tempfile.mkdtemp(prefix="vantrel-memcheck-")
    program = None
    try:
        program_path = os.path.join(work, "vantrel")
        shutil.copy2(executable, program_path)
        with open(os.path.join(work, "vantrel.dat"), "wb") as values:
            values.write(values_file_bytes(PRICES_NEWEST_FIRST))
        screen = Screen()
        started = time.monotonic()
        with open(os.path.join(artefacts, "memcheck-output.txt"), "wb") as output:
            program = Program(program_path, work, prefix=valgrind_command(log_path), output=output)
            window = screen.main_window(program.pid, "Vantrel 1.0")
            session(screen, window, program.pid)
            code = program.wait()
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
    finally:
        if program:
            program.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    arguments = parser.parse_args()
    if shutil.which("valgrind") is None:
        print("valgrind is not installed: skipped")
        return SKIPPED
    # Everything runs some twenty to fifty times slower under memcheck.
    xwindow.TIMEOUT = 120.0
    try:
        run(os.path.abspath(arguments.executable), arguments.artefacts)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
