#!/usr/bin/env python3
"""The packages delivered as users get them: from the vendor's signed apt
repository, installed, used, upgraded to the next version, in a fresh
Debian 12.

Usage: apt_upgrade_test.py SOURCE_DIR PACKAGES_DIR WORK_DIR

PACKAGES_DIR holds what `make package` built (version N, from
debian/changelog). Needs root and debootstrap: a minimal Debian 12 is made
once with debootstrap, with the test's display tools and the Qt libraries,
and kept under $VANTREL_CHROOT_CACHE (/var/tmp/vantrel-chroot); each run
works on a copy of it in WORK_DIR, removed afterwards.

A throwaway OpenPGP key is made; `make repository` publishes N with it,
served from a file: source inside the system, added as users add it (the
vantrel.sources file, whose Signed-By holds the key). Meanwhile N+1 is
built: the same source package with a new Debian revision. apt-get
installs N; two users and root each type prices in a first run
(two_runs.py --first-only, under Xvfb); N+1 is published, and after
`apt-get update && apt-get upgrade` every user's second run, now of N+1,
must show the same prices, whose files are unchanged. The package's own
tests (debian/tests) then run there as autopkgtest runs them: their
dependencies installed, as a user without privileges, from the source
tree, with AUTOPKGTEST_TMP. Last, apt must refuse a package whose checksum
does not match the signed index, and a Release whose signature does not
verify.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(os.path.dirname(HERE), "support")
CACHE = os.environ.get("VANTREL_CHROOT_CACHE", "/var/tmp/vantrel-chroot")
# What the runs need beside the program: a virtual display, a session bus with
# the accessibility bus (the driver finds the controls over it), the driver's
# libraries; and the Qt libraries, which a desktop has already.
CHROOT_PACKAGES = ["xvfb", "xauth", "xdotool", "dbus", "at-spi2-core", "gir1.2-atspi-2.0", "python3-gi",
                   "python3-xlib", "libqt6widgets6", "qt6-qpa-plugins", "desktop-file-utils", "appstream", "man-db"]
USERS = ["alice", "bob"]
REPOSITORY_IN_CHROOT = "/srv/vantrel-apt"
PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"


class Failure(Exception):
    pass


def run(*command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command)} ended with {result.returncode}:\n{result.stdout[-6000:]}{result.stderr[-6000:]}")
    return result.stdout


def base_system():
    """The cached minimal Debian 12 with the tools of the runs, made once."""
    base = os.path.join(CACHE, "bookworm")
    marker = os.path.join(base, ".complete")
    if os.path.isfile(marker) and open(marker).read() == " ".join(CHROOT_PACKAGES):
        return base
    sources = subprocess.run("grep -rhsoE '^(URIs:|deb) +[^ ]+/debian/?( |$)' /etc/apt/sources.list "
                             "/etc/apt/sources.list.d/ | head -n1", shell=True, capture_output=True, text=True)
    mirror = sources.stdout.split()[1] if sources.stdout.split() else "http://deb.debian.org/debian"
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(CACHE, exist_ok=True)
    run("debootstrap", "--variant=minbase", "bookworm", base, mirror)
    shutil.copy("/etc/resolv.conf", os.path.join(base, "etc/resolv.conf"))
    run("chroot", base, "env", "-i", "PATH=" + PATH, "DEBIAN_FRONTEND=noninteractive", "sh", "-c",
        "apt-get update -qq && apt-get install -y -qq --no-install-recommends " + " ".join(CHROOT_PACKAGES))
    run("chroot", base, "apt-get", "clean")
    with open(marker, "w") as f:
        f.write(" ".join(CHROOT_PACKAGES))
    return base


class System:
    """A copy of the base system with /proc, /sys and /dev mounted."""

    def __init__(self, root):
        self.root = root
        self.mounted = []

    def __enter__(self):
        shutil.copy("/etc/resolv.conf", os.path.join(self.root, "etc/resolv.conf"))
        for kind, source, target in (("proc", "proc", "proc"), ("rbind", "/sys", "sys"), ("bind", "/dev", "dev"),
                                     ("bind", "/dev/pts", "dev/pts")):
            path = os.path.join(self.root, target)
            os.makedirs(path, exist_ok=True)
            run("mount", *(["-t", "proc"] if kind == "proc" else ["--" + kind]), source, path)
            self.mounted.append(path)
        return self

    def __exit__(self, *exception):
        for path in reversed(self.mounted):
            subprocess.run(["umount", "-l", path], capture_output=True)

    def run(self, command, check=True, user=None, env=()):
        """A shell command inside, as root or as `user`, with a clean environment."""
        home = "/root" if user is None else f"/home/{user}"
        prefix = ["chroot", self.root] + (["runuser", "-u", user, "--"] if user else [])
        result = subprocess.run(prefix + ["env", "-i", "PATH=" + PATH, "HOME=" + home, "LANG=C.UTF-8",
                                          "USER=" + (user or "root"), "LOGNAME=" + (user or "root"),
                                          "DEBIAN_FRONTEND=noninteractive", *env, "sh", "-c", command],
                                capture_output=True, text=True, timeout=900)
        if check and result.returncode != 0:
            raise Failure(f"in the system: {command} ended with {result.returncode}:\n"
                          f"{result.stdout[-6000:]}{result.stderr[-6000:]}")
        return result

    def installed_version(self):
        return self.run("dpkg-query -W -f='${Version}' vantrel").stdout

    def runs(self, phase):
        """Each user's and root's run of the installed program (two_runs.py)."""
        for user in USERS + [None]:
            cells = f"/var/tmp/vantrel-test/cells-{user or 'root'}.json"
            result = self.run(f"xvfb-run -a -s '-screen 0 1280x1024x24 -dpi 96' dbus-run-session -- "
                              f"python3 /var/tmp/vantrel-test/two_runs.py /usr/bin/vantrel --{phase}-only {cells}",
                              check=False, user=user, env=["PYTHONPATH=/var/tmp/vantrel-test"])
            print(f"  {user or 'root'}: {(result.stdout.strip().splitlines() or [''])[-1]}")
            if result.returncode != 0:
                raise Failure(f"the {phase} run of {user or 'root'} failed:\n{result.stdout}{result.stderr}")

    def values_files(self):
        found = {}
        for home in [f"home/{u}" for u in USERS] + ["root"]:
            path = os.path.join(self.root, home, ".local/share/Vantrel/vantrel.dat")
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    found[home] = f.read()
        return found


def build_next_revision(packages, version, work, log):
    """The same source package with a new Debian revision, built as Debian
    builds it (without its tests: they ran when N was built)."""
    upstream, revision = version.rsplit("-", 1)
    next_version = f"{upstream}-{int(revision) + 1}"
    tree = os.path.join(work, "next")
    run("dpkg-source", "--extract", os.path.join(packages, f"vantrel_{version}.dsc"), tree)
    changelog = os.path.join(tree, "debian/changelog")
    with open(changelog, encoding="utf-8") as f:
        previous = f.read()
    date = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime())
    with open(changelog, "w", encoding="utf-8") as f:
        f.write(f"vantrel ({next_version}) unstable; urgency=medium\n\n  * Rebuilt for the upgrade test.\n\n"
                f" -- Vantrel Inc. <support@vantrel.com>  {date}\n\n{previous}")
    env = dict(os.environ, DEB_BUILD_OPTIONS="nocheck", DEB_BUILD_PROFILES="nocheck")
    if os.path.isdir("/usr/lib/ccache"):
        env["PATH"] = "/usr/lib/ccache:" + env["PATH"]
    return next_version, subprocess.Popen(["dpkg-buildpackage", "-us", "-uc", "-b", f"-j{os.cpu_count()}"],
                                          cwd=tree, env=env, stdout=log, stderr=subprocess.STDOUT)


def throwaway_key(gnupg):
    os.makedirs(gnupg, mode=0o700)
    env = dict(os.environ, GNUPGHOME=gnupg)
    run("gpg", "--batch", "--pinentry-mode", "loopback", "--passphrase", "", "--quick-gen-key",
        "Vantrel test archive <archive@vantrel.invalid>", "ed25519", "sign", "1d", env=env)
    listed = run("gpg", "--batch", "--with-colons", "--list-secret-keys", env=env)
    return re.search(r"^fpr:+([0-9A-F]+):", listed, re.M).group(1), env


def package_tests(system, source):
    """debian/tests as autopkgtest runs them on an installed testbed."""
    tree = "/var/tmp/vantrel-source"
    for part in ("debian/tests", "tests/system/two_runs.py", "tests/support/xwindow.py"):
        target = os.path.join(system.root, tree.lstrip("/"), part)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        (shutil.copytree if os.path.isdir(os.path.join(source, part)) else shutil.copy)(
            os.path.join(source, part), target)
    with open(os.path.join(source, "debian/tests/control"), encoding="utf-8") as f:
        stanzas = [dict(re.findall(r"^(\S+):\s*((?:.*\n?)(?:[ \t].*\n?)*)", stanza, re.M))
                   for stanza in f.read().split("\n\n") if stanza.strip()]
    for stanza in stanzas:
        depends = [d.strip() for d in stanza.get("Depends", "").replace("\n", " ").split(",") if d.strip()]
        system.run("apt-get install -y -qq " + " ".join(d.split()[0] for d in depends))
        needs_root = "needs-root" in stanza.get("Restrictions", "")
        for test in stanza["Tests"].split():
            scratch = f"/var/tmp/autopkgtest-{test}"
            system.run(f"rm -rf {scratch} && mkdir {scratch}" + ("" if needs_root else f" && chown {USERS[0]} {scratch}"))
            result = system.run(f"cd {tree} && debian/tests/{test}", check=False,
                                user=None if needs_root else USERS[0], env=[f"AUTOPKGTEST_TMP={scratch}"])
            if result.returncode != 0 or (result.stderr.strip() and "allow-stderr" not in stanza.get("Restrictions", "")):
                raise Failure(f"autopkgtest {test} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
            print(f"  autopkgtest {test}: {result.stdout.strip().splitlines()[-1]}")


def refuses_tampering(system, repository, next_version, arch):
    """A package whose bytes differ from the signed index, and a Release whose
    signature fails, are refused."""
    deb = os.path.join(repository, "pool/main", f"vantrel_{next_version}_{arch}.deb")
    with open(deb, "rb") as f:
        original = f.read()
    tampered = bytearray(original)
    tampered[len(tampered) // 2] ^= 0xFF
    try:
        with open(deb, "wb") as f:
            f.write(tampered)
        system.run("apt-get clean")
        result = system.run("apt-get install -y --reinstall vantrel", check=False)
        if result.returncode == 0 or "Hash Sum mismatch" not in result.stdout + result.stderr:
            raise Failure(f"apt installed a package whose checksum does not match ({result.returncode}):\n"
                          f"{result.stdout}{result.stderr}")
        print("  a package with a wrong checksum: refused (Hash Sum mismatch)")
    finally:
        with open(deb, "wb") as f:
            f.write(original)

    release = os.path.join(repository, "dists/stable")
    for name in ("InRelease", "Release"):
        path = os.path.join(release, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("Label: Vantrel", "Label: Vantrel (changed)"))
    result = system.run("apt-get update", check=False)
    said = result.stdout + result.stderr
    # apt keeps the indices it had (and says so); the changed Release must not be among them.
    taken = system.run("grep -l 'Vantrel (changed)' /var/lib/apt/lists/*vantrel* || true").stdout.strip()
    if taken or not re.search(r"BADSIG|is not signed|signatures were invalid", said):
        raise Failure(f"apt accepted a Release whose signature does not verify ({result.returncode}, "
                      f"taken into {taken or 'nothing'}):\n{said}")
    print("  a Release whose signature does not verify: refused, the previous indices kept")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    source, packages, work = (os.path.abspath(a) for a in sys.argv[1:])
    if os.geteuid() != 0:
        print("SKIPPED: the upgrade test makes a Debian system with debootstrap and needs root")
        return 0
    version = run("dpkg-parsechangelog", "-l", os.path.join(source, "debian/changelog"), "-S", "Version").strip()
    arch = run("dpkg", "--print-architecture").strip()
    if not os.path.isfile(os.path.join(packages, f"vantrel_{version}_{arch}.deb")):
        print(f"FAILED: no vantrel_{version}_{arch}.deb in {packages} (make package builds it)")
        return 1
    started = time.monotonic()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    root = os.path.join(work, "root")
    build_log = open(os.path.join(work, "next-build.log"), "w")
    try:
        fingerprint, gpg_env = throwaway_key(os.path.join(work, "gnupg"))
        next_version, next_build = build_next_revision(packages, version, work, build_log)
        base = base_system()
        run("cp", "-a", base + "/.", root)
        repository = root + REPOSITORY_IN_CHROOT
        url = "file:" + REPOSITORY_IN_CHROOT
        run("make", "-s", "-C", source, "repository", f"BUILD={packages}", f"REPOSITORY={repository}",
            f"SIGNING_KEY={fingerprint}", f"REPOSITORY_URL={url}", env=gpg_env)
        scripts = os.path.join(root, "var/tmp/vantrel-test")
        os.makedirs(scripts)
        os.chmod(scripts, 0o1777)
        for script in (os.path.join(HERE, "two_runs.py"), os.path.join(SUPPORT, "xwindow.py")):
            shutil.copy(script, scripts)

        with System(root) as system:
            # Added as a user adds it: the .sources file, then apt.
            shutil.copy(os.path.join(repository, "vantrel.sources"),
                        os.path.join(root, "etc/apt/sources.list.d/vantrel.sources"))
            system.run("apt-get update -qq && apt-get install -y -qq vantrel")
            if system.installed_version() != version:
                raise Failure(f"apt installed vantrel {system.installed_version()}, not {version}")
            print(f"installed {version} from the repository")
            for user in USERS:
                system.run(f"useradd --create-home --shell /bin/sh {user}")
            system.runs("first")
            kept = system.values_files()
            if len(kept) != len(USERS) + 1:
                raise Failure(f"not every user's prices were kept: {sorted(kept)}")

            if next_build.wait() != 0:
                build_log.flush()
                with open(build_log.name, encoding="utf-8", errors="replace") as f:
                    raise Failure(f"building {next_version} failed:\n{f.read()[-6000:]}")
            run(os.path.join(source, "tools/apt-repository.sh"), repository, fingerprint, url,
                *glob.glob(os.path.join(work, f"vantrel*_{next_version}_{arch}.deb")), env=gpg_env)
            system.run("apt-get update -qq && apt-get upgrade -y -qq")
            if system.installed_version() != next_version:
                raise Failure(f"after the upgrade vantrel is {system.installed_version()}, not {next_version}")
            print(f"upgraded to {next_version}")
            system.runs("second")
            if system.values_files() != kept:
                raise Failure("the upgrade or the second runs changed the users' values files")
            package_tests(system, source)
            refuses_tampering(system, repository, next_version, arch)
        print(f"apt upgrade: {version} to {next_version} kept the prices of {', '.join(USERS)} and root; "
              f"tampering refused ({time.monotonic() - started:.0f} s)")
        return 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        if "next_build" in locals() and next_build.poll() is None:
            next_build.kill()
        build_log.close()
        # Never removed while anything is mounted inside (/dev, /sys).
        with open("/proc/mounts") as mounts:
            if any(line.split()[1].startswith(root + "/") for line in mounts):
                print(f"note: {root} still has mounts; {work} is left in place")
            else:
                shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
