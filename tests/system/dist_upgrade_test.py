#!/usr/bin/env python3
"""A Debian 12 desk with Vantrel moving to Debian 13, keeping every user's
prices.

Usage: dist_upgrade_test.py SOURCE_DIR RELEASES_DIR WORK_DIR

RELEASES_DIR holds what `make release-packages` built: bookworm/ and
trixie/, each with vantrel and vantrel-archive-keyring for that release.
Needs root and debootstrap; runs in a copy of the upgrade test's cached
Debian 12 (apt_upgrade_test.py), in WORK_DIR, removed afterwards.

A throwaway key signs a repository with both suites. The desk installs the
keyring and vantrel from the bookworm suite; two users and root type
prices. Then, as an administrator upgrades a Debian 12 machine, every
source is switched to trixie (Debian's and Vantrel's, whose conffile the
administrator edits), and `apt-get full-upgrade`, without a terminal and
without a conffile option, moves the whole system to Debian 13: vantrel and its keyring must be Debian 13's builds, and every
user's second run must show the same prices, from unchanged files.
Downloads a whole Debian 13 and takes a quarter of an hour or more: run
before a release, not in CI.
"""

import glob
import os
import shutil
import subprocess
import sys
import time

from apt_upgrade_test import (CODENAME, REPOSITORY_IN_CHROOT, USERS, Keys, Repository, System, base_system,
                              put_test_scripts, remove_work)
from machine import Failure, root_arguments, run, skip

RELEASES = {"bookworm": 12, "trixie": 13}


def main():
    source, releases, work = root_arguments(__doc__, 3,
                                            "the upgrade makes a Debian system with debootstrap and needs root")
    if CODENAME != "bookworm":
        return skip("the move from Debian 12 runs on a Debian 12 machine (its cached system)", status=0)
    packages = {codename: sorted(glob.glob(os.path.join(releases, codename, "vantrel_*.deb")))
                for codename in RELEASES}
    if not all(packages.values()):
        print(f"FAILED: no vantrel package in {releases}/bookworm or /trixie (make release-packages builds them)")
        return 1
    started = time.monotonic()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    root = os.path.join(work, "root")
    try:
        keys = Keys(os.path.join(work, "gnupg"), ["A"])
        run("cp", "-a", base_system() + "/.", root)
        url = "file:" + REPOSITORY_IN_CHROOT
        repository = Repository(source, os.path.join(work, "repository"), root + REPOSITORY_IN_CHROOT, keys)
        debs = []
        for codename in RELEASES:
            run(os.path.join(source, "tools/archive-keyring-package.sh"), os.path.join(work, codename), codename, "1",
                url, keys.public("A"), env=keys.env)
            debs += glob.glob(os.path.join(work, codename, "*.deb")) + packages[codename]
        repository.add("A", *debs)
        repository.publish()
        put_test_scripts(root)

        with System(root) as system:
            system.run(f"apt-get install -y -qq {REPOSITORY_IN_CHROOT}/vantrel-archive-keyring_bookworm.deb"
                       " && apt-get update -qq && apt-get install -y -qq vantrel")
            before = system.installed_version()
            print(f"Debian 12: vantrel {before}")
            kept = system.users_type_prices()

            system.run("sed -i 's/\\bbookworm\\b/trixie/g' /etc/apt/sources.list "
                       "$(ls /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null)")
            # No terminal and no conffile option: Vantrel's edited source must
            # be exactly Debian 13's, or dpkg would stop at its prompt.
            upgraded = system.run("apt-get update -qq && apt-get full-upgrade -y -qq", check=False, timeout=3600)
            if upgraded.returncode != 0:
                raise Failure(f"apt-get full-upgrade to Debian 13 failed:\n{upgraded.stdout[-6000:]}{upgraded.stderr[-6000:]}")
            debian = system.run("cat /etc/debian_version").stdout.strip()
            after = system.installed_version()
            keyring = system.run("dpkg-query -W -f='${Version}' vantrel-archive-keyring").stdout
            if not after.endswith("~deb13") or not keyring.endswith("~deb13"):
                raise Failure(f"on Debian {debian} vantrel is {after} and its keyring {keyring}, not Debian 13's")
            print(f"Debian {debian}: vantrel {after}, keyring {keyring}")
            left = system.run("ls /etc/apt/sources.list.d/").stdout.split()
            if any(".dpkg-" in name for name in left):
                raise Failure(f"the move left the keyring's source in two: {left}")
            system.runs("second")
            if system.values_files() != kept:
                raise Failure("the move to Debian 13 or the second runs changed the users' values files")
        print(f"dist upgrade: Debian 12 to 13, vantrel {before} to {after}, kept the prices of "
              f"{', '.join(USERS)} and root ({time.monotonic() - started:.0f} s)")
        return 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        if "keys" in locals():
            keys.close()
        remove_work(work, root)


if __name__ == "__main__":
    sys.exit(main())
