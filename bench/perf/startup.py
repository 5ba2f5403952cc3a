"""Start-up time and peak memory of the program against an empty Qt window
and against a window that draws the program's texts alone, and beside other
programs of its kind, measured the same way from outside the process, in a
real X window.

Run under Xvfb on a session bus of its own, with the tests' window driver
(tests/support/xwindow.py) and what it needs:

    PYTHONPATH=tests/support xvfb-run -a dbus-run-session -- \\
        startup.py VANTREL EMPTY_WINDOW [--same-text SAME_TEXT_WINDOW] [--runs 10] [--clicks]
               [--instructions [--profiles FOLDER]] [--compare NAME=EXECUTABLE ...]
               [--peer PROGRAM ...]

One copy of the program first tells over AT-SPI where its controls stand;
the measured runs go without accessibility and without a session bus. Each
run starts a fresh copy of the executable in a folder of its own (the
program once without a values file and once with one) and waits until its
window shows a painted colour at a known place: the bottom row of the
program's footer bar (silver), the empty window's white background at the
same place (the root window behind it is black); the same-text window's
white there too; a peer's window any colour but black at its centre. The waiting does not poll the X server: the root
window reports each new top-level window and the DAMAGE extension each
drawing into it, and the colour is read only then, so that the X server
serves the program alone while it starts. Peak resident memory is VmHWM
from /proc/PID/status, read once the window has painted and then idled,
right before the close request. CPU time is what all threads of the process
had run when the paint was seen (/proc/PID/task/*/schedstat; a thread that
has already ended is missed): less noisy than the wall clock, and blind to
waits on the X server. The variants take turns, each lap starting with the
next one, so that a slow moment of the machine hits all of them alike; the
ratios are also given lap by lap, with their quartiles, to show the noise.
With --clicks, each run of the program with a values file also times a real
Calculate click: from the synthetic button press to the prediction's signal
colour on screen. With --instructions, one more run of each under callgrind
counts the instructions up to the first frame and those of the whole run:
start, first frame, WHOLE_RUN_IDLE seconds idle, close (--profiles keeps
the profiles for callgrind_annotate). --compare adds other builds of the
program to the same turns, to weigh a change. --peer adds an installed
program of the same kind (looked up on PATH; one that is not installed is
named and left out), measured in the same turns but never counted under
callgrind. The same-text window (bench/baseline/SameTextWindow.cpp) draws
exactly the texts the program opens with, in its faces, sizes and places,
and nothing else: the floor for a window with those texts, against which
the program's own structure is weighed.
"""

import argparse
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import time

from Xlib import X
from Xlib.ext import damage, xtest

import xwindow
from xwindow import PRICES_NEWEST_FIRST, SIGNAL_COLOURS, Failure, Layout, ProgramFolder, Screen, check, poll

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SILVER = (192, 192, 192)
POLL_INTERVAL = 0.0005
IDLE_BEFORE_CLOSE = 0.5
WHOLE_RUN_IDLE = 3.0
# Should a drawing go unreported, the colour is still read this often.
SAFETY_INTERVAL = 0.005


def cpu_seconds(pid):
    """CPU time that all threads of the process have run so far (schedstat, in ns)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def peak_resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise Failure("no VmHWM for process %d" % pid)


class Variant:
    """One program measured in the turns. painted_colour None: a peer, whose
    window counts as painted once its centre is not black."""

    def __init__(self, name, executable, painted_colour, values_file, arguments=()):
        self.name = name
        self.arguments = arguments
        self.executable = executable
        self.painted_colour = painted_colour
        self.values_file = values_file
        self.startup = []
        self.cpu = []
        self.peak = []
        self.click = []
        self.instructions = None
        self.whole_run = None


class FrameWatch:
    """Waits for drawings into top-level windows without asking the X server
    over and over: the root reports each new window (SubstructureNotify), the
    DAMAGE extension each drawing into a watched one."""

    def __init__(self, screen):
        self.display = screen.display
        check(self.display.has_extension("DAMAGE"), "the X server has no DAMAGE extension")
        self.display.damage_query_version()
        extension = self.display.query_extension("DAMAGE")
        self.damage_opcode = extension.major_opcode
        self.damage_notify = extension.first_event + damage.DamageNotifyCode
        self.display.set_error_handler(self._error)
        screen.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.late = 0

    def _error(self, error, request):
        # A window may be gone, or input-only, by the time it is watched.
        if error.major_opcode != self.damage_opcode:
            print("X error: %s" % error, file=sys.stderr)

    def _drain(self):
        """Handles the events that have come; whether anything may have been drawn."""
        drawn = False
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type == X.CreateNotify:
                event.window.damage_create(damage.DamageReportNonEmpty)
                drawn = True  # it may have drawn before it was watched
            elif event.type == self.damage_notify:
                self.display.damage_subtract(event.damage)
                drawn = True
        self.display.flush()
        return drawn

    def wait(self, what, probe, timeout=None):
        """Calls probe now and after each drawing until it returns something
        true. Events read during the probe's own requests wait in the queue,
        so the queue is looked at before the socket. late counts the finds
        that no drawing was reported for: each may be up to SAFETY_INTERVAL
        behind the frame."""
        deadline = time.monotonic() + (xwindow.TIMEOUT if timeout is None else timeout)
        self._drain()
        drawn = True
        while True:
            result = probe()
            if result:
                # Found by the safety look: a drawing reported before the
                # probe's own reply is in the queue now, and was no miss.
                if not drawn and not self._drain():
                    self.late += 1
                return result
            drawn = self._drain()
            while not drawn:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise Failure("timed out waiting for " + what)
                if not select.select([self.display.fileno()], [], [], min(remaining, SAFETY_INTERVAL))[0]:
                    break
                drawn = self._drain()


def painted_place(layout):
    """Where the painted colour is looked for: a pixel of the footer bar's
    bottom row, left of its link."""
    footer = layout.rect("footer")
    return layout.point(footer.point(footer.width // 10, -1))


def click_calculate(screen, watch, window, layout):
    """A real button press and release on Calculate; seconds until the signal shows."""
    left, top = screen.origin(window)
    indicator = layout.point(layout.indicator)
    calculate = layout.point("Calculate")
    check(screen.pixel(window, *indicator) not in SIGNAL_COLOURS, "a signal shows before Calculate")
    xtest.fake_input(screen.display, X.MotionNotify, x=left + calculate[0], y=top + calculate[1])
    screen.display.sync()
    time.sleep(0.1)
    started = time.perf_counter()
    xtest.fake_input(screen.display, X.ButtonPress, 1)
    xtest.fake_input(screen.display, X.ButtonRelease, 1)
    screen.display.flush()
    watch.wait("the signal after Calculate", lambda: screen.pixel(window, *indicator) in SIGNAL_COLOURS)
    return time.perf_counter() - started


def painted_window(screen, variant, pid, place, interval=POLL_INTERVAL, watch=None):
    """The program's window once it shows its painted colour at that place;
    with a watch, looked at only when something was drawn."""

    def painted():
        window = screen.find_window(pid)
        if window is None:
            return None
        try:
            if variant.painted_colour is None:
                geometry = window.get_geometry()
                return window if screen.pixel(window, geometry.width // 2, geometry.height // 2) != BLACK else None
            return window if screen.pixel(window, *place) == variant.painted_colour else None
        except Exception:
            return None

    if watch:
        return watch.wait("the painted window of " + variant.name, painted)
    return poll("the painted window of " + variant.name, painted, interval=interval)


def count_instructions(screen, variant, layout, keep=None):
    """Instructions from the start to the first painted frame, and of the
    whole run, under callgrind; with keep, the profiles are copied there for
    callgrind_annotate."""
    timeout = xwindow.TIMEOUT
    xwindow.TIMEOUT = 120.0
    try:
        with ProgramFolder(variant.executable, "vantrel-perf-") as folder:
            out = os.path.join(folder.root, "callgrind.out")
            program = folder.start(output=subprocess.DEVNULL, arguments=variant.arguments, accessible=False,
                                   prefix=["valgrind", "--tool=callgrind", "--child-silent-after-fork=yes",
                                           "--callgrind-out-file=" + out])
            window = painted_window(screen, variant, program.pid, painted_place(layout), interval=0.01)
            subprocess.run(["callgrind_control", "--dump=first-frame", str(program.pid)], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
            dump = out + ".1"
            poll("callgrind's dump", lambda: os.path.exists(dump) and "totals:" in open(dump).read())
            time.sleep(WHOLE_RUN_IDLE)
            screen.close(window)
            check(program.wait() == 0, variant.name + " did not end cleanly under callgrind")
            # The rest of the run, counted from the first frame on, is in the dump written at the end.
            if keep:
                os.makedirs(keep, exist_ok=True)
                name = re.sub(r"\W+", "-", variant.name)
                shutil.copy(dump, os.path.join(keep, name + ".callgrind"))
                shutil.copy(out, os.path.join(keep, name + "-after-first-frame.callgrind"))
            variant.instructions = callgrind_total(dump)
            variant.whole_run = variant.instructions + callgrind_total(out)
    finally:
        xwindow.TIMEOUT = timeout


def callgrind_total(profile):
    with open(profile) as counts:
        return int(re.search(r"^totals: (\d+)", counts.read(), re.M).group(1))


def measure(screen, watch, variant, clicks, layout):
    with ProgramFolder(variant.executable, "vantrel-perf-") as folder:
        if variant.values_file:
            folder.write_values(PRICES_NEWEST_FIRST)
        started = time.perf_counter()
        program = folder.start(output=subprocess.DEVNULL, arguments=variant.arguments, accessible=False)
        window = painted_window(screen, variant, program.pid, painted_place(layout), watch=watch)
        variant.startup.append(time.perf_counter() - started)
        variant.cpu.append(cpu_seconds(program.pid))
        time.sleep(IDLE_BEFORE_CLOSE)
        if clicks and variant.values_file:
            variant.click.append(click_calculate(screen, watch, window, layout))
            time.sleep(IDLE_BEFORE_CLOSE)
        variant.peak.append(peak_resident_kib(program.pid))
        screen.close(window)
        check(program.wait() == 0, variant.name + " did not end cleanly")


def spread(values):
    low, middle, high = statistics.quantiles(values, n=4)
    return "%.2f (%.2f-%.2f)" % (middle, low, high)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vantrel")
    parser.add_argument("empty_window")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--clicks", action="store_true")
    parser.add_argument("--instructions", action="store_true")
    parser.add_argument("--compare", metavar="NAME=EXECUTABLE", action="append", default=[],
                        help="another build of the program, measured in the same turns (no values file)")
    parser.add_argument("--same-text", metavar="SAME_TEXT_WINDOW",
                        help="the window that draws the program's texts alone")
    parser.add_argument("--peer", metavar="PROGRAM", action="append", default=[],
                        help="an installed program of the same kind, measured where installed")
    parser.add_argument("--profiles", metavar="FOLDER",
                        help="with --instructions, keep each callgrind profile in FOLDER")
    arguments = parser.parse_args()
    variants = [
        Variant("empty window", os.path.abspath(arguments.empty_window), WHITE, False),
        Variant("empty window with text", os.path.abspath(arguments.empty_window), WHITE, False, ["--text"]),
        Variant("vantrel, no values file", os.path.abspath(arguments.vantrel), SILVER, False),
        Variant("vantrel, values file", os.path.abspath(arguments.vantrel), SILVER, True),
    ]
    if arguments.same_text:
        variants.insert(2, Variant("same-text window", os.path.abspath(arguments.same_text), WHITE, False))
    for other in arguments.compare:
        name, _, executable = other.partition("=")
        check(os.path.isfile(executable), "no executable " + executable)
        variants.append(Variant(name, os.path.abspath(executable), SILVER, False))
    for peer in arguments.peer:
        executable = shutil.which(peer)
        if executable:
            variants.append(Variant(peer, executable, None, False))
        else:
            print("%s is not installed: not measured" % peer)
    screen = Screen()
    try:
        layout = Layout.of(screen, os.path.abspath(arguments.vantrel))
        watch = FrameWatch(screen)
        # One round to warm the disk cache and the font caches, not counted.
        for variant in variants:
            measure(screen, watch, variant, False, layout)
            variant.startup.clear()
            variant.cpu.clear()
            variant.peak.clear()
        for lap in range(arguments.runs):
            for turn in range(len(variants)):
                measure(screen, watch, variants[(lap + turn) % len(variants)], arguments.clicks, layout)
        if arguments.instructions:
            for variant in variants:
                if variant.painted_colour is not None:
                    count_instructions(screen, variant, layout, arguments.profiles)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1

    baseline = variants[0]
    floor = next((variant for variant in variants if variant.name == "same-text window"), None)
    base_time = statistics.median(baseline.startup)
    base_cpu = statistics.median(baseline.cpu)
    base_peak = statistics.median(baseline.peak)
    print("%d runs each, medians (min-max)%s" % (
        arguments.runs, "; %d waits ended by the safety interval, not by a drawing" % watch.late if watch.late else ""))
    print("%-26s %23s %6s %10s %6s %23s %6s" % ("", "start-up to paint", "ratio", "CPU time", "ratio",
                                               "peak resident (VmHWM)", "ratio"))
    for variant in variants:
        time_ms = [t * 1000 for t in variant.startup]
        peak_mib = [k / 1024 for k in variant.peak]
        print("%-26s %8.1f ms (%.1f-%.1f) %6.2f %7.1f ms %6.2f %9.1f MiB (%.1f-%.1f) %6.2f" % (
            variant.name, statistics.median(time_ms), min(time_ms), max(time_ms),
            statistics.median(variant.startup) / base_time,
            statistics.median(variant.cpu) * 1000, statistics.median(variant.cpu) / base_cpu,
            statistics.median(peak_mib), min(peak_mib), max(peak_mib),
            statistics.median(variant.peak) / base_peak))
    if arguments.runs >= 4:
        # Each lap measured every variant within a few seconds: the ratios
        # lap by lap show how far the machine's load moved the figures.
        print("ratio to the empty window lap by lap, median (quartiles)")
        print("%-26s %23s %23s" % ("", "start-up to paint", "CPU time"))
        for variant in variants[1:]:
            walls = [v / b for v, b in zip(variant.startup, baseline.startup)]
            cpus = [v / b for v, b in zip(variant.cpu, baseline.cpu)]
            print("%-26s %23s %23s" % (variant.name, spread(walls), spread(cpus)))
        if floor:
            print("ratio to the same-text window lap by lap, median (quartiles); peak resident, median")
            print("%-26s %23s %23s %23s" % ("", "start-up to paint", "CPU time", "peak resident"))
            for variant in variants:
                if variant is floor or variant is baseline or variant.name.startswith("empty"):
                    continue
                walls = [v / b for v, b in zip(variant.startup, floor.startup)]
                cpus = [v / b for v, b in zip(variant.cpu, floor.cpu)]
                print("%-26s %23s %23s %23.3f" % (variant.name, spread(walls), spread(cpus),
                                                  statistics.median(variant.peak) / statistics.median(floor.peak)))
    if arguments.instructions:
        print("instructions (callgrind)    to the first frame  ratio   whole run (%g s idle)  ratio"
              % WHOLE_RUN_IDLE)
        for variant in variants:
            if variant.instructions is None:
                continue
            print("%-26s %19s %6.2f %22s %6.2f" % (
                variant.name, format(variant.instructions, ","), variant.instructions / baseline.instructions,
                format(variant.whole_run, ","), variant.whole_run / baseline.whole_run))
        if floor:
            print("instructions against the same-text window   to the first frame   whole run")
            for variant in variants:
                if variant.instructions is None or variant is floor or variant.name.startswith("empty"):
                    continue
                print("%-42s %19.3f %11.3f" % (variant.name, variant.instructions / floor.instructions,
                                                variant.whole_run / floor.whole_run))
    for variant in variants:
        if variant.click:
            click_ms = [t * 1000 for t in variant.click]
            print("%s: Calculate click to signal on screen %.1f ms (%.1f-%.1f)" % (
                variant.name, statistics.median(click_ms), min(click_ms), max(click_ms)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
