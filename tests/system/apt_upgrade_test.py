#!/usr/bin/env python3
"""The packages delivered as users get them: from the vendor's signed apt
repository, installed, used, upgraded to the next version, in a fresh
Debian of the machine's release, while the repository's key is rotated.

Usage: apt_upgrade_test.py SOURCE_DIR PACKAGES_DIR WORK_DIR
       apt_upgrade_test.py --prepare   (makes the cached system alone)

PACKAGES_DIR holds what `make package` built (version N, from
debian/changelog, with this release's ~debN). Needs root and debootstrap: a
minimal Debian is made once with debootstrap, with the test's display tools
and the Qt libraries, and kept under $VANTREL_CHROOT_CACHE
(/var/tmp/vantrel-chroot); each run works on a copy of it in WORK_DIR,
removed afterwards.

Two throwaway OpenPGP keys, A and B, and three versions of the keyring
package (A; A and B; B) for a file: repository inside the system. `make
repository` publishes N and keyring 1 signed by A, copied by
tools/apt-publish.sh to the folder apt reads. Meanwhile N+1 is built: the
same source package with a new Debian revision. As a user who downloaded
them, apt installs N and the keyring from their .deb files (apt's own
apt-helper downloads them); two users and root each type prices in a first
run (two_runs.py --first-only, under Xvfb). Then, through apt alone:
keyring 2 signed by A and B; N+1 signed by B alone, after which every
user's second run, now of N+1, must show the same prices, whose files are
unchanged. An older InRelease served again is not taken, a Release past
its Valid-Until is refused, and a publish cut off before its signed files
leaves apt updating without a fault, then keyring 3 (B alone) arrives. The
package's own tests (debian/tests) then run there as autopkgtest runs them:
their dependencies installed, as a user without privileges, from the source
tree, with AUTOPKGTEST_TMP. Last, apt must refuse a package whose checksum
does not match the signed index, and a Release whose signature does not
verify.
"""

import fcntl
import glob
import os
import re
import shutil
import subprocess
import sys
import time

from machine import Failure, root_arguments, run, skip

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


def os_release():
    with open("/etc/os-release", encoding="utf-8") as f:
        return dict(re.findall(r'^(\w+)="?([^"\n]*)"?$', f.read(), re.M))


CODENAME = os_release().get("VERSION_CODENAME", "bookworm")
RELEASE = os_release().get("VERSION_ID", "12")


def base_system():
    """The cached minimal Debian of this machine's release with the tools of
    the runs, made once; a run that finds it being made waits for it."""
    base = os.path.join(CACHE, CODENAME)
    os.makedirs(CACHE, exist_ok=True)
    with open(base + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return make_base_system(base)


def make_base_system(base):
    marker = os.path.join(base, ".complete")
    if os.path.isfile(marker) and open(marker).read() == " ".join(CHROOT_PACKAGES):
        return base
    sources = subprocess.run("grep -rhsoE '^(URIs:|deb) +[^ ]+/debian/?( |$)' /etc/apt/sources.list "
                             "/etc/apt/sources.list.d/ | head -n1", shell=True, capture_output=True, text=True)
    mirror = sources.stdout.split()[1] if sources.stdout.split() else "http://deb.debian.org/debian"
    shutil.rmtree(base, ignore_errors=True)
    run("debootstrap", "--variant=minbase", CODENAME, base, mirror)
    shutil.copy("/etc/resolv.conf", os.path.join(base, "etc/resolv.conf"))
    run("chroot", base, "env", "-i", "PATH=" + PATH, "DEBIAN_FRONTEND=noninteractive", "sh", "-c",
        "apt-get update -qq && apt-get install -y -qq --no-install-recommends " + " ".join(CHROOT_PACKAGES))
    run("chroot", base, "apt-get", "clean")
    with open(marker, "w") as f:
        f.write(" ".join(CHROOT_PACKAGES))
    return base


class System:
    """A copy of the base system with /proc, /sys and /dev mounted, and
    `binds`, (folder of this machine, path inside) pairs."""

    def __init__(self, root, binds=()):
        self.root = root
        self.binds = binds
        self.mounted = []

    def __enter__(self):
        shutil.copy("/etc/resolv.conf", os.path.join(self.root, "etc/resolv.conf"))
        for kind, source, target in (("proc", "proc", "proc"), ("rbind", "/sys", "sys"), ("bind", "/dev", "dev"),
                                     ("bind", "/dev/pts", "dev/pts"),
                                     *(("bind", folder, inside.lstrip("/")) for folder, inside in self.binds)):
            path = os.path.join(self.root, target)
            os.makedirs(path, exist_ok=True)
            run("mount", *(["-t", "proc"] if kind == "proc" else ["--" + kind]), source, path)
            self.mounted.append(path)
        return self

    def __exit__(self, *exception):
        for path in reversed(self.mounted):
            subprocess.run(["umount", "-l", path], capture_output=True)

    def run(self, command, check=True, user=None, env=(), timeout=900):
        """A shell command inside, as root or as `user`, with a clean
        environment and no terminal: as cron or a configuration tool runs it,
        a prompt ends in an error instead of waiting."""
        home = "/root" if user is None else f"/home/{user}"
        prefix = ["chroot", self.root] + (["runuser", "-u", user, "--"] if user else [])
        result = subprocess.run(prefix + ["env", "-i", "PATH=" + PATH, "HOME=" + home, "LANG=C.UTF-8",
                                          "USER=" + (user or "root"), "LOGNAME=" + (user or "root"),
                                          "DEBIAN_FRONTEND=noninteractive", *env, "sh", "-c", command],
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)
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

    def users_type_prices(self):
        """Makes the users; each of them and root types prices in a first run. Returns their values files."""
        for user in USERS:
            self.run(f"useradd --create-home --shell /bin/sh {user}")
        self.runs("first")
        kept = self.values_files()
        if len(kept) != len(USERS) + 1:
            raise Failure(f"not every user's prices were kept: {sorted(kept)}")
        return kept

    def values_files(self):
        found = {}
        for home in [f"home/{u}" for u in USERS] + ["root"]:
            path = os.path.join(self.root, home, ".local/share/Vantrel/vantrel.dat")
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    found[home] = f.read()
        return found


def put_test_scripts(root):
    """The scripts that run the program inside, where every user may run them."""
    scripts = os.path.join(root, "var/tmp/vantrel-test")
    os.makedirs(scripts)
    os.chmod(scripts, 0o1777)
    for script in (os.path.join(HERE, "two_runs.py"), os.path.join(SUPPORT, "xwindow.py")):
        shutil.copy(script, scripts)


def remove_work(work, root):
    """Removes the work folder, never while anything is mounted inside its system (/dev, /sys)."""
    with open("/proc/mounts") as mounts:
        if any(line.split()[1].startswith(root + "/") for line in mounts):
            print(f"note: {root} still has mounts; {work} is left in place")
        else:
            shutil.rmtree(work, ignore_errors=True)


def build_next_revision(packages, version, work, log):
    """The same source package with a new Debian revision, built as Debian
    builds it (without its tests: they ran when N was built)."""
    source_version, release = version.split("~deb")
    upstream, revision = source_version.rsplit("-", 1)
    next_version = f"{upstream}-{int(revision) + 1}~deb{release}"
    tree = os.path.join(work, "next")
    run("dpkg-source", "--extract", os.path.join(packages, f"vantrel_{version}.dsc"), tree)
    changelog = os.path.join(tree, "debian/changelog")
    with open(changelog, encoding="utf-8") as f:
        previous = f.read()
    date = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime())
    with open(changelog, "w", encoding="utf-8") as f:
        f.write(f"vantrel ({next_version}) {CODENAME}; urgency=medium\n\n  * Rebuilt for the upgrade test.\n\n"
                f" -- Vantrel Inc. <support@vantrel.com>  {date}\n\n{previous}")
    env = dict(os.environ, DEB_BUILD_OPTIONS="nocheck", DEB_BUILD_PROFILES="nocheck")
    if os.path.isdir("/usr/lib/ccache"):
        env["PATH"] = "/usr/lib/ccache:" + env["PATH"]
        # debhelper gives the build a HOME of its own, where ccache's own folder would not outlive it.
        env.setdefault("CCACHE_DIR", run("ccache", "-k", "cache_dir").strip())
    return next_version, subprocess.Popen(["dpkg-buildpackage", "-us", "-uc", "-b", f"-j{os.cpu_count()}"],
                                          cwd=tree, env=env, stdout=log, stderr=subprocess.STDOUT)


class Keys:
    """Throwaway OpenPGP keys in a keyring of their own, by name."""

    def __init__(self, gnupg, names):
        os.makedirs(gnupg, mode=0o700)
        self.env = dict(os.environ, GNUPGHOME=gnupg)
        self.fingerprints = {}
        for name in names:
            run("gpg", "--batch", "--pinentry-mode", "loopback", "--passphrase", "", "--quick-gen-key",
                f"Vantrel test archive {name} <archive-{name}@vantrel.invalid>", "ed25519", "sign", "1d", env=self.env)
            listed = run("gpg", "--batch", "--with-colons", "--list-secret-keys", env=self.env)
            self.fingerprints[name] = re.findall(r"^fpr:+([0-9A-F]+):", listed, re.M)[-1]
            with open(os.path.join(gnupg, f"{name}.asc"), "w") as f:
                f.write(run("gpg", "--batch", "--armor", "--export", self.fingerprints[name], env=self.env))

    def close(self):
        """Ends the gpg-agent that signing started for this keyring."""
        subprocess.run(["gpgconf", "--kill", "gpg-agent"], env=self.env, capture_output=True)

    def of(self, *names):
        return " ".join(self.fingerprints[name] for name in names)

    def public(self, name):
        return os.path.join(self.env["GNUPGHOME"], f"{name}.asc")

    def signers(self, signed):
        """The fingerprints of the keys whose signatures of the file verify."""
        status = subprocess.run(["gpg", "--batch", "--status-fd", "1", "--verify", signed], env=self.env,
                                capture_output=True, text=True).stdout
        return set(re.findall(r"^\[GNUPG:\] VALIDSIG \S+ \S+ \S+ \S+ \S+ \S+ \S+ \S+ \S+ ([0-9A-F]+)",
                              status, re.M))


class Repository:
    """The vendor's repository (tools/apt-repository.sh) and the folder apt
    reads it from (tools/apt-publish.sh)."""

    def __init__(self, source, master, served, keys):
        self.source, self.master, self.served, self.keys = source, master, served, keys

    def add(self, signers, *packages):
        run(os.path.join(self.source, "tools/apt-repository.sh"), self.master, self.keys.of(*signers), *packages,
            env=self.keys.env)

    def publish(self, until=None):
        run(os.path.join(self.source, "tools/apt-publish.sh"), *(["--until", until] if until else []),
            self.master, self.served)

    def suite(self, root=None):
        return os.path.join(root or self.served, "dists", CODENAME)


def keyring_package(source, work, version, url, keys, *names, codename=CODENAME):
    run(os.path.join(source, "tools/archive-keyring-package.sh"), os.path.join(work, "keyring"), codename,
        str(version), url, *(keys.public(name) for name in names), env=keys.env)
    return os.path.join(work, "keyring", f"vantrel-archive-keyring_{version}~deb{RELEASES[codename]}_all.deb")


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


def candidate(system, package):
    """The version apt would install of the package, from the lists it holds."""
    shown = system.run(f"apt-cache policy {package}").stdout
    return re.search(r"Candidate: (\S+)", shown).group(1)


def keeps_newer_lists(system, repository, snapshot, newest):
    """An older, genuine InRelease (still valid) served again is not taken:
    apt keeps the newer lists, and the candidate stays."""
    current = repository.suite() + ".current"
    os.rename(repository.suite(), current)
    shutil.copytree(snapshot, repository.suite())
    try:
        result = system.run("apt-get update", check=False)
        if candidate(system, "vantrel") != newest:
            raise Failure(f"an older InRelease served again was taken: vantrel's candidate is "
                          f"{candidate(system, 'vantrel')}, not {newest}:\n{result.stdout}{result.stderr}")
        print(f"  an older InRelease served again: not taken, {newest} still the candidate")
    finally:
        shutil.rmtree(repository.suite())
        os.rename(current, repository.suite())


def refuses_expired(system, repository, keys, signer):
    """A Release past its Valid-Until, as a frozen mirror serves it eleven
    days on, is refused with an error, and the lists stay."""
    suite = repository.suite()
    saved = {name: open(os.path.join(suite, name), "rb").read() for name in ("InRelease", "Release", "Release.gpg")}
    stamp = "%a, %d %b %Y %H:%M:%S UTC"
    with open(os.path.join(repository.suite(repository.master), "Release"), encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^Date: .*$", "Date: " + time.strftime(stamp, time.gmtime(time.time() - 11 * 86400)), text, flags=re.M)
    text = re.sub(r"^Valid-Until: .*$", "Valid-Until: " + time.strftime(stamp, time.gmtime(time.time() - 86400)),
                  text, flags=re.M)
    try:
        with open(os.path.join(suite, "Release"), "w", encoding="utf-8") as f:
            f.write(text)
        os.remove(os.path.join(suite, "Release.gpg"))
        run("gpg", "--batch", "--yes", "--local-user", keys.of(signer), "--clearsign", "--output",
            os.path.join(suite, "InRelease"), os.path.join(suite, "Release"), env=keys.env)
        before = system.run("md5sum /var/lib/apt/lists/*vantrel*").stdout
        result = system.run("apt-get update", check=False)
        said = result.stdout + result.stderr
        if result.returncode == 0 or "expired" not in said:
            raise Failure(f"apt took a Release past its Valid-Until ({result.returncode}):\n{said}")
        if system.run("md5sum /var/lib/apt/lists/*vantrel*").stdout != before:
            raise Failure("apt refused an expired Release but changed its lists")
        print(f"  a Release past its Valid-Until: refused ({result.returncode}, "
              f"{next(line for line in said.splitlines() if 'expired' in line).strip()})")
    finally:
        for name, data in saved.items():
            with open(os.path.join(suite, name), "wb") as f:
                f.write(data)


def survives_interrupted_publish(system, repository, keyring, version):
    """A publish cut off after the indices, before the signed Release: a
    client that has not updated since an earlier Release takes the previous
    one without a fault (its indices by hash, where the new ones under
    their own names would not match it), and the whole publish then brings
    the new version."""
    repository.publish(until="indices")
    system.run(f"rm -f /var/lib/apt/lists/*{REPOSITORY_IN_CHROOT.replace('/', '_')}_*")
    result = system.run("apt-get update", check=False)
    said = result.stdout + result.stderr
    if result.returncode != 0 or re.search(r"^(W|E|Err|Warning|Error):", said, re.M):
        raise Failure(f"apt-get update in the middle of a publish ({result.returncode}):\n{said}")
    print("  a publish cut off before its signed files: apt updates without a fault")
    repository.publish()
    system.run("apt-get update -qq && apt-get upgrade -y -qq")
    installed = system.run("dpkg-query -W -f='${Version}' vantrel-archive-keyring").stdout
    if installed != version:
        raise Failure(f"after the whole publish the keyring is {installed}, not {version}")


def refuses_tampering(system, repository, next_version, arch):
    """A package whose bytes differ from the signed index, and a Release whose
    signature fails, are refused."""
    deb = os.path.join(repository.served, "pool/main", f"vantrel_{next_version}_{arch}.deb")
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

    release = repository.suite()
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


RELEASES = {"bookworm": "12", "trixie": "13"}
KEYRING_SOURCE = "/etc/apt/sources.list.d/vantrel.sources"
# The sources an administrator writes by hand for the repository, as Debian
# advises for a third party's (its key in /etc/apt/keyrings): a file of its
# own in either format, the same beside another repository's source, and a
# line added to sources.list beside another's. {url} and {codename} are
# filled in; OTHER is that other repository, a copy on the desk (Debian's
# own sources are set aside, so that the rows need no network).
OTHER = "file:/srv/other-apt"
HAND_MADE = [
    ("vantrel-repo.list", "deb [signed-by=/etc/apt/keyrings/vantrel.asc] {url} {codename} main\n"),
    ("vantrel-repo.sources", "Types: deb\nURIs: {url}/\nSuites: {codename}\nComponents: main\n"
                             "Signed-By: /etc/apt/keyrings/vantrel.asc\n"),
    ("mixed.sources", "Types: deb\nURIs: " + OTHER + "\nSuites: {codename}\nComponents: main\n"
                      "Signed-By: /etc/apt/keyrings/vantrel.asc\n\n# Vantrel\nTypes: deb\nURIs: {url}\nSuites: {codename}\nComponents: main\n"
                      "Signed-By: /etc/apt/keyrings/vantrel.asc\n"),
    ("../sources.list", "deb [signed-by=/etc/apt/keyrings/vantrel.asc] " + OTHER + " {codename} main\n"
                        "deb [signed-by=/etc/apt/keyrings/vantrel.asc] {url} {codename} main\n"),
]


def plain_system(source, codename, root):
    """A copy, at `root`, of the minimal Debian of `codename` that
    tools/debian-chroot.sh makes once and keeps: a desk with nothing of
    Vantrel's on it."""
    run(os.path.join(source, "tools/debian-chroot.sh"), codename, "true")
    run("cp", "-a", os.path.join(CACHE, f"{codename}-base") + "/.", root)
    return root


def quiet_update(system, doing):
    """apt-get update must end with 0 and neither warn nor fail: otherwise
    apt on that desk, Debian's updates included, is in trouble."""
    result = system.run("apt-get update", check=False)
    said = result.stdout + result.stderr
    if result.returncode != 0 or re.search(r"^(W|E|Err|Warning|Error):", said, re.M):
        raise Failure(f"apt-get update {doing} ({result.returncode}):\n{said}")
    return said


def hand_made_sources(system, url, codename):
    """Each source of HAND_MADE, then the keyring package installed through
    it: apt must keep working (a second entry for the repository with other
    options stops it reading any source), and every other entry stays as it
    was."""
    root = system.root
    for name, text in HAND_MADE:
        path = os.path.normpath(os.path.join(root, "etc/apt/sources.list.d", name))
        before = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        with open(path, "w", encoding="utf-8") as f:
            f.write(before + text.format(url=url, codename=codename))
        quiet_update(system, f"with the hand-made {name}")
        installed = system.run("apt-get install -y vantrel-archive-keyring")
        said = installed.stdout + installed.stderr
        quiet_update(system, f"after the keyring package took over the hand-made {name}")
        if not os.path.isfile(root + KEYRING_SOURCE) or "named this repository too" not in said:
            raise Failure(f"the keyring package did not take over the hand-made {name}:\n{said}")
        policy = system.run("apt-cache policy").stdout
        if url not in policy:
            raise Failure(f"after taking over {name} apt does not read the repository:\n{policy}")
        if OTHER in text and OTHER not in policy:
            raise Failure(f"taking over {name} disabled the other repository's entry too:\n{policy}")
        if before:
            with open(path, encoding="utf-8") as f:
                kept = f.read()
            if not kept.startswith(before):
                raise Failure(f"taking over {name} changed its other lines:\n{kept}")
            with open(path, "w", encoding="utf-8") as f:
                f.write(before)
        elif os.path.exists(path):
            os.remove(path)
        elif os.path.exists(path + ".disabled"):
            os.remove(path + ".disabled")
        else:
            raise Failure(f"the hand-made {name} is gone, not moved to {name}.disabled")
        print(f"  Debian {RELEASES[codename]}: a hand-made {os.path.basename(name)}, then the keyring package: "
              f"apt keeps working, the package's source alone names the repository")
        system.run("apt-get purge -y vantrel-archive-keyring")


def removed_not_purged(system, url, codename):
    """The keyring package removed without purging: its source goes quiet
    with its keyring, comes back when the package is installed again, and a
    purge leaves nothing."""
    root = system.root
    system.run(f"apt-get install -y {REPOSITORY_IN_CHROOT}/vantrel-archive-keyring_{codename}.deb")
    quiet_update(system, "with the keyring package installed")
    system.run("apt-get remove -y vantrel-archive-keyring")
    quiet_update(system, "after the keyring package was removed, not purged")
    if os.path.exists(root + KEYRING_SOURCE):
        raise Failure("the keyring package was removed, and its source still names the repository")
    system.run(f"apt-get install -y {REPOSITORY_IN_CHROOT}/vantrel-archive-keyring_{codename}.deb")
    quiet_update(system, "after the keyring package was installed again")
    shown = system.run("apt-cache policy vantrel-archive-keyring").stdout
    if not os.path.isfile(root + KEYRING_SOURCE) or url not in shown:
        raise Failure(f"installed again, the keyring package's source does not name the repository:\n{shown}")
    system.run("apt-get purge -y vantrel-archive-keyring")
    left = glob.glob(root + KEYRING_SOURCE + "*")
    if left:
        raise Failure(f"the purge left {left}")
    print(f"  Debian {RELEASES[codename]}: the keyring removed, its source is quiet; installed again, back; "
          f"purged, gone")


def desks_of_each_release(source, work, keys, url):
    """The desk's own sources and the keyring package, on a fresh Debian 12
    and 13 without Vantrel (the two apts differ)."""
    repository = Repository(source, os.path.join(work, "desks-repository"), None, keys)
    debs = [keyring_package(source, os.path.join(work, f"desks-{codename}"), 1, url, keys, "A", codename=codename)
            for codename in RELEASES]
    repository.add("A", *debs)
    with open(keys.public("A"), encoding="utf-8") as f:
        key = f.read()
    for codename in RELEASES:
        root = plain_system(source, codename, os.path.join(work, f"desk-{codename}"))
        for served in (REPOSITORY_IN_CHROOT, OTHER.split(":", 1)[1]):
            repository.served = root + served
            repository.publish()
        for debian in glob.glob(os.path.join(root, "etc/apt/sources.list*")) + \
                glob.glob(os.path.join(root, "etc/apt/sources.list.d/*")):
            if os.path.isfile(debian):
                os.rename(debian, debian + ".disabled")
        os.makedirs(os.path.join(root, "etc/apt/keyrings"), exist_ok=True)
        with open(os.path.join(root, "etc/apt/keyrings/vantrel.asc"), "w", encoding="utf-8") as f:
            f.write(key)
        with System(root) as system:
            hand_made_sources(system, url, codename)
            removed_not_purged(system, url, codename)
        remove_work(root, root)


def refuses_untrusted_signing(source, repository, keys, first):
    """`make repository` with a key that no keyring package carries (C), and
    a signing run that fails (E, expired): each ends with an error and leaves
    the suite's last signed files as they were, and published."""
    suite = repository.suite(repository.master)
    names = ("InRelease", "Release", "Release.gpg")
    signed = {name: open(os.path.join(suite, name), "rb").read() for name in names}
    result = subprocess.run(["make", "-s", "-C", source, "repository", f"BUILD={first}",
                             f"REPOSITORY={repository.master}", f"SIGNING_KEY={keys.of('C')}"],
                            env=keys.env, capture_output=True, text=True)
    if result.returncode == 0 or "desks would refuse it" not in result.stderr:
        raise Failure(f"make repository signed with a key no desk trusts ({result.returncode}):\n"
                      f"{result.stdout}{result.stderr}")
    print("  signed by a key outside every keyring package: refused by make repository")
    run("gpg", "--batch", "--pinentry-mode", "loopback", "--passphrase", "", "--quick-set-expire", keys.of("E"),
        "seconds=1", env=keys.env)
    time.sleep(2)
    failed = subprocess.run([os.path.join(source, "tools/apt-repository.sh"), repository.master, keys.of("E")],
                            env=keys.env, capture_output=True, text=True)
    if failed.returncode == 0 or "signing" not in failed.stderr:
        raise Failure(f"a signing run with an expired key ended with {failed.returncode}:\n{failed.stderr}")
    now = {name: open(os.path.join(suite, name), "rb").read() for name in names}
    if now != signed or glob.glob(os.path.join(suite, "*.new")):
        raise Failure("a refused or failed signing run changed the suite's signed files")
    repository.publish()
    print("  a signing run that fails: the last signature stays, and is still published")


def skipped_overlap(desk, repository):
    """A desk that installed keyring 1 (A alone) and then stayed off through
    the whole overlap: the repository now lists keyring 3 (B alone), signed
    by A and B until A expires. The desk must update without a warning and
    get keyring 3 with an ordinary upgrade; its apt configuration lets
    unattended-upgrades take the repository too."""
    repository.add("AB")
    repository.publish()
    said = quiet_update(desk, "on a desk that skipped the whole overlap")
    desk.run("apt-get upgrade -y")
    installed = desk.run("dpkg-query -W -f='${Version}' vantrel-archive-keyring").stdout
    if installed != f"3~deb{RELEASE}":
        raise Failure(f"a desk that skipped the overlap has keyring {installed}, not 3:\n{said}")
    quiet_update(desk, "with keyring 3")
    patterns = desk.run("apt-config dump Unattended-Upgrade::Origins-Pattern").stdout
    if '"origin=Vantrel,label=Vantrel"' not in patterns:
        raise Failure(f"unattended-upgrades is not told to take the repository:\n{patterns}")
    print("  a desk that skipped the whole overlap: updates without a warning, gets keyring 3")


def main():
    if sys.argv[1:] == ["--prepare"]:
        if os.geteuid() != 0:
            return skip("making a Debian system with debootstrap needs root", status=0)
        print(f"the upgrade test's Debian {RELEASE}: {base_system()}")
        return 0
    source, packages, work = root_arguments(__doc__, 3,
                                            "the upgrade test makes a Debian system with debootstrap and needs root")
    source_version = run("dpkg-parsechangelog", "-l", os.path.join(source, "debian/changelog"), "-S", "Version").strip()
    version = f"{source_version}~deb{RELEASE}"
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
        keys = Keys(os.path.join(work, "gnupg"), ["A", "B", "C", "E"])
        next_version, next_build = build_next_revision(packages, version, work, build_log)
        base = base_system()
        run("cp", "-a", base + "/.", root)
        url = "file:" + REPOSITORY_IN_CHROOT
        keyrings = [keyring_package(source, work, n, url, keys, *names)
                    for n, names in ((1, "A"), (2, "AB"), (3, "B"))]
        repository = Repository(source, os.path.join(work, "repository"), root + REPOSITORY_IN_CHROOT, keys)
        # N as `make repository` publishes it, with the first keyring.
        first = os.path.join(work, "first")
        os.makedirs(first)
        for deb in glob.glob(os.path.join(packages, f"vantrel*_{version}_{arch}.deb")) + keyrings[:1]:
            shutil.copy(deb, first)
        run("make", "-s", "-C", source, "repository", f"BUILD={first}", f"REPOSITORY={repository.master}",
            f"SIGNING_KEY={keys.of('A')}", env=keys.env)
        repository.publish()
        put_test_scripts(root)
        refuses_untrusted_signing(source, repository, keys, first)
        desks_of_each_release(source, work, keys, url)
        # A second desk, which takes keyring 1 now and nothing more until the overlap is over.
        skipping = plain_system(source, CODENAME, os.path.join(work, "skipping"))

        with System(root) as system, System(skipping, binds=[(repository.served, REPOSITORY_IN_CHROOT)]) as desk:
            desk.run(f"apt-get install -y {REPOSITORY_IN_CHROOT}/vantrel-archive-keyring_{CODENAME}.deb")
            quiet_update(desk, "on the desk that will skip the overlap")
            # As a user who downloaded the package and the keyring: apt
            # installs both from their files, and the keyring's source brings
            # the updates.
            for path in (f"pool/main/vantrel_{version}_{arch}.deb", f"vantrel-archive-keyring_{CODENAME}.deb"):
                system.run(f"/usr/lib/apt/apt-helper download-file {url}/{path} /tmp/{os.path.basename(path)}")
            system.run(f"apt-get install -y -qq /tmp/vantrel_{version}_{arch}.deb "
                       f"/tmp/vantrel-archive-keyring_{CODENAME}.deb && apt-get update -qq")
            if system.installed_version() != version:
                raise Failure(f"apt installed vantrel {system.installed_version()}, not {version}")
            print(f"installed {version} and the keyring from their downloaded files")
            kept = system.users_type_prices()

            # The rotation: the keyring that carries A and B, signed by both.
            repository.add("AB", keyrings[1])
            repository.publish()
            system.run("apt-get update -qq && apt-get upgrade -y -qq")
            snapshot = os.path.join(work, "dists-signed-by-A-and-B")
            shutil.copytree(repository.suite(), snapshot)
            if next_build.wait() != 0:
                build_log.flush()
                with open(build_log.name, encoding="utf-8", errors="replace") as f:
                    raise Failure(f"building {next_version} failed:\n{f.read()[-6000:]}")
            # N+1 signed by B alone.
            repository.add("B", *glob.glob(os.path.join(work, f"vantrel*_{next_version}_{arch}.deb")))
            repository.publish()
            if keys.signers(os.path.join(repository.suite(), "InRelease")) != {keys.of("B")}:
                raise Failure("N+1's InRelease is not signed by B alone")
            system.run("apt-get update -qq && apt-get upgrade -y -qq")
            if system.installed_version() != next_version:
                raise Failure(f"after the upgrade vantrel is {system.installed_version()}, not {next_version}")
            print(f"upgraded to {next_version}, signed by the new key alone, after the keyring that carries both")
            system.runs("second")
            if system.values_files() != kept:
                raise Failure("the upgrade or the second runs changed the users' values files")

            keeps_newer_lists(system, repository, snapshot, next_version)
            refuses_expired(system, repository, keys, "B")
            # The old key goes: keyring 3 carries B alone.
            repository.add("B", keyrings[2])
            survives_interrupted_publish(system, repository, keyrings[2], f"3~deb{RELEASE}")
            system.run("apt-get update -qq")
            print("  keyring 3 (the new key alone) installed; the repository still verifies")
            skipped_overlap(desk, repository)
            package_tests(system, source)
            refuses_tampering(system, repository, next_version, arch)
        print(f"apt upgrade: {version} to {next_version} across a key rotation kept the prices of "
              f"{', '.join(USERS)} and root; hand-made sources taken over; a desk that skipped the overlap "
              f"caught up; untrusted and failed signing, replay, expiry and tampering refused "
              f"({time.monotonic() - started:.0f} s)")
        return 0
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        if "next_build" in locals() and next_build.poll() is None:
            next_build.kill()
        if "keys" in locals():
            keys.close()
        build_log.close()
        for desk in glob.glob(os.path.join(work, "desk-*")) + [os.path.join(work, "skipping")]:
            remove_work(desk, desk)
        remove_work(work, root)


if __name__ == "__main__":
    sys.exit(main())
