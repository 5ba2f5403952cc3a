#!/usr/bin/env python3
"""The ways a session ends, run many times in a real X window: the close box,
and bursts of SIGTERM, SIGINT and SIGHUP. Every run must end the program
with exit code 0 having saved that run's prices, however the requests and
the program's own steps interleave.

Usage: endings_under_load_test.py PROGRAM [--runs N] [--load]

Each case runs N times (default 3). A burst sends the signal again every
fraction of a millisecond until the program has ended, so that its tail
meets every step of the ending. With --load, two busy loops keep both cores
busy for the whole test, as a build beside the desktop would. Each run
starts from a values file of 20 bytes, a value and a half of its own; only a
save makes it the 80 bytes of a whole record.
"""

import argparse
import os
import signal
import struct
import subprocess
import sys
import time

from xwindow import Failure, Program, ProgramFolder, Screen, catches, check, die_with_parent, exit_code, poll

# Under load a start or an end takes seconds; a close request that still
# has not ended the program after this is lost.
END_TIMEOUT = 30.0


def close_box(screen, program, window):
    screen.close(window)


def burst_of(signal_number):
    def send(screen, program, window):
        while program.process.poll() is None:
            try:
                program.process.send_signal(signal_number)
            except ProcessLookupError:
                break
            time.sleep(0.0001)
    return send


CASES = [
    ("close box", close_box),
    ("SIGTERM burst", burst_of(signal.SIGTERM)),
    ("SIGINT burst", burst_of(signal.SIGINT)),
    ("SIGHUP burst", burst_of(signal.SIGHUP)),
]


def one_run(screen, folder, number, ending):
    """Starts a copy from this run's values, ends it, and says what went wrong, or None."""
    stored = struct.pack("<3d", number, -number, 0.5)[:20]
    with open(folder.values_path, "wb") as values:
        values.write(stored)
    # No session bus: nothing here asks the window for its controls.
    program = Program(folder.path, folder.folder, output=subprocess.DEVNULL, accessible=False,
                      environment={"HOME": folder.root, "XDG_DATA_HOME": os.path.join(folder.root, "data")})
    try:
        window = screen.main_window(program.pid, interval=0.01)
        poll("the program to catch requests to end", lambda: catches(program.pid, signal.SIGTERM))
        ending(screen, program, window)
        try:
            code = program.process.wait(timeout=END_TIMEOUT)
        except subprocess.TimeoutExpired:
            shown = screen.find_window(program.pid) is not None
            return "the program had not ended after %g s (its window %s)" % (
                END_TIMEOUT, "still shown" if shown else "gone")
    finally:
        program.kill()
    with open(folder.values_path, "rb") as values:
        saved = values.read()
    if code != 0:
        ended = "signal %d" % -code if code < 0 else "exit code %d" % code
        return "ended with %s, %s" % (ended, "having saved" if saved != stored else "without saving")
    if saved != stored + bytes(60):
        return "ended with 0 but left %d bytes" % len(saved)
    return None


def run(executable, runs, load):
    loops = []
    if load:
        loops = [subprocess.Popen(["sh", "-c", "while :; do :; done"], preexec_fn=die_with_parent)
                 for _ in range(2)]
    screen = Screen()
    failures = []
    try:
        with ProgramFolder(executable, "vantrel-endings-") as folder:
            for name, ending in CASES:
                started = time.monotonic()
                lost = []
                for number in range(1, runs + 1):
                    fault = one_run(screen, folder, number, ending)
                    if fault:
                        lost.append("run %d: %s" % (number, fault))
                print("%s: %d of %d runs lost, %.1f s" % (name, len(lost), runs, time.monotonic() - started))
                failures += ["%s, %s" % (name, line) for line in lost]
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()
    check(not failures, "\n".join(failures))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--load", action="store_true")
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.program), arguments.runs, arguments.load)


if __name__ == "__main__":
    sys.exit(main())
