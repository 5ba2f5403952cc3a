"""Where the resident memory of a shown window goes: the program against the
empty window with one line of text (so that the font configuration, which
every window with text pays, is on both sides), mapping by mapping
(/proc/PID/smaps), once each has painted and idled. Run under Xvfb on a
session bus of its own, as startup.py:

    PYTHONPATH=tests/support xvfb-run -a dbus-run-session -- memory.py VANTREL EMPTY_WINDOW [--top 25]

Prints, for each mapping (a library, the heap, anonymous memory, the
executable), the resident KiB of each program and the difference, largest
difference first. Private dirty pages are what the process itself wrote;
the rest is file pages it only read (a freshly copied executable's own
pages count as dirty until the system writes them back).
"""

import argparse
import collections
import os
import re
import subprocess
import sys
import time

from startup import SILVER, WHITE, Variant, painted_place, painted_window
from xwindow import Layout, ProgramFolder, Screen, check

HEADER = re.compile(r"^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$")


def resident_by_mapping(pid, executable):
    """{mapping name: [resident KiB, private dirty KiB]} of a running process."""
    sizes = collections.defaultdict(lambda: [0, 0])
    name = None
    with open("/proc/%d/smaps" % pid) as smaps:
        for line in smaps:
            header = HEADER.match(line)
            if header:
                path = header.group(2).strip()
                if path == executable:
                    name = "(the executable)"
                elif path.startswith("/"):
                    name = os.path.basename(path)
                else:
                    name = path or "(anonymous)"
            elif line.startswith("Rss:"):
                sizes[name][0] += int(line.split()[1])
            elif line.startswith("Private_Dirty:"):
                sizes[name][1] += int(line.split()[1])
    return sizes


def snapshot(screen, variant, layout):
    with ProgramFolder(variant.executable, "vantrel-memory-") as folder:
        program = folder.start(output=subprocess.DEVNULL, arguments=variant.arguments, accessible=False)
        window = painted_window(screen, variant, program.pid, painted_place(layout))
        time.sleep(0.5)
        sizes = resident_by_mapping(program.pid, folder.path)
        screen.close(window)
        check(program.wait() == 0, variant.name + " did not end cleanly")
        return sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vantrel")
    parser.add_argument("empty_window")
    parser.add_argument("--top", type=int, default=25)
    arguments = parser.parse_args()
    screen = Screen()
    layout = Layout.of(screen, os.path.abspath(arguments.vantrel))
    empty = snapshot(screen, Variant("empty window with text", os.path.abspath(arguments.empty_window), WHITE,
                                     False, ["--text"]), layout)
    program = snapshot(screen, Variant("vantrel", os.path.abspath(arguments.vantrel), SILVER, False), layout)
    names = sorted(set(empty) | set(program),
                   key=lambda n: -abs(program.get(n, [0, 0])[0] - empty.get(n, [0, 0])[0]))
    print("%-36s %20s %20s %8s" % ("resident KiB (private dirty)", "empty window + text", "vantrel", "more"))
    for name in names[:arguments.top]:
        e = empty.get(name, [0, 0])
        p = program.get(name, [0, 0])
        print("%-36s %11d (%6d) %11d (%6d) %8d" % (name[:36], e[0], e[1], p[0], p[1], p[0] - e[0]))
    total_e = sum(v[0] for v in empty.values())
    total_p = sum(v[0] for v in program.values())
    print("%-36s %20d %20d %8d" % ("total", total_e, total_p, total_p - total_e))
    return 0


if __name__ == "__main__":
    sys.exit(main())
