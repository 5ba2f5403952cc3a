#!/usr/bin/env python3
"""The Debian package installed for real with apt, used, and removed.

Usage: package_install.py PACKAGE.deb KEYRING.deb

Needs root and changes the system (CI runs it on a throwaway machine):
installs the package with apt-get, with the keyring package it depends on
(whose source names the vendor's repository, which this machine may not
reach: it is purged again, whatever happens, so that the machine's apt
updates stay quiet), makes a throwaway user with a home of its
own, and has that user run /usr/bin/vantrel twice under Xvfb
(two_runs.py: prices typed and the window closed in the first run are on
screen in the second), then has the super-user do the same with that user's
HOME (as `sudo -E` leaves it): root's prices go to root's own home, mounted
from a folder of the test's own, and the user's home stays as it was.
Nothing may be written in /usr/bin. Then apt-get
remove and purge must leave none of the package's files behind. Without root,
or where vantrel is installed already, it says so and changes nothing.
"""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile

import xwindow
from machine import Failure, root_arguments, run, skip

HERE = os.path.dirname(os.path.abspath(__file__))
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
KEYRING = "vantrel-archive-keyring"


def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package],
                            capture_output=True, text=True).stdout
    return status not in ("", "not-installed")


def folder_state(path):
    return {name: os.lstat(os.path.join(path, name)).st_mtime_ns for name in os.listdir(path)}


def owned_by_another_package(path):
    owners = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True).stdout
    return any(line.split(":")[0].strip() != "vantrel" for line in owners.splitlines())


def tree_state(top):
    """Every path under `top` with its owner, mode, size and time of change."""
    state = {}
    for folder, names, files in os.walk(top):
        for name in names + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            state[path] = (info.st_uid, info.st_mode, info.st_size, info.st_mtime_ns)
    return state


def two_runs(runner, home, work, kept_under=None):
    """two_runs.py through `runner`, with a clean environment and its own display and session bus."""
    for script in (os.path.join(HERE, "two_runs.py"), xwindow.__file__):
        shutil.copy(script, work)
    user = pwd.getpwuid(os.stat(home).st_uid).pw_name
    env = ["HOME=" + home, "USER=" + user, "LOGNAME=" + user, "PATH=/usr/bin:/bin", "LANG=C.UTF-8"]
    result = subprocess.run([*runner, "env", "-i", *env,
                             "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -dpi 96", "dbus-run-session", "--",
                             "/usr/bin/python3", os.path.join(work, "two_runs.py"), "/usr/bin/vantrel",
                             *([kept_under] if kept_under else [])],
                            cwd=work, capture_output=True, text=True, timeout=300)
    print(result.stdout, end="")
    if result.returncode != 0:
        return f"the two runs through {' '.join(runner)} failed:\n{result.stdout}{result.stderr}"
    return None


def root_runs_with_users_home(home, work):
    """The super-user with the user's HOME keeps its prices in its own home
    (a folder of the test's, mounted over /root for these runs alone) and
    leaves the user's home as it was."""
    probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"], capture_output=True)
    if probe.returncode != 0:
        print("note: no mount namespace here (a chroot?): the super-user's runs are skipped")
        return None
    root_home = os.path.join(work, "root-home")
    os.mkdir(root_home, 0o700)
    users_home = tree_state(home)
    runner = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
              'mount --bind "$0" /root && exec "$@"', root_home]
    failed = two_runs(runner, home, work, kept_under="/root")
    if failed:
        return failed
    if tree_state(home) != users_home:
        return f"the super-user's runs changed {home}"
    kept = os.path.join(root_home, ".local", "share", "Vantrel", "vantrel.dat")
    if not os.path.isfile(kept) or os.stat(kept).st_uid != 0:
        return f"the super-user's prices are not in its own home ({kept})"
    return None


def main():
    deb, keyring = root_arguments(__doc__, 2,
                                  "installing the package needs root; CI runs this on a throwaway machine")
    if installed("vantrel") or installed(KEYRING):
        return skip("vantrel or its keyring is installed on this machine already; the test would replace and "
                    "remove them", status=0)
    for package in (deb, keyring):
        if not os.path.isfile(package):
            print(f"FAILED: no package at {package}")
            return 1

    work = tempfile.mkdtemp(prefix="vantrel-package-")
    os.chmod(work, 0o755)
    user = "vantrel-check-%d" % os.getpid()
    home = os.path.join(work, "home")
    user_made = False
    try:
        run("apt-get", "install", "-y", "-q", deb, keyring, env=APT_ENV)
        files = run("dpkg-query", "-L", "vantrel").split("\n")
        files = [f for f in files if f and f != "/."]
        if "/usr/bin/vantrel" not in files:
            raise Failure(f"the package installed no /usr/bin/vantrel: {files}")
        usr_bin_installed = folder_state("/usr/bin")

        run("useradd", "--create-home", "--home-dir", home, "--shell", "/bin/sh", "--user-group", user)
        user_made = True
        # A failure of the runs is reported at the end: the checks of the
        # removal still say whether the rest works.
        runs_failed = two_runs(["runuser", "-u", user, "--"], home, work) \
            or root_runs_with_users_home(home, work)
        if folder_state("/usr/bin") != usr_bin_installed:
            changed = {k for k in set(usr_bin_installed) | set(folder_state("/usr/bin"))
                       if usr_bin_installed.get(k) != folder_state("/usr/bin").get(k)}
            raise Failure(f"running the program changed /usr/bin: {sorted(changed)}")

        run("apt-get", "remove", "-y", "-q", "vantrel", env=APT_ENV)
        left = [f for f in files if os.path.lexists(f) and not os.path.isdir(f)]
        left += [f for f in files if os.path.isdir(f) and not owned_by_another_package(f)
                 and not os.listdir(f)]
        if left:
            raise Failure(f"apt-get remove left {left}")
        if installed("vantrel"):
            # Only files that remove keeps (none are expected) leave a trace to purge.
            run("apt-get", "purge", "-y", "-q", "vantrel", env=APT_ENV)
            if installed("vantrel"):
                raise Failure("dpkg still knows vantrel after the purge")
        if runs_failed:
            raise Failure(runs_failed)
        print(f"package install: {len(files)} paths installed, two runs by {user}, removed and purged")
        return 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        for package in ("vantrel", KEYRING):
            if installed(package):
                subprocess.run(["apt-get", "purge", "-y", "-q", package], env=APT_ENV, capture_output=True)
        if user_made:
            subprocess.run(["userdel", "--remove", user], capture_output=True)
        try:
            pwd.getpwnam(user)
        except KeyError:
            pass
        else:
            print(f"note: the user {user} could not be removed")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
