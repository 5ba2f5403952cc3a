"""The close box on a full disk: the save fails, and the box that tells it
offers "Try again" and "Close without saving"; on a read-only file system,
where trying again cannot help, it offers "Close without saving" and a way
back to the window alone.

Run as the super-user under Xvfb on a session bus of its own, with Debian's
python3-gi, gir1.2-atspi-2.0 and python3-xlib:

    xvfb-run -a dbus-run-session -- close_box_full_disk_test.py VANTREL ARTEFACT_DIR

The program is copied into a small file system of its own (a tmpfs, in a
mount namespace of this script's own), which holds its values file beside
it, nine prices long: a whole record would be overwritten in place. A price is added, the file system is filled, and the window is closed
the way a close box closes it. The box must appear, over a window still
on screen, naming the file and saying to make room (a screenshot of it is
kept in ARTEFACT_DIR). Then:

- "Try again" once the disk has room again saves the new prices and ends
  the program;
- "Close without saving" ends the program and leaves the old file as it
  was, byte for byte.

The same file system made read-only after the price is added: the box says
so and advises a folder of the user's own, without "Try again"; "Cancel"
takes the user back to the window, and "Close without saving" then ends the
program, whose log line gives the system's reason and error number.

Without the super-user's rights or a mount namespace it is skipped (77).
"""

import argparse
import contextlib
import os
import shutil
import subprocess
import sys

from machine import skip
from xwindow import (PRICES_NEWEST_FIRST, MainWindow, ProgramFolder, Screen, atspi, check, children, exit_code,
                     poll, screenshot, showing, top_level, type_prices, values_file_bytes, xdotool)

NAMESPACE_MARK = "VANTREL_CLOSE_BOX_NAMESPACE"


def descendant(accessible, role, name):
    """The first control below `accessible` with that role and name, or None."""
    for child in children(accessible):
        if child is None:
            continue
        if child.get_role_name() == role and child.get_name() == name:
            return child
        found = descendant(child, role, name)
        if found is not None:
            return found
    return None


def fill(folder):
    """Fills the file system that holds `folder`; returns the filler's path."""
    filler = os.path.join(folder, "filler")
    with open(filler, "wb", buffering=0) as out:
        try:
            while out.write(b"\0" * 4096):
                pass
        except OSError:
            pass
    return filler


@contextlib.contextmanager
def program_on_a_small_disk(screen, executable, stored):
    """The program and its values file, holding `stored`, on a file system of
    their own, a little larger than the program; yields the folder and the
    main window, once a price has been added."""
    with ProgramFolder(executable, "vantrel-close-box-") as folder:
        program = os.path.join(folder.root, "vantrel.copy")
        shutil.move(folder.path, program)
        size = os.path.getsize(program) + 256 * 1024
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs", folder.folder], check=True)
        try:
            shutil.copy2(program, folder.path)
            with open(folder.values_path, "wb") as values:
                values.write(stored)
            main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
            main.painted_cells()
            xdotool("windowfocus", "--sync", main.window.id)
            type_prices(["1.5"])
            poll("the price in the newest cell", lambda: [c.get_name() for c in main.find("cells")][-1] == "1.5")
            yield folder, main
        finally:
            subprocess.run(["umount", "--lazy", folder.folder], check=False)
            shutil.move(program, folder.path)


def run_choice(screen, executable, artefacts, choice):
    # Nine prices, short of a whole record: a file of all 80 bytes would take
    # the new ones in place, which needs no room, and nothing fails.
    old = values_file_bytes(PRICES_NEWEST_FIRST)[:72]
    with program_on_a_small_disk(screen, executable, old) as (folder, main):
        filler = fill(folder.folder)

        screen.close(main.window)
        box = poll("the box of the failed save", lambda: top_level(main.program.pid, "Vantrel"))
        said = [child.get_name() for child in children(box) if child is not None]
        check(showing(main.accessible), "the main window went before the box was answered")
        button = poll("the %r button" % choice, lambda: descendant(box, "push button", choice))
        check(descendant(box, "push button", "Try again") and descendant(box, "push button", "Close without saving"),
              "the box does not offer both Try again and Close without saving: %s" % said)
        check(any("could not be written: the disk or your quota is full. Make room on the disk, then try again"
                  in line for line in said), "the box says %s" % said)
        screenshot(os.path.join(artefacts, "close-box-full-disk.png"))
        if choice == "Try again":
            os.remove(filler)
        button.do_action(0)
        code = main.program.wait()
        check(code == 0, "after %r the program ended with %s:\n%s" % (choice, code, main.program.output()))
        saved = folder.read_values()
        if choice == "Try again":
            check(saved == values_file_bytes([1.5] + PRICES_NEWEST_FIRST[:-1]), "Try again did not save the prices")
        else:
            check(saved == old, "Close without saving changed the old file")
        check(sorted(name for name in os.listdir(folder.folder) if name != "filler") == ["vantrel", "vantrel.dat"],
              "the program's folder holds %s" % os.listdir(folder.folder))


def run_read_only(screen, executable, artefacts):
    old = values_file_bytes(PRICES_NEWEST_FIRST)
    with program_on_a_small_disk(screen, executable, old) as (folder, main):
        # As a stick whose write-protect switch is slid, or a share remounted.
        subprocess.run(["mount", "-o", "remount,ro", folder.folder], check=True)

        screen.close(main.window)
        box = poll("the box of the failed save", lambda: top_level(main.program.pid, "Vantrel"))
        said = [child.get_name() for child in children(box) if child is not None]
        check(any("could not be written: the place is read-only. Start Vantrel from a folder of your own, or copy "
                  "it to one" in line for line in said), "the box says %s" % said)
        back = poll("the way back to the window", lambda: descendant(box, "push button", "Cancel"))
        check(descendant(box, "push button", "Close without saving") is not None,
              "the box does not offer Close without saving: %s" % said)
        check(descendant(box, "push button", "Try again") is None, "the box offers Try again on a read-only place")
        screenshot(os.path.join(artefacts, "close-box-read-only.png"))
        back.do_action(0)
        poll("the box to go", lambda: top_level(main.program.pid, "Vantrel") is None)
        check(showing(main.accessible) and main.program.process.poll() is None, "Cancel did not go back to the window")

        screen.close(main.window)
        box = poll("the box of the second failed save", lambda: top_level(main.program.pid, "Vantrel"))
        poll("the Close without saving button", lambda: descendant(box, "push button", "Close without saving"))
        descendant(box, "push button", "Close without saving").do_action(0)
        code = main.program.wait()
        output = main.program.output()
        check(code == 0, "after Close without saving the program ended with %s:\n%s" % (code, output))
        check("(Read-only file system, errno 30)" in output, "the log does not give the system's reason:\n" + output)
        check(folder.read_values() == old, "the read-only file changed")


def run(executable, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    atspi()
    screen = Screen()
    for choice in ("Try again", "Close without saving"):
        run_choice(screen, executable, artefacts, choice)
    run_read_only(screen, executable, artefacts)
    print("close box on a full disk: Try again saved, Close without saving left the old file; on a read-only one "
          "the box advised another folder, without Try again")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    arguments = parser.parse_args()
    if os.geteuid() != 0:
        return skip("mounting a small file system needs the super-user")
    if NAMESPACE_MARK not in os.environ:
        # The mounts live and die with a mount namespace of this run's own.
        if subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                          capture_output=True).returncode != 0:
            return skip("no mount namespace of its own (a chroot?)")
        os.environ[NAMESPACE_MARK] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable,
                              os.path.abspath(__file__)] + sys.argv[1:])
    return exit_code(run, os.path.abspath(arguments.executable), arguments.artefacts)


if __name__ == "__main__":
    sys.exit(main())
