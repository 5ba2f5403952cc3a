#!/usr/bin/env python3
"""The built program in the sessions a hostile tester brings to a shared
machine: homes it must not write in, links planted by another user, homes
and environments it has to understand, umasks, groups and access lists that
let others in, saves cut short, a full disk, the display going away,
descriptors closed by a launcher or a standard error nobody reads, a copy
built for installing, and a paste of megabytes under a memory limit.

Usage: hostile_sessions_test.py PROGRAM PER_USER_PROGRAM ARTEFACTS [--sanitized] [ROW...]

Each row of the table runs the real program once (as a throwaway user of its
own where it needs one, made with useradd and removed afterwards; rows that
need one are skipped when not run as root), ends it as its row says, and then
compares every file under the row's folders with what was there before: the
row names each path that may change and the exact bytes, owner and mode it
must then have; every other file, a victim's above all, must be as it was.
The exit status is checked too. PER_USER_PROGRAM is the program built with
VANTREL_PER_USER_VALUES on. --sanitized skips the rows under memory limits,
which a sanitizer's runtime cannot start within.
"""

import ctypes
import dataclasses
import grp
import os
import platform
import pwd
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import traceback

import Xlib.display
import Xlib.protocol.event
from Xlib import X
from machine import skip
from xwindow import Failure, catches, check, copy_files, die_with_parent, evidence_folder, idle, poll, values_file_bytes

SHORT_FILE = b"twenty bytes of file"           # 20 bytes: a value and a half
SAVED_SHORT_FILE = SHORT_FILE + bytes(60)      # the same prices saved whole
ZEROS = bytes(80)
THESIS = b"the victim's thesis, which no save may replace\n"
SECRET = b"a file only the super-user may read or write\n"
TIMEOUT = 30.0
PRICE = 1.5
EIGHTIES = values_file_bytes([1.25] * 10)          # a whole record
EIGHTIES_ADDED = values_file_bytes([PRICE] + [1.25] * 9)


class Skip(Exception):
    pass


class Lacking(Skip):
    """A row skipped for what this machine lacks, not by design: a failure
    under CI=true."""


# --- Users -----------------------------------------------------------------------

class Users:
    """The user the program runs as (a throwaway one when root), and nobody
    as the other user of the machine."""

    def __init__(self, root):
        self.root = os.geteuid() == 0
        self.made = None
        if self.root:
            name = "vantrel-t%d" % os.getpid()
            subprocess.run(["useradd", "--no-create-home", "--home-dir", root,
                            "--shell", "/bin/sh", "--user-group", name], check=True)
            self.made = name
            entry = pwd.getpwnam(name)
            self.uid, self.gid = entry.pw_uid, entry.pw_gid
        else:
            self.uid, self.gid = os.getuid(), os.getgid()
            self.home_of_account = pwd.getpwuid(self.uid).pw_dir
        # The super-user's rows mount a home of their own over /root, in a
        # mount namespace of their own; a chroot cannot have one.
        self.private_mounts = self.root and subprocess.run(
            ["unshare", "--mount", "--propagation", "private", "true"], capture_output=True).returncode == 0
        nobody = pwd.getpwnam("nobody")
        self.other_uid, self.other_gid = nobody.pw_uid, nobody.pw_gid
        # A group the user shares with another account, as a team's.
        self.shared = None
        if self.made:
            self.shared = "vantrel-s%d" % os.getpid()
            subprocess.run(["groupadd", self.shared], check=True)
            subprocess.run(["gpasswd", "-M", "%s,nobody" % self.made, self.shared], check=True)

    def give_home(self, folder):
        """The throwaway user's home in the password database becomes `folder`."""
        if self.made:
            subprocess.run(["usermod", "--home", folder, self.made], check=True)
            os.mkdir(folder, 0o700)
            os.chown(folder, self.uid, self.gid)
            self.home_of_account = folder

    def remove(self):
        if self.shared:
            subprocess.run(["groupdel", self.shared], capture_output=True)
        if self.made:
            subprocess.run(["userdel", self.made], capture_output=True)
            try:
                pwd.getpwnam(self.made)
                print("note: the user %s could not be removed" % self.made)
            except KeyError:
                pass


# --- Snapshots of the file system ------------------------------------------------

def entry(path):
    """What lies at a path: kind, owner, mode and, for a file, its bytes."""
    status = os.lstat(path)
    if stat.S_ISLNK(status.st_mode):
        return ("link", status.st_uid, os.readlink(path))
    if stat.S_ISDIR(status.st_mode):
        return ("folder", status.st_uid, stat.S_IMODE(status.st_mode))
    if stat.S_ISREG(status.st_mode):
        with open(path, "rb") as f:
            return ("file", status.st_uid, stat.S_IMODE(status.st_mode), f.read())
    return ("other", status.st_uid, stat.S_IFMT(status.st_mode))


def snapshot(top):
    tree = {}
    for folder, folders, files in os.walk(top):
        for name in folders + files:
            path = os.path.join(folder, name)
            tree[os.path.relpath(path, top).encode("utf-8", "surrogateescape")] = entry(path)
    return tree


def file_of(uid, data, mode=0o600):
    return ("file", uid, mode, data)


def folder_of(uid, mode=0o700):
    return ("folder", uid, mode)


# --- Running the program ---------------------------------------------------------

SECCOMP_RET_KILL_PROCESS = 0x80000000
SECCOMP_RET_ALLOW = 0x7FFF0000


def kill_at_first_fsync():
    """A seccomp filter that kills the process at its first fsync: a save cut
    short after its bytes were written, before they were put in place."""
    if platform.machine() != "x86_64":
        raise OSError("the fsync number is known for x86-64 only")
    nr_fsync = 74
    # ld [nr]; jeq fsync ? kill : allow
    program = [(0x20, 0, 0, 0), (0x15, 0, 1, nr_fsync), (0x06, 0, 0, SECCOMP_RET_KILL_PROCESS),
               (0x06, 0, 0, SECCOMP_RET_ALLOW)]
    filters = b"".join(struct.pack("HBBI", *f) for f in program)
    buffer = ctypes.create_string_buffer(filters)

    class Program(ctypes.Structure):
        _fields_ = [("len", ctypes.c_ushort), ("filter", ctypes.c_void_p)]

    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(38, 1, 0, 0, 0) != 0:  # PR_SET_NO_NEW_PRIVS
        raise OSError(ctypes.get_errno(), "PR_SET_NO_NEW_PRIVS")
    fprog = Program(len(program), ctypes.cast(buffer, ctypes.c_void_p))
    if libc.prctl(22, 2, ctypes.byref(fprog), 0, 0) != 0:  # PR_SET_SECCOMP, SECCOMP_MODE_FILTER
        raise OSError(ctypes.get_errno(), "PR_SET_SECCOMP")


def without_proc():
    """Moves the calling process into a mount namespace of its own, private,
    and takes /proc away there."""
    libc = ctypes.CDLL(None, use_errno=True)
    clone_newns, ms_rec, ms_private, mnt_detach = 0x00020000, 0x4000, 0x40000, 2
    if (libc.unshare(clone_newns) != 0 or libc.mount(b"none", b"/", None, ms_rec | ms_private, None) != 0
            or libc.umount2(b"/proc", mnt_detach) != 0):
        raise OSError(ctypes.get_errno(), "no mount namespace without /proc")


class Display:
    """An Xvfb of the row's own, ended by its process id."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL,
                                        preexec_fn=die_with_parent)
        os.close(write)
        with os.fdopen(read) as numbers:
            self.name = ":" + numbers.readline().strip()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def visible_window(display, pid, title, what, besides=None):
    """Waits for a visible window of the program whose title matches, other
    than the window `besides`."""
    def probe():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", title],
                               env=dict(os.environ, DISPLAY=display.name), capture_output=True, text=True)
        windows = [window for window in found.stdout.split() if window != besides] if found.returncode == 0 else []
        return windows[0] if windows else None
    return poll(what, probe, TIMEOUT)


def window_of(display, pid):
    return visible_window(display, pid, "Vantrel 1.0", "the program's window")


def error_box_of(display, pid, main_window):
    """The program's error box is the window titled "Vantrel", and never the
    main window, which may carry the application's title for a moment."""
    return visible_window(display, pid, "^Vantrel$", "the error box", besides=main_window)


def holds(pid, folder):
    try:
        fds = "/proc/%d/fd" % pid
        return any(os.readlink(os.path.join(fds, fd)) == folder for fd in os.listdir(fds))
    except OSError:
        return False


class Run:
    """The outcome of one run: its exit code (minus the signal's number when
    a signal ended it) and what it printed."""

    def __init__(self, code, output):
        self.code = code
        self.output = output

    def describe(self):
        return "signal %d" % -self.code if self.code < 0 else "exit code %d" % self.code


# --- The table -------------------------------------------------------------------

@dataclasses.dataclass
class Row:
    name: str
    setup: object                 # puts what the row needs into the scene
    expect: object                # the scene -> {path: what it must then be, or None for gone}
    exit_code: int = 0            # 1 where the prices are lost; minus a signal's number for a run a signal ends
    ending: object = "terminate"  # the signal, "lose the display", or steps on the display before the signal
    end_signal: int = signal.SIGTERM
    as_root: bool = False         # the super-user with a home of the row's own as /root
    umask: int = 0o022
    display: bool = False         # an Xvfb of the row's own instead of the offscreen platform
    environment: dict = None      # changes to the environment (None removes a variable)
    program_name: str = "vantrel"
    program: str = "beside"       # or "per-user": the copy built for installing
    needs_root: bool = False
    limits: dict = None           # resource limits
    before_exec: object = None    # run in the child just before the program starts
    no_proc: bool = False         # run in a mount namespace of its own without /proc, as in a sandbox
    close_stderr: bool = False
    stderr_reader_gone: bool = False  # standard error a pipe whose reader has gone
    during: object = None         # done to the scene while the program runs, before it is ended
    told: str = None              # what the program must tell the user (on standard error as it ends)
    box: bool = False             # and the error box it must show at start, over its window
    groups: list = None           # the user's other groups, by name
    # A primary group of this name for the user, as a directory gives one
    # (sssd, winbind): shared with accounts that enumeration does not list.
    directory_group: str = None
    verify: object = None         # the scene -> problems beyond the files' bytes, owners and modes


class Scene:
    """The folders of one row: `app` holds the program, `home` is the user's
    home, `root_home` stands for the super-user's home (/root, seen through a
    mount of its own), `elsewhere` is where the program is started from."""

    def __init__(self, top, users, row, programs):
        self.top, self.users, self.row = top, users, row
        self.uid, self.other = users.uid, users.other_uid
        self.gid = users.gid
        self.app = os.path.join(top, "app")
        self.home = os.path.join(top, "home")
        self.root_home = os.path.join(top, "root-home")
        self.elsewhere = os.path.join(top, "elsewhere")
        self.data = os.path.join(self.home, ".local", "share", "Vantrel")
        for folder, owner, mode in ((self.app, self.uid, 0o755), (self.home, self.uid, 0o700),
                                    (self.root_home, 0, 0o700), (self.elsewhere, self.uid, 0o755)):
            os.mkdir(folder)
            self.own(folder, owner)
            os.chmod(folder, mode)
        users.give_home(os.path.join(top, "account-home"))
        self.program = os.path.join(self.app, row.program_name)
        shutil.copyfile(programs[row.program], self.program)
        self.own(self.program, self.uid)
        os.chmod(self.program, 0o755)
        self.beside = os.path.join(self.app, "vantrel.dat")
        self.environment = {"HOME": self.home}
        self.cleanups = []  # undone after the row's files are compared

    def own(self, path, owner):
        # With the owner's own group, as the owner would have made it.
        if self.users.root:
            group = {self.uid: self.gid, self.other: self.users.other_gid}.get(owner, 0)
            os.lchown(path, owner, group)

    def put(self, path, data, owner=None, mode=0o644):
        with open(path, "wb") as f:
            f.write(data)
        self.own(path, self.uid if owner is None else owner)
        os.chmod(path, mode)

    def folders(self, path, owner=None, mode=0o700):
        """Makes the folders down to path that are missing, owned as given."""
        missing = []
        while not os.path.lexists(path):
            missing.append(path)
            path = os.path.dirname(path)
        for folder in reversed(missing):
            os.mkdir(folder)
            self.own(folder, self.uid if owner is None else owner)
            os.chmod(folder, mode)

    def rel(self, path):
        return os.path.relpath(path, self.top).encode("utf-8", "surrogateescape")

    def run(self):
        row = self.row
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "xcb" if row.display else "offscreen"}
        # A sanitizer build's settings (make check turns leak reports off).
        env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        runtime = os.path.join(self.top, "runtime")
        if not os.path.exists(runtime):
            os.mkdir(runtime, 0o700)
            self.own(runtime, 0 if row.as_root else self.uid)
        env["XDG_RUNTIME_DIR"] = runtime
        env.update(self.environment)
        env.update(row.environment or {})
        for name, value in list(env.items()):
            if value is None:
                del env[name]
        display = Display() if row.display else None
        if display:
            env["DISPLAY"] = display.name
        command = [self.program]
        if row.as_root:
            # The super-user's home from the password database is /root: here
            # a folder of the row's own, mounted there for this run alone.
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                       'mount --bind "$0" /root && exec "$@"', self.root_home, self.program]
        log = open(os.path.join(self.top, "program.log"), "wb")

        def before():
            for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGXFSZ, signal.SIGPIPE):
                signal.signal(number, signal.SIG_DFL)
            for limit, value in (row.limits or {}).items():
                resource.setrlimit(limit, (value, value))
            os.umask(row.umask)
            if row.no_proc:
                without_proc()
            if not row.as_root and os.geteuid() == 0:
                os.setgroups([grp.getgrnam(name).gr_gid for name in row.groups or []])
                os.setgid(self.gid)
                os.setuid(self.uid)
            if row.close_stderr:
                os.close(2)
            if row.before_exec:
                row.before_exec()

        stderr = log
        if row.stderr_reader_gone:
            reader, stderr = os.pipe()
        process = subprocess.Popen(command, cwd=self.elsewhere, env=env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=stderr, preexec_fn=before)
        log.close()
        if row.stderr_reader_gone:
            os.close(reader)
            os.close(stderr)
        try:
            return self.end(process, display)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            if display:
                display.kill()

    def end(self, process, display):
        row = self.row
        poll("the program to be ready", lambda: catches(process.pid, signal.SIGTERM) or process.poll() is not None,
             TIMEOUT)
        check(process.poll() is None, "the program ended before it was asked to")
        if display:
            window = window_of(display, process.pid)
            if row.box:
                error_box_of(display, process.pid, window)
            if callable(row.ending):
                row.ending(self, process, display, window)
            # How the window looked before the end, for the evidence of a
            # failure; kept outside the row's folder, which is compared.
            try:
                subprocess.run(["import", "-window", "root", self.top + ".png"],
                               env=dict(os.environ, DISPLAY=display.name), capture_output=True, timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                pass
        if row.during:
            # Once the program holds its folder: the load is done.
            poll("the program to hold its folder", lambda: holds(process.pid, self.app), TIMEOUT)
            row.during(self)
        if row.ending == "lose the display":
            display.kill()
        elif process.poll() is None:
            process.send_signal(row.end_signal)
        try:
            code = process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")
        with open(os.path.join(self.top, "program.log"), "rb") as f:
            return Run(code, f.read().decode(errors="replace"))


def paste_megabytes(scene, process, display, window):
    """Puts five megabytes on the clipboard, pastes them into the entry field
    and presses Enter; the run then ends as the others do. The text is a
    price, blanks and a letter at the end: far more than prices need, so the
    paste is refused whole."""
    env = dict(os.environ, DISPLAY=display.name)
    screen = Xlib.display.Display(display.name)
    clipboard = screen.intern_atom("CLIPBOARD")

    def dealt_with(what):
        poll(what, lambda: process.poll() is not None or idle(process.pid), TIMEOUT)

    text = b"2.5" + b" " * (5 << 20) + b"x"
    clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"], stdin=subprocess.PIPE, env=env)
    clip.stdin.write(text)
    clip.stdin.close()
    poll("xclip to hold the clipboard", lambda: screen.get_selection_owner(clipboard) != X.NONE, TIMEOUT)
    screen.close()
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    subprocess.run(["xdotool", "key", "ctrl+v"], env=env, check=True)
    try:
        clip.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        clip.kill()
        raise Failure("the paste was never taken")
    dealt_with("the program to take the pasted text")
    if process.poll() is None:
        subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
        dealt_with("the program to add the pasted price")


def add_price(scene, process, display, window):
    """Types a price into the entry field and adds it (Enter)."""
    env = dict(os.environ, DISPLAY=display.name)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    subprocess.run(["xdotool", "type", repr(PRICE)], env=env, check=True)
    subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
    poll("the program to add the price", lambda: process.poll() is not None or idle(process.pid), TIMEOUT)


def close_box(display, window):
    """What the close box does: the window is asked to close itself."""
    screen = Xlib.display.Display(display.name)
    target = screen.create_resource_object("window", int(window))
    protocols, delete = screen.intern_atom("WM_PROTOCOLS"), screen.intern_atom("WM_DELETE_WINDOW")
    target.send_event(Xlib.protocol.event.ClientMessage(window=target, client_type=protocols,
                                                        data=(32, [delete, X.CurrentTime, 0, 0, 0])),
                      event_mask=X.NoEventMask)
    # A round trip before hanging up: the X server drops the requests it has
    # not yet read from a client that has gone, and a busy one may not have.
    screen.sync()
    screen.close()


def other_window_of(display, pid, window, timeout=TIMEOUT):
    """A visible window of the program's besides `window`: the box over it
    (None when there is none within the timeout of 0)."""
    def probe():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."],
                               env=dict(os.environ, DISPLAY=display.name), capture_output=True, text=True)
        return next((w for w in found.stdout.split() if w != window), None)
    return poll("a box over the window", probe, timeout) if timeout else probe()


def data_folder_on_a_tmpfs(scene, size):
    """The user's data folder, the program's own folder read-only, on a tmpfs
    of `size` that is the user's, unmounted when the row ends."""
    os.chmod(scene.app, 0o555)
    scene.folders(scene.data)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0700,uid=%d,gid=%d" % (size, scene.uid, scene.gid),
                    "tmpfs", scene.data], check=True)
    scene.cleanups.append(lambda: subprocess.run(["umount", "-l", scene.data], capture_output=True))


def fill(path):
    """A file that takes every free byte of its file system."""
    with open(path, "wb", buffering=0) as f:
        try:
            while True:
                f.write(bytes(4096))
        except OSError:
            pass


def entry_of_program(scene):
    return entry(scene.program if os.path.exists(scene.program) else os.path.join(scene.app + ".moved", "vantrel"))


def stale(path, seconds=3600):
    then = time.time() - seconds
    os.utime(path, (then, then), follow_symlinks=False)


def rows():
    """Each row: what is set up, how the run ends, and what must have changed."""
    R = []

    # --- Writing through someone else's link -----------------------------------
    def planted_link(s):
        # The user's data folder in a shared place (XDG_DATA_HOME) and open to
        # everyone: another user links the values file to the user's thesis.
        os.chmod(s.app, 0o555)
        shared = os.path.join(s.top, "shared")
        s.folders(os.path.join(shared, "Vantrel"), mode=0o777)
        os.chmod(shared, 0o777)
        s.put(os.path.join(s.home, "thesis.txt"), THESIS, mode=0o600)
        link = os.path.join(shared, "Vantrel", "vantrel.dat")
        os.symlink(os.path.join(s.home, "thesis.txt"), link)
        os.lchown(link, s.other, s.other)
        s.environment["XDG_DATA_HOME"] = shared
    R.append(Row("planted_link_in_a_data_folder_others_may_write", planted_link, lambda s: {},
                 needs_root=True, told="another user may write", exit_code=1))

    def users_link_to_root_file(s):
        # The super-user runs with the user's HOME; the user has planted a
        # link at the data folder's values file to a file of root's alone.
        s.put(os.path.join(s.top, "secret"), SECRET, owner=0, mode=0o600)
        s.folders(s.data)
        os.symlink(os.path.join(s.top, "secret"), os.path.join(s.data, "vantrel.dat"))
        os.lchown(os.path.join(s.data, "vantrel.dat"), s.uid, -1)
    root_prices = lambda s: {  # noqa: E731
        s.rel(os.path.join(s.root_home, p)): folder_of(0) for p in (".local", ".local/share", ".local/share/Vantrel")
    } | {s.rel(os.path.join(s.root_home, ".local/share/Vantrel/vantrel.dat")): file_of(0, ZEROS, 0o644)}
    R.append(Row("super_user_with_the_users_home_and_link", users_link_to_root_file, root_prices,
                 as_root=True, program_name="vantrel.dat", needs_root=True))
    R.append(Row("super_user_with_the_users_home_makes_no_folder_there", lambda s: None, root_prices,
                 as_root=True, program_name="vantrel.dat", needs_root=True,
                 environment={"XDG_DATA_HOME": "HOME/.local/share"}))

    # --- Homes the program must understand ---------------------------------------
    def latin1_home(s):
        os.chmod(s.app, 0o555)
        home = os.path.join(s.top, "caf\udce9")
        s.folders(os.path.join(home, ".local", "share", "Vantrel"))
        s.put(os.path.join(home, ".local", "share", "Vantrel", "vantrel.dat"), SHORT_FILE)
        s.environment["HOME"] = home
    R.append(Row("home_named_in_latin1_bytes", latin1_home,
                 lambda s: {s.rel(os.path.join(s.top, "caf\udce9/.local/share/Vantrel/vantrel.dat")):
                            file_of(s.uid, SAVED_SHORT_FILE, 0o644)}))

    def read_only_app(s):
        os.chmod(s.app, 0o555)
    account_data = lambda s: {  # noqa: E731
        s.rel(os.path.join(s.users.home_of_account, p)): folder_of(s.uid)
        for p in (".local", ".local/share", ".local/share/Vantrel")
    } | {s.rel(os.path.join(s.users.home_of_account, ".local/share/Vantrel/vantrel.dat")): file_of(s.uid, ZEROS, 0o644)}
    R.append(Row("home_unset", read_only_app, account_data, environment={"HOME": None}, needs_root=True))
    R.append(Row("home_empty", read_only_app, account_data, environment={"HOME": ""}, needs_root=True))
    home_data = lambda s, mode=0o644: {  # noqa: E731
        s.rel(os.path.join(s.home, p)): folder_of(s.uid) for p in (".local", ".local/share", ".local/share/Vantrel")
    } | {s.rel(os.path.join(s.data, "vantrel.dat")): file_of(s.uid, ZEROS, mode)}
    R.append(Row("relative_data_home_ignored", read_only_app, home_data,
                 environment={"XDG_DATA_HOME": "relative/data"}))
    R.append(Row("umask_0277_in_the_data_folder", read_only_app, lambda s: home_data(s, 0o600), umask=0o277))
    R.append(Row("umask_0222_beside_the_program", lambda s: None,
                 lambda s: {s.rel(s.beside): file_of(s.uid, ZEROS, 0o644)}, umask=0o222))

    # --- Saves cut short ----------------------------------------------------------
    def old_file_beside(s):
        s.put(s.beside, SHORT_FILE)
    R.append(Row("save_killed_before_its_bytes_are_in_place", old_file_beside, lambda s: {},
                 exit_code=-signal.SIGSYS, before_exec=kill_at_first_fsync))

    def leftovers(s):
        s.put(s.beside, SHORT_FILE)
        for name, owner, age in (("vantrel.dat.saving-Old001", None, 3600), ("vantrel.dat.saving-New001", None, 0),
                                 ("vantrel.dat.saving-Oth001", s.other, 3600), ("vantrel.dat.backup", None, 3600)):
            path = os.path.join(s.app, name)
            s.put(path, SHORT_FILE, owner=owner)
            if age:
                stale(path, age)
    R.append(Row("leftovers_of_the_programs_own_cleared", leftovers,
                 lambda s: {s.rel(s.beside): file_of(s.uid, SAVED_SHORT_FILE, 0o644),
                            s.rel(os.path.join(s.app, "vantrel.dat.saving-Old001")): None}))

    def append_only(s):
        s.put(s.beside, SHORT_FILE)
        if subprocess.run(["chattr", "+a", s.app], capture_output=True).returncode != 0:
            raise Skip("the file system here has no append-only folders")
    R.append(Row("append_only_folder", append_only,
                 lambda s: {s.rel(s.beside): file_of(s.uid, SAVED_SHORT_FILE, 0o644)}, needs_root=True))

    # --- Ways a session ends --------------------------------------------------------
    # On GNOME, Qt's GTK theme holds a display connection of its own, and
    # GTK ends the program when it loses it.
    for name, environment in (("display_lost", None), ("display_lost_on_gnome", {"XDG_CURRENT_DESKTOP": "GNOME"})):
        R.append(Row(name, old_file_beside, lambda s: {s.rel(s.beside): file_of(s.uid, SAVED_SHORT_FILE, 0o644)},
                     exit_code=1, display=True, ending="lose the display", environment=environment))
    R.append(Row("started_without_standard_error_or_runtime_folder", old_file_beside,
                 lambda s: {s.rel(s.beside): file_of(s.uid, SAVED_SHORT_FILE, 0o644)},
                 display=True, close_stderr=True, environment={"XDG_RUNTIME_DIR": None}))

    # --- Desktop defaults and account layouts -------------------------------------
    def group_writable_data_folder(s, group, mode=0o775):
        # mkdir -p under umask 002 (the shell, Python, Qt, pip): the folders
        # down to the data folder writable by their group.
        os.chmod(s.app, 0o555)
        s.folders(s.data, mode=mode)
        s.put(os.path.join(s.data, "vantrel.dat"), SHORT_FILE, mode=0o664)
        gid = grp.getgrnam(group).gr_gid if isinstance(group, str) else s.gid
        for path in (os.path.join(s.home, ".local"), os.path.join(s.home, ".local", "share"), s.data,
                     os.path.join(s.data, "vantrel.dat")):
            os.lchown(path, -1, gid)
    group_data = lambda s, data=SAVED_SHORT_FILE: {  # noqa: E731
        s.rel(os.path.join(s.data, "vantrel.dat")): file_of(s.uid, data, 0o664)}
    R.append(Row("umask_002_with_a_group_of_the_users_own", lambda s: group_writable_data_folder(s, None),
                 group_data, umask=0o002, needs_root=True))
    R.append(Row("group_shared_with_another_account_refused", lambda s: group_writable_data_folder(s, s.users.shared),
                 lambda s: {}, umask=0o002, needs_root=True, display=True, box=True,
                 told="is not yours alone", exit_code=1))
    # A directory's accounts share their primary group ("domain users"), and
    # its client does not list them (sssd's enumerate = false): the group
    # has no other member the program could find, yet it is not the user's.
    R.append(Row("primary_group_of_a_directory_refused", lambda s: group_writable_data_folder(s, None),
                 lambda s: {}, umask=0o002, needs_root=True, display=True, box=True,
                 directory_group="vantrel-d", told="is not yours alone", exit_code=1))

    # --- Access control lists: their entries are other people -----------------------
    def acl_data_folder(on, entry):
        def setup(s):
            os.chmod(s.app, 0o555)
            s.folders(s.data)
            s.put(os.path.join(s.data, "vantrel.dat"), SHORT_FILE, mode=0o600)
            if entry:
                subprocess.run(["setfacl", "-m", entry.replace("SHARED", s.users.shared or ""),
                                os.path.dirname(s.data) if on == "share" else s.data], check=True)
        return setup
    for on in ("Vantrel", "share"):
        for kind, entry in (("user", "u:nobody:rwx"), ("group", "g:SHARED:rwx")):
            R.append(Row("acl_%s_entry_on_%s_refused" % (kind, on), acl_data_folder(on, entry), lambda s: {},
                         needs_root=True, display=True, box=True, told="another user may write", exit_code=1))
    for name, entry in (("no_acl", None), ("acl_read_only_entry", "u:nobody:rx")):
        R.append(Row(name + "_on_the_data_folder_used", acl_data_folder("Vantrel", entry),
                     lambda s: {s.rel(os.path.join(s.data, "vantrel.dat")): file_of(s.uid, SAVED_SHORT_FILE, 0o600)},
                     needs_root=True))

    def acl_on_the_programs_folder(s):
        # A stranger, given write access by a list, swaps in a file of his.
        subprocess.run(["setfacl", "-m", "u:nobody:rwx", s.app], check=True)
        s.put(s.beside, SHORT_FILE, owner=s.other, mode=0o666)
    R.append(Row("acl_user_entry_on_the_programs_folder", acl_on_the_programs_folder,
                 lambda s: home_data(s), needs_root=True))

    # --- Another account's hand in the user's own folder -------------------------
    planted_prices = values_file_bytes([99.5, 98.0] + [97.0] * 8)

    def planted_file(hard_link):
        def setup(s):
            # Swapped in by a colleague while the folder was open to a team;
            # the folder is the user's alone again since. With a hard link
            # kept in his own folder he would read every save.
            os.chmod(s.app, 0o555)
            s.folders(s.data)
            planted = os.path.join(s.data, "vantrel.dat")
            s.put(planted, planted_prices, owner=s.other, mode=0o666)
            if hard_link:
                theirs = os.path.join(s.top, "theirs")
                s.folders(theirs, owner=s.other, mode=0o755)
                os.link(planted, os.path.join(theirs, "kept"))
        return setup
    file_set_aside = lambda s: home_data(s) | {  # noqa: E731
        s.rel(os.path.join(s.data, "vantrel.dat.made-by-uid-%d" % s.other)): file_of(s.other, planted_prices, 0o666)}
    for name, hard_link in (("", False), ("_with_a_hard_link_kept", True)):
        R.append(Row("another_accounts_file_in_the_data_folder_set_aside" + name, planted_file(hard_link),
                     file_set_aside, needs_root=True, told="its prices were not loaded"))

    def duplicated_group_number(s):
        # groupadd -o: a second group with the number of the user's private
        # group, the colleague its member.
        name = "vantrel-o%d" % os.getpid()
        subprocess.run(["groupadd", "-o", "-g", str(s.gid), name], check=True)
        s.cleanups.append(lambda: subprocess.run(["groupdel", "-f", name], capture_output=True))
        subprocess.run(["gpasswd", "-a", "nobody", name], check=True, capture_output=True)
        group_writable_data_folder(s, None)
    R.append(Row("group_number_shared_with_a_second_group_refused", duplicated_group_number, lambda s: {},
                 umask=0o002, needs_root=True, display=True, box=True, told="is not yours alone", exit_code=1))

    def long_access_list(s):
        # On a tmpfs, which keeps a list longer than a page: 599 entries
        # that only read, and one that lets a stranger write.
        data_folder_on_a_tmpfs(s, "1m")
        s.put(os.path.join(s.data, "vantrel.dat"), SHORT_FILE, mode=0o600)
        entries = ["u:%d:r" % uid for uid in range(60000, 60599)] + ["u:nobody:rwx"]
        if subprocess.run(["setfacl", "-M", "-", s.data], input="\n".join(entries) + "\n", text=True,
                          capture_output=True).returncode != 0:
            raise Skip("a tmpfs here takes no access list of 600 entries")
    R.append(Row("acl_user_entry_among_600_refused", long_access_list, lambda s: {}, needs_root=True,
                 told="another user may write", exit_code=1))
    R.append(Row("acl_user_entry_on_the_data_folder_without_proc_refused", acl_data_folder("Vantrel", "u:nobody:rwx"),
                 lambda s: {}, needs_root=True, no_proc=True, told="another user may write", exit_code=1))

    def sticky_data_home(s):
        # XDG_DATA_HOME the user's own, open to all (1777): a colleague made
        # "Vantrel" there before the first run, and the first aside names.
        os.chmod(s.app, 0o555)
        sticky = os.path.join(s.top, "sticky")
        s.folders(sticky, mode=0o1777)
        for name in ("Vantrel", "Vantrel.made-by-uid-%d" % s.other, "Vantrel.made-by-uid-%d.2" % s.other,
                     "Vantrel.made-by-uid-%d.3" % s.other):
            s.folders(os.path.join(sticky, name), owner=s.other, mode=0o777)
            s.put(os.path.join(sticky, name, "vantrel.dat"), planted_prices, owner=s.other, mode=0o666)
        s.environment["XDG_DATA_HOME"] = sticky

    def sticky_data_home_expected(s):
        sticky = os.path.join(s.top, "sticky")
        moved = os.path.join(sticky, "Vantrel.made-by-uid-%d.4" % s.other)
        return {s.rel(os.path.join(sticky, "Vantrel")): folder_of(s.uid),
                s.rel(os.path.join(sticky, "Vantrel", "vantrel.dat")): file_of(s.uid, ZEROS, 0o644),
                s.rel(moved): folder_of(s.other, 0o777),
                s.rel(os.path.join(moved, "vantrel.dat")): file_of(s.other, planted_prices, 0o666)}
    R.append(Row("another_accounts_folder_in_a_sticky_data_home_set_aside", sticky_data_home,
                 sticky_data_home_expected, needs_root=True, told="its prices were not loaded"))

    def others_data_home(s):
        # su without "-": the user's own HOME, another user's XDG_DATA_HOME.
        os.chmod(s.app, 0o555)
        theirs = os.path.join(s.top, "theirs")
        s.folders(os.path.join(theirs, "Vantrel"), owner=s.other)
        s.put(os.path.join(theirs, "Vantrel", "vantrel.dat"), THESIS, owner=s.other, mode=0o600)
        s.environment["XDG_DATA_HOME"] = theirs
    R.append(Row("su_without_dash_keeps_the_other_users_data_home", others_data_home, home_data, needs_root=True))

    def kiosk(s):
        # A home of root's the user may not write, a data home of the user's.
        os.chmod(s.app, 0o555)
        s.own(s.home, 0)
        os.chmod(s.home, 0o755)
        own = os.path.join(s.top, "kiosk-data")
        s.folders(os.path.join(own, "Vantrel"))
        s.put(os.path.join(own, "Vantrel", "vantrel.dat"), SHORT_FILE)
        s.environment["XDG_DATA_HOME"] = own
    R.append(Row("kiosk_home_of_roots_with_an_own_data_home", kiosk,
                 lambda s: {s.rel(os.path.join(s.top, "kiosk-data/Vantrel/vantrel.dat")):
                            file_of(s.uid, SAVED_SHORT_FILE, 0o644)}, needs_root=True))

    def no_home(s):
        os.chmod(s.app, 0o555)
        os.rmdir(s.users.home_of_account)
        s.environment["HOME"] = os.path.join(s.top, "gone")
    R.append(Row("home_that_does_not_exist", no_home, lambda s: {}, needs_root=True, display=True, box=True,
                 told="does not exist", exit_code=1))

    # --- Leftovers of a run as the super-user with the user's environment ---------
    def roots_file_in_own_folder(s):
        os.chmod(s.app, 0o555)
        s.folders(s.data)
        s.put(os.path.join(s.data, "vantrel.dat"), SHORT_FILE, owner=0, mode=0o644)
    R.append(Row("roots_leftover_file_in_the_users_data_folder", roots_file_in_own_folder,
                 lambda s: {s.rel(os.path.join(s.data, "vantrel.dat")): file_of(s.uid, SAVED_SHORT_FILE, 0o644)},
                 needs_root=True))

    def roots_folder(s):
        os.chmod(s.app, 0o555)
        s.folders(os.path.dirname(s.data))
        s.folders(s.data, owner=0, mode=0o755)
        s.put(os.path.join(s.data, "vantrel.dat"), SHORT_FILE, owner=0, mode=0o644)
    aside = lambda s: home_data(s) | {  # noqa: E731
        s.rel(os.path.join(s.data, "vantrel.dat")): file_of(s.uid, SAVED_SHORT_FILE, 0o644),
        s.rel(s.data + ".made-by-root"): folder_of(0, 0o755),
        s.rel(s.data + ".made-by-root/vantrel.dat"): file_of(0, SHORT_FILE, 0o644)}
    R.append(Row("roots_leftover_data_folder_moved_aside", roots_folder, aside, needs_root=True, display=True,
                 box=True, told="moved aside"))
    R.append(Row("roots_leftover_data_folder_moved_aside_with_no_reader_of_standard_error", roots_folder, aside,
                 needs_root=True, stderr_reader_gone=True))

    # --- Another user's hand in the user's prices ---------------------------------
    def planted_in_a_sticky_folder(s):
        # A copy run from a folder everyone may write (as /tmp): another user
        # has put a values file of their own there first.
        s.own(s.app, 0)
        os.chmod(s.app, 0o1777)
        s.put(s.beside, SHORT_FILE, owner=s.other, mode=0o666)
    R.append(Row("other_users_file_beside_a_copy_in_a_sticky_folder", planted_in_a_sticky_folder, home_data,
                 needs_root=True))

    moved = lambda s: s.app + ".moved"  # noqa: E731

    def rename_the_folder(s):
        os.rename(s.app, moved(s))
    R.append(Row("programs_folder_renamed_during_the_run", old_file_beside,
                 lambda s: {s.rel(p): None for p in (s.app, s.program, s.beside)} | {
                     s.rel(moved(s)): folder_of(s.uid, 0o755),
                     s.rel(os.path.join(moved(s), "vantrel")): entry_of_program(s),
                     s.rel(os.path.join(moved(s), "vantrel.dat")): file_of(s.uid, SAVED_SHORT_FILE, 0o644)},
                 during=rename_the_folder))

    def replace_the_folder(s):
        # Another member of a team's folder: mv app app.moved; mkdir app.
        os.rename(s.app, moved(s))
        os.mkdir(s.app)
        s.own(s.app, s.other)
        os.chmod(s.app, 0o777)
    R.append(Row("programs_folder_replaced_by_another_user_during_the_run", old_file_beside,
                 lambda s: {s.rel(p): None for p in (s.program, s.beside)} | {
                     s.rel(s.app): folder_of(s.other, 0o777),
                     s.rel(moved(s)): folder_of(s.uid, 0o755),
                     s.rel(os.path.join(moved(s), "vantrel")): entry_of_program(s),
                     s.rel(os.path.join(moved(s), "vantrel.dat")): file_of(s.uid, SAVED_SHORT_FILE, 0o644)},
                 during=replace_the_folder, needs_root=True))

    def remove_the_folder(s):
        shutil.rmtree(s.app)
    R.append(Row("programs_folder_removed_during_the_run", old_file_beside,
                 lambda s: {s.rel(p): None for p in (s.app, s.program, s.beside)},
                 during=remove_the_folder, told="was removed", exit_code=1))
    R.append(Row("programs_folder_removed_with_no_reader_of_standard_error", old_file_beside,
                 lambda s: {s.rel(p): None for p in (s.app, s.program, s.beside)},
                 during=remove_the_folder, stderr_reader_gone=True, exit_code=1))

    # --- A full disk ------------------------------------------------------------------
    def full_data_folder(old):
        def setup(s):
            # The data folder on a small file system of its own, filled up.
            data_folder_on_a_tmpfs(s, "64k")
            s.put(os.path.join(s.data, "vantrel.dat"), old)
            fill(os.path.join(s.data, "filler"))
            s.own(os.path.join(s.data, "filler"), s.uid)
        return setup
    R.append(Row("full_disk_overwrites_the_80_bytes_in_place", full_data_folder(EIGHTIES),
                 lambda s: {s.rel(os.path.join(s.data, "vantrel.dat")): file_of(s.uid, EIGHTIES_ADDED, 0o644)},
                 needs_root=True, display=True, ending=add_price))

    def free_room_after_the_close_box(s, process, display, window):
        add_price(s, process, display, window)
        close_box(display, window)
        other_window_of(display, process.pid, window)
        os.unlink(os.path.join(s.data, "filler"))

        def put_away():
            # The box put away by its own close box: not now, the window
            # stays, and the request to end that follows saves, now that
            # there is room. A box still being set up may miss the request:
            # it is asked again.
            box = other_window_of(display, process.pid, window, timeout=0)
            if box:
                close_box(display, box)
            return box is None or process.poll() is not None
        poll("the box to be put away", put_away, TIMEOUT, interval=0.5)
    # A short file: there is no whole record to overwrite in place.
    R.append(Row("full_disk_at_the_close_box_tried_again_once_there_is_room", full_data_folder(EIGHTIES[:20]),
                 lambda s: {s.rel(os.path.join(s.data, "vantrel.dat")): file_of(
                     s.uid, values_file_bytes([PRICE, 1.25, 1.25] + [0.0] * 7), 0o644),
                     s.rel(os.path.join(s.data, "filler")): None},
                 needs_root=True, display=True, ending=free_room_after_the_close_box))

    # A request to end with the box of a failed save up ends the run: the
    # save is tried once more, and its failure told on standard error and in
    # the exit status; the old file stays as it was.
    def box_of_a_failed_save(s, process, display, window):
        add_price(s, process, display, window)
        close_box(display, window)
        other_window_of(display, process.pid, window)
        poll("the box to be shown and idle", lambda: idle(process.pid), TIMEOUT)

    def immutable_file(s):
        s.put(s.beside, SHORT_FILE)
        if subprocess.run(["chattr", "+i", s.app], capture_output=True).returncode != 0:
            raise Skip("the file system here has no immutable files")
        subprocess.run(["chattr", "-i", s.app], check=True)

    def made_immutable_then_box(s, process, display, window):
        # Loaded as usual, then made immutable by root before the close.
        subprocess.run(["chattr", "+i", s.beside], check=True)
        s.cleanups.append(lambda: subprocess.run(["chattr", "-i", s.beside], capture_output=True))
        box_of_a_failed_save(s, process, display, window)
    for name, end_signal in (("term", signal.SIGTERM), ("hup", signal.SIGHUP)):
        R.append(Row("full_disk_%s_with_the_try_again_box_up" % name, full_data_folder(EIGHTIES[:20]),
                     lambda s: {}, exit_code=1, needs_root=True, display=True, ending=box_of_a_failed_save,
                     end_signal=end_signal, told="could not be written"))
        R.append(Row("immutable_file_%s_with_the_try_again_box_up" % name, immutable_file, lambda s: {},
                     exit_code=1, needs_root=True, display=True, ending=made_immutable_then_box,
                     end_signal=end_signal, told="were not saved"))

    def escape_then_close_again(s, process, display, window):
        # Escape on the box means not now: the window is back, with no box,
        # until the next close asks again. Then, with room on the disk, a
        # request to end saves.
        env = dict(os.environ, DISPLAY=display.name)
        add_price(s, process, display, window)
        close_box(display, window)
        box = other_window_of(display, process.pid, window)
        poll("the box to take the keyboard", lambda: idle(process.pid), TIMEOUT)
        subprocess.run(["xdotool", "windowfocus", "--sync", box], env=env, check=True)
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        poll("the box to go", lambda: process.poll() is not None
             or (idle(process.pid) and other_window_of(display, process.pid, window, timeout=0) is None), TIMEOUT)
        check(window_of(display, process.pid) == window, "the window is not back after Escape")
        close_box(display, window)
        other_window_of(display, process.pid, window)
        os.unlink(os.path.join(s.data, "filler"))
        poll("the box to be shown and idle", lambda: idle(process.pid), TIMEOUT)
    R.append(Row("escape_on_the_try_again_box_then_term_once_there_is_room", full_data_folder(EIGHTIES[:20]),
                 lambda s: {s.rel(os.path.join(s.data, "vantrel.dat")): file_of(
                     s.uid, values_file_bytes([PRICE, 1.25, 1.25] + [0.0] * 7), 0o644),
                     s.rel(os.path.join(s.data, "filler")): None},
                 needs_root=True, display=True, ending=escape_then_close_again))

    # --- A save keeps the file's sharing ------------------------------------------
    def shared_file(s):
        s.put(s.beside, SHORT_FILE, mode=0o640)
        os.lchown(s.beside, -1, grp.getgrnam("users").gr_gid)
        subprocess.run(["setfacl", "-m", "u:nobody:r", s.beside], check=True)

    def sharing_kept(s):
        status = os.stat(s.beside)
        acl = subprocess.run(["getfacl", "--omit-header", "--numeric", s.beside], capture_output=True,
                             text=True).stdout.split()
        problems = []
        if status.st_gid != grp.getgrnam("users").gr_gid:
            problems.append("the file's group became %d" % status.st_gid)
        if "user:%d:r--" % s.other not in acl or "mask::r--" not in acl:
            problems.append("the file's access list became %s" % " ".join(acl))
        return problems
    for in_group in (True, False):
        R.append(Row("file_with_an_access_list_and_a_shared_group" + ("" if in_group else "_not_the_users"),
                     shared_file, lambda s: {s.rel(s.beside): file_of(s.uid, SAVED_SHORT_FILE, 0o640)},
                     needs_root=True, groups=["users"] if in_group else None, verify=sharing_kept))

    # --- Installed copies -------------------------------------------------------------
    R.append(Row("installed_copy_keeps_the_users_prices_in_the_data_folder", lambda s: None, home_data,
                 program="per-user"))
    R.append(Row("installed_copy_keeps_the_super_users_in_its_own_home", lambda s: None, root_prices,
                 program="per-user", as_root=True, environment={"HOME": "/root"}, needs_root=True))

    # --- Memory -----------------------------------------------------------------------
    # More than any ten prices need is refused before it is copied: nothing
    # goes in, and the run still ends with its prices saved.
    pasted = values_file_bytes([0.0] * 10)
    R.append(Row("paste_of_five_megabytes_under_a_memory_limit", lambda s: None,
                 lambda s: {s.rel(s.beside): file_of(s.uid, pasted, 0o644)},
                 display=True, ending=paste_megabytes, limits={resource.RLIMIT_DATA: 256 << 20}))
    return R


def run_row(row, top, users, programs, sanitized):
    if row.limits and sanitized:
        raise Skip("a sanitizer's runtime reserves more memory than the limit")
    if row.needs_root and not users.root:
        raise Lacking("needs root: it runs the program as another user or as the super-user")
    if (row.as_root or row.no_proc) and not users.private_mounts:
        raise Lacking("needs a mount namespace of its own for the super-user's home (not in a chroot)")
    scene = Scene(top, users, row, programs)
    try:
        compare_row(row, scene, top)
    finally:
        for cleanup in reversed(scene.cleanups):
            cleanup()


def compare_row(row, scene, top):
    if row.directory_group:
        name = "%s%d" % (row.directory_group, os.getpid())
        subprocess.run(["groupadd", name], check=True)
        scene.cleanups.append(lambda: subprocess.run(["groupdel", name], capture_output=True))
        subprocess.run(["usermod", "-g", name, scene.users.made], check=True)
        scene.cleanups.append(lambda: subprocess.run(["usermod", "-g", str(scene.users.gid), scene.users.made],
                                                     check=True))
        scene.gid = grp.getgrnam(name).gr_gid
    if row.environment:
        row = dataclasses.replace(row, environment={
            k: v.replace("HOME", scene.home) if isinstance(v, str) and v.startswith("HOME") else v
            for k, v in row.environment.items()})
        scene.row = row
    row.setup(scene)
    before = snapshot(top)
    run = scene.run()
    try:
        subprocess.run(["chattr", "-a", scene.app], capture_output=True)
    except OSError:
        pass
    after = snapshot(top)
    after.pop(b"program.log", None)
    before.pop(b"program.log", None)
    for tree in (before, after):
        tree.pop(b"runtime", None)
    expected = dict(before)
    for path, value in row.expect(scene).items():
        if value is None:
            expected.pop(path, None)
        else:
            expected[path] = value
    problems = []
    if run.code != row.exit_code:
        problems.append("ended with %s, expected %s" % (run.describe(), Run(row.exit_code, "").describe()))
    if row.told and row.told not in run.output:
        problems.append("the user was not told %r" % row.told)
    if not row.told and "Your prices" in run.output:
        problems.append("the user was told of a loss that is none")
    if row.verify:
        problems += row.verify(scene)
    for path in sorted(set(expected) | set(after)):
        if path.startswith(b"runtime/") or path == b"runtime":
            continue
        if expected.get(path) != after.get(path):
            problems.append("%s: expected %s, found %s" % (path.decode("utf-8", "replace"),
                                                          short(expected.get(path)), short(after.get(path))))
    if problems:
        raise Failure("\n  ".join(problems) + "\n  program output:\n" + run.output[-2000:])


def short(value):
    if value is None:
        return "nothing"
    if value[0] == "file":
        return "file of uid %d, mode %o: %r" % (value[1], value[2], value[3][:100])
    return repr(value)


def keep_row_evidence(evidence, row, top, report):
    """Keeps what a failing row leaves: its folders as the run left them
    (the values files, the program's output in program.log) but the program,
    and the screen before the end where the row has one. The rows run
    without a session bus, so there is no accessibility tree to keep."""
    evidence = evidence or evidence_folder()
    kept = os.path.join(evidence, row.name)
    copy_files(top, kept, [os.path.join(top, "app", row.program_name)])
    if os.path.exists(top + ".png"):
        shutil.copyfile(top + ".png", os.path.join(kept, "screen.png"))
    with open(os.path.join(kept, "failure.txt"), "w") as note:
        note.write(report + "\n")
    print("  evidence kept in %s" % kept)
    return evidence


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    programs = {"beside": os.path.abspath(sys.argv[1]), "per-user": os.path.abspath(sys.argv[2])}
    artefacts = sys.argv[3]
    sanitized = "--sanitized" in sys.argv[4:]
    chosen = set(sys.argv[4:]) - {"--sanitized"}
    os.makedirs(artefacts, exist_ok=True)
    failures = 0
    evidence = None
    if os.environ.get("VANTREL_TEST_EVIDENCE"):
        shutil.rmtree(os.environ["VANTREL_TEST_EVIDENCE"], ignore_errors=True)
    base = tempfile.mkdtemp(prefix="vantrel-hostile-")
    os.chmod(base, 0o755)
    users = Users(base)
    try:
        for row in rows():
            if chosen and row.name not in chosen:
                continue
            top = os.path.join(base, row.name)
            os.mkdir(top, 0o755)
            try:
                run_row(row, top, users, programs, sanitized)
                print("ok      %s" % row.name)
            except Lacking as lacking:
                if skip("%s: %s" % (row.name, lacking)) == 1:
                    failures += 1
            except Skip as skipped:
                print("skipped %s: %s" % (row.name, skipped))
            except Exception as failure:
                failures += 1
                report = str(failure) if isinstance(failure, Failure) else traceback.format_exc()
                print("FAILED  %s:\n  %s" % (row.name, report))
                evidence = keep_row_evidence(evidence, row, top, report)
            sys.stdout.flush()
    finally:
        for folder, _, _ in os.walk(base):
            subprocess.run(["chattr", "-a", folder], capture_output=True)
        shutil.rmtree(base, ignore_errors=True)
        users.remove()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
