#!/usr/bin/env python3
"""A save that the program reports as done survives a power cut right after
the run: for each way a save can go, the program runs on an ext4 file system
in an image, ends with status 0 and no word of a loss, and the image is then
copied at once, as a disk would stand if the power went then. The copy's
journal is replayed (e2fsck) and its values file read (debugfs): it must
hold the run's prices.

Usage: crash_consistency_test.py PROGRAM [ROW...]

The file system is mounted with a commit interval far longer than a row
takes, so that nothing the program leaves unsynced reaches the copy by
chance: only what the program itself syncs is there. Needs root (a loop
mount, a throwaway user); elsewhere it is skipped with exit status 77.
"""

import dataclasses
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from machine import skip
from xwindow import Failure, catches, check, poll, values_file_bytes

TIMEOUT = 30.0
OLD = b"twenty bytes of file"          # a short file: its save makes all 80
SAVED_OLD = OLD + bytes(60)
ZEROS = bytes(80)
# Far longer than a row: only what is synced reaches the copy.
COMMIT_SECONDS = 600


@dataclasses.dataclass
class Row:
    name: str
    setup: object         # the scene -> None: puts the row's files in place
    values_file: str      # where the saved file must be, inside the image
    expected: bytes       # what it must hold
    more: object = None   # the copy (a Copy) -> problems beyond the values file


class Copy:
    """The image as it stood when the run ended, its journal replayed."""

    def __init__(self, image):
        self.image = image

    def read(self, path):
        run = subprocess.run(["debugfs", "-R", "cat " + path, self.image], capture_output=True)
        return run.stdout if b"File not found" not in run.stderr else None

    def exists(self, path):
        run = subprocess.run(["debugfs", "-R", "stat " + path, self.image], capture_output=True)
        return run.returncode == 0 and b"File not found" not in run.stderr


class Scene:
    """A fresh ext4 image mounted at `mount`, the program in `app`, the
    user's home in `home`; paths inside the image start at its root."""

    def __init__(self, top, program, user):
        self.top, self.user = top, user
        self.image = os.path.join(top, "disk.img")
        self.mount = os.path.join(top, "mnt")
        os.mkdir(self.mount)
        with open(self.image, "wb") as image:
            image.truncate(256 << 20)
        subprocess.run(["mkfs.ext4", "-q", "-F", self.image], check=True)
        subprocess.run(["mount", "-o", "loop,commit=%d" % COMMIT_SECONDS, self.image, self.mount], check=True)
        self.mounted = True
        self.uid, self.gid = user.pw_uid, user.pw_gid
        for folder in ("app", "home"):
            self.folder("/" + folder, 0o755 if folder == "app" else 0o700)
        shutil.copyfile(program, self.path("/app/vantrel"))
        os.chown(self.path("/app/vantrel"), self.uid, self.gid)
        os.chmod(self.path("/app/vantrel"), 0o755)

    def path(self, inside):
        return self.mount + inside

    def folder(self, inside, mode=0o700, owner=None):
        os.mkdir(self.path(inside))
        os.chown(self.path(inside), self.uid if owner is None else owner, self.gid if owner is None else 0)
        os.chmod(self.path(inside), mode)

    def put(self, inside, data, mode=0o644, owner=None):
        with open(self.path(inside), "wb") as f:
            f.write(data)
        os.chown(self.path(inside), self.uid if owner is None else owner, self.gid if owner is None else 0)
        os.chmod(self.path(inside), mode)

    def run(self):
        """Runs the program as the user, ends it as a logout does, and
        copies the image the moment it has ended."""
        # What the row set up is on the disk before the run.
        subprocess.run(["sync", "-f", self.mount], check=True)
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen",
               "HOME": self.path("/home"), "XDG_RUNTIME_DIR": self.runtime()}
        env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})

        def as_user():
            signal.signal(signal.SIGTERM, signal.SIG_DFL)
            os.setgroups([])
            os.setgid(self.gid)
            os.setuid(self.uid)

        process = subprocess.Popen([self.path("/app/vantrel")], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, preexec_fn=as_user)
        try:
            poll("the program to be ready",
                 lambda: catches(process.pid, signal.SIGTERM) or process.poll() is not None, TIMEOUT)
            check(process.poll() is None, "the program ended before it was asked to")
            process.send_signal(signal.SIGTERM)
            code = process.wait(timeout=TIMEOUT)
            copy = os.path.join(self.top, "copy.img")
            subprocess.run(["cp", "--sparse=always", self.image, copy], check=True)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        output = process.stdout.read().decode(errors="replace")
        check(code == 0, "the program ended with status %d:\n%s" % (code, output))
        check("Your prices" not in output, "the program told of a loss:\n" + output)
        # Mounting the copy, or e2fsck, replays its journal as a reboot would.
        fsck = subprocess.run(["e2fsck", "-f", "-y", copy], capture_output=True, text=True)
        check(fsck.returncode in (0, 1), "e2fsck could not repair the copy:\n" + fsck.stdout + fsck.stderr)
        return Copy(copy)

    def runtime(self):
        runtime = os.path.join(self.top, "runtime")
        if not os.path.exists(runtime):
            os.mkdir(runtime, 0o700)
            os.chown(runtime, self.uid, self.gid)
        return runtime

    def unmount(self):
        if self.mounted:
            subprocess.run(["umount", self.mount], check=False)
            self.mounted = False


def rows():
    data = "/home/.local/share/Vantrel"

    def replace(s):
        s.put("/app/vantrel.dat", OLD)

    def first_file(s):
        pass

    def first_folder(s):
        os.chmod(s.path("/app"), 0o555)

    def in_place(s):
        # A folder the user may not add to, a file the user may write.
        s.put("/app/vantrel.dat", OLD)
        os.chown(s.path("/app"), 0, 0)
        os.chmod(s.path("/app"), 0o755)

    def moved_aside(s):
        # A run as the super-user with the user's environment made the data
        # folder and left its prices there.
        os.chmod(s.path("/app"), 0o555)
        for folder in ("/home/.local", "/home/.local/share"):
            s.folder(folder)
        s.folder(data, 0o755, owner=0)
        s.put(data + "/vantrel.dat", OLD, owner=0)

    def aside_kept(copy):
        return [] if copy.read(data + ".made-by-root/vantrel.dat") == OLD else [
            "the moved-aside folder lost its file"]

    return [
        Row("replace", replace, "/app/vantrel.dat", SAVED_OLD),
        Row("first_file", first_file, "/app/vantrel.dat", ZEROS),
        Row("first_folder", first_folder, data + "/vantrel.dat", ZEROS),
        Row("in_place", in_place, "/app/vantrel.dat", SAVED_OLD),
        Row("moved_aside", moved_aside, data + "/vantrel.dat", SAVED_OLD, aside_kept),
    ]


def run_row(row, top, program, user):
    scene = Scene(top, program, user)
    try:
        row.setup(scene)
        copy = scene.run()
    finally:
        scene.unmount()
    found = copy.read(row.values_file)
    problems = []
    if found != row.expected:
        problems.append("%s after the power cut: expected %r, found %r" % (
            row.values_file, row.expected, found if found is None else found[:100]))
    if row.more:
        problems += row.more(copy)
    if problems:
        raise Failure("\n  ".join(problems))


def can_mount():
    if os.geteuid() != 0:
        return "needs root: a loop mount and a user of its own"
    for tool in ("mkfs.ext4", "e2fsck", "debugfs", "losetup", "useradd"):
        if not shutil.which(tool):
            return "%s is missing (e2fsprogs, util-linux)" % tool
    if subprocess.run(["losetup", "-f"], capture_output=True).returncode != 0:
        return "no loop device here"
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    chosen = set(sys.argv[2:])
    reason = can_mount()
    if reason:
        return skip(reason)
    name = "vantrel-c%d" % os.getpid()
    subprocess.run(["useradd", "--no-create-home", "--shell", "/bin/sh", "--user-group", name], check=True)
    base = tempfile.mkdtemp(prefix="vantrel-crash-")
    os.chmod(base, 0o755)
    failures = 0
    try:
        user = pwd.getpwnam(name)
        for row in rows():
            if chosen and row.name not in chosen:
                continue
            top = os.path.join(base, row.name)
            os.mkdir(top, 0o755)
            started = time.monotonic()
            try:
                run_row(row, top, program, user)
                print("ok      %s (%.1f s)" % (row.name, time.monotonic() - started))
            except Failure as failure:
                failures += 1
                print("FAILED  %s:\n  %s" % (row.name, failure))
            finally:
                shutil.rmtree(top, ignore_errors=True)
            sys.stdout.flush()
    finally:
        shutil.rmtree(base, ignore_errors=True)
        subprocess.run(["userdel", name], capture_output=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
