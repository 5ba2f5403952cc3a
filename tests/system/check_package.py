#!/usr/bin/python3
"""The Debian packages as dpkg-buildpackage builds them from debian/, read
with dpkg-deb and dpkg-source (nothing installed).

Usage: check_package.py SOURCE_DIR PROJECT_VERSION WORK_DIR

Builds the packages into WORK_DIR with tools/debian-package.sh (or into
the folder VANTREL_PACKAGES names, for the goals after it to use, and
copies them), then checks:
exactly the expected files there, with the version of debian/changelog,
which is the project's version with a Debian revision; the binary package's
control fields (name, version, architecture, the libraries and the platform
plugin it depends on, maintainer, section, a description in Debian's form)
and its files: exactly the expected paths under /usr with root as owner and
Debian's modes, a stripped program, a launcher that starts /usr/bin/vantrel
and that desktop-file-validate accepts, an AppStream record that appstreamcli
validates at its most pedantic, a machine-readable copyright file that
covers every bundled face, and a changelog whose newest entry is this
version; the -dbgsym package, which holds the debug symbols of that very
program (the same build id); and the source package, which unpacks.
"""

import fnmatch
import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import xml.etree.ElementTree as ElementTree

APP_ID = "com.vantrel.Vantrel"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# dh_compress gzips the documents larger than 4 kB.
FONT_DOCS = ("README.md", "COPYING-Tahoma.txt.gz", "COPYING-LiberationSans.txt.gz", "COPYING-ComicNeue.txt.gz")
FACES = ("Tahoma-Regular.ttf", "Tahoma-Bold.ttf", "LiberationSans-Bold.ttf", "ComicNeue-Regular.otf")
FACE_SOURCES = ("tahoma.ttf", "tahomabd.ttf", "prepare-font.py")
# The notices of the faces under the LGPL, which must stay files of their own
# that a user can replace, never part of the program.
LGPL_FACES = ("Tahoma-Regular.ttf", "Tahoma-Bold.ttf")

EXPECTED_FILES = {
    "/usr/bin/vantrel": 0o755,
    f"/usr/share/applications/{APP_ID}.desktop": 0o644,
    f"/usr/share/metainfo/{APP_ID}.metainfo.xml": 0o644,
    "/usr/share/man/man1/vantrel.1.gz": 0o644,
    "/usr/share/doc/vantrel/copyright": 0o644,
    "/usr/share/doc/vantrel/changelog.Debian.gz": 0o644,
    "/usr/share/lintian/overrides/vantrel": 0o644,
    **{f"/usr/share/doc/vantrel/fonts/{name}": 0o644 for name in FONT_DOCS},
    # The LGPL faces' source: the original faces and the script that changed them.
    **{f"/usr/share/doc/vantrel/fonts/source/{name}": 0o644 for name in FACE_SOURCES},
    **{f"/usr/share/vantrel/fonts/{name}": 0o644 for name in FACES},
    **{f"/usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png": 0o644 for s in ICON_SIZES},
}

# What appstreamcli may still say of the record at its most pedantic. The id
# keeps its capital: it names the installed launcher, icons and record, which
# desktops' favourites and the record's pairing with its launcher go by, and
# a new id would break them for every installed copy. AppStream 1.0 names
# the developer in <developer>, in place of the <developer_name> it rejects;
# validators before 1.0 (Debian 12's 0.16) call that element unknown.
APPSTREAM_NOTES_KEPT = {("cid-contains-uppercase-letter", "com.vantrel.Vantrel"), ("unknown-tag", "developer")}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL " + message)


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def fields_of(deb, *names):
    return {name: subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True)
            .stdout.rstrip("\n") for name in names}


def build_id(elf):
    found = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "--notes", elf))
    return found.group(1) if found else None


def check_outputs(work, version, arch):
    """Exactly the source package, the two binary packages and the build's records."""
    upstream = version.rsplit("-", 1)[0]
    expected = {f"vantrel_{upstream}.orig.tar.xz", f"vantrel_{version}.debian.tar.xz", f"vantrel_{version}.dsc",
                f"vantrel_{version}_{arch}.deb", f"vantrel-dbgsym_{version}_{arch}.deb",
                f"vantrel_{version}_{arch}.buildinfo", f"vantrel_{version}_{arch}.changes",
                f"vantrel_{version}_{arch}.build"}
    # Beside them, where the build was its own, the record of what it was
    # made from (tools/debian-package.sh), which a shared build keeps to itself.
    made = set(os.listdir(work)) - {".vantrel-package.tree"}
    check(made == expected, f"the build made {sorted(made - expected)} beyond, and lacks {sorted(expected - made)}")


def check_tarball(orig, changelog):
    """The upstream tarball's bytes depend on its files alone: owned by root,
    every date that of the first changelog entry of its version."""
    upstream = os.path.basename(orig).split("_")[1].rsplit(".orig", 1)[0]
    entries = run("dpkg-parsechangelog", "-l", changelog, "--all", "--format", "rfc822")
    stamps = [int(t) for v, t in re.findall(r"^Version: (\S+)\n(?:.+\n)*?Timestamp: (\d+)", entries, re.M)
              if v.rsplit("-", 1)[0] == upstream]
    with tarfile.open(orig) as tar:
        members = tar.getmembers()
    odd = [m.name for m in members if m.mtime != stamps[-1] or m.uid or m.gid or m.uname not in ("", "root")]
    check(not odd, f"the upstream tarball has other dates or owners than its version's: {odd[:5]}")


def check_control(deb, version, arch):
    fields = fields_of(deb, "Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
                       "Homepage", "Depends", "Recommends", "Description")
    expected = {"Package": "vantrel", "Version": version, "Architecture": arch,
                "Section": "misc", "Priority": "optional", "Homepage": "https://vantrel.com/"}
    for name, value in expected.items():
        check(fields[name] == value, f"{name}: {fields[name]!r}, not {value!r}")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields["Maintainer"]) is not None,
          f"Maintainer: {fields['Maintainer']!r} is not 'Name <address>'")

    # From dpkg-shlibdeps: the Qt libraries the program links, with versions;
    # the platform plugins by hand. Debian 13's move to a 64-bit time_t
    # renamed Qt's core library package libqt6core6t64.
    depends = {re.sub(r"t64$", "", d.split()[0]): d for d in (p.strip() for p in fields["Depends"].split(","))}
    for package in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        check(package in depends and "(>=" in depends[package],
              f"Depends lacks a versioned {package}: {fields['Depends']!r}")
    check("qt6-qpa-plugins" in depends, f"Depends lacks qt6-qpa-plugins: {fields['Depends']!r}")
    # The repository's keys and source, which bring the updates and the next
    # key: a Recommends would leave desks without them (--no-install-recommends).
    check("vantrel-archive-keyring" in depends, f"Depends lacks vantrel-archive-keyring: {fields['Depends']!r}")
    # The toolkit's own texts (the entry field's menu) in the desktop's language.
    check(fields["Recommends"] == "qt6-translations-l10n", f"Recommends: {fields['Recommends']!r}")

    # A synopsis line, then the long description, each line within 80 columns.
    lines = fields["Description"].split("\n")
    synopsis, body = lines[0], [line[1:] for line in lines[1:]]
    check(0 < len(synopsis) <= 80 and not synopsis.endswith(".") and not synopsis.lower().startswith("vantrel"),
          f"synopsis {synopsis!r}")
    check(len(body) >= 2 and all(0 < len(line) <= 80 for line in body), f"long description {body!r}")
    check(synopsis not in body, "the long description repeats the synopsis")


def check_files(deb):
    listed = {}
    for line in run("dpkg-deb", "--contents", deb).splitlines():
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        path = path[1:] if path.startswith("./") else path
        if mode.startswith("d"):
            check(mode == "drwxr-xr-x" and owner == "root/root", f"folder {path}: {mode} {owner}")
            continue
        listed[path] = (mode, owner)
    check(set(listed) == set(EXPECTED_FILES),
          f"files: missing {sorted(set(EXPECTED_FILES) - set(listed))}, unexpected {sorted(set(listed) - set(EXPECTED_FILES))}")
    for path, (mode, owner) in listed.items():
        wanted = EXPECTED_FILES.get(path)
        if wanted is None:
            continue
        want = "-rwxr-xr-x" if wanted == 0o755 else "-rw-r--r--"
        check(mode == want and owner == "root/root", f"{path}: {mode} {owner}, not {want} root/root")


def check_copyright(text, source):
    """Machine-readable; every face compiled into the program named by one
    stanza of its own, whose licence has its text; every pattern names a file
    of the sources; no character lost to a wrong encoding."""
    check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
          "the copyright file is not in the machine-readable format")
    check(re.search(r"\s\?\s", text) is None, "the copyright file has a \"?\" standing for a lost character")
    stanzas = [s for s in text.split("\n\n") if s.startswith("Files:")]
    licence_texts = {m.group(1) for m in re.finditer(r"^License: (\S+)\n ", text, re.M)}
    tracked = run("git", "-C", source, "ls-files").split("\n")
    for stanza in stanzas:
        for pattern in stanza.split("\n", 1)[0].split()[1:]:
            check(any(fnmatch.fnmatchcase(name, pattern) for name in tracked),
                  f"the copyright file's pattern {pattern} names no file of the sources")
    for face in sorted(glob.glob(os.path.join(source, "resources/fonts/*.[ot]tf"))):
        name = "resources/fonts/" + os.path.basename(face)
        covering = [s for s in stanzas
                    if any(fnmatch.fnmatchcase(name, p) for p in s.split("\n", 1)[0].split()[1:] if p != "*")]
        check(len(covering) == 1, f"{name} is named by {len(covering)} stanzas of the copyright file")
        for stanza in covering:
            licence = re.search(r"^License: (\S+)", stanza, re.M).group(1)
            check(licence in licence_texts, f"{name}: no text for its licence {licence}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def check_desktop_files(root, source):
    entry = os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")
    with open(entry, encoding="utf-8") as f:
        execs = [line for line in f.read().splitlines() if line.startswith("Exec=")]
    check(execs == ["Exec=/usr/bin/vantrel"], f"the launcher has {execs}")
    validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    check(validated.returncode == 0 and not validated.stdout.strip(),
          f"desktop-file-validate: {validated.stdout}{validated.stderr}")

    record = os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
    validated = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", "--format=yaml", record],
                               capture_output=True, text=True)
    notes = {(re.search(r"^tag: (\S+)", issue, re.M).group(1), " ".join(re.findall(r"^  hint: (.*)", issue, re.M)))
             for issue in re.split(r"^- ", validated.stdout, flags=re.M)[1:]}
    check(validated.returncode == 0 and notes <= APPSTREAM_NOTES_KEPT,
          f"appstreamcli validate --pedantic ({validated.returncode}): {validated.stdout}{validated.stderr}")

    # Each screenshot is a file of the sources, of the size the record gives.
    for image in ElementTree.parse(record).getroot().iter("image"):
        shot = os.path.join(source, "resources/desktop", os.path.basename(image.text))
        size = (int(image.get("width")), int(image.get("height")))
        check(os.path.isfile(shot) and png_size(shot) == size,
              f"the screenshot {image.text} is not a {size} PNG in resources/desktop: {png_size(shot) if os.path.isfile(shot) else 'no file'}")


def name_records(face, wanted):
    """The texts of a TrueType/OpenType name table's records with the given ids."""
    with open(face, "rb") as f:
        data = f.read()
    tables = {data[12 + 16 * i:16 + 16 * i]: struct.unpack(">II", data[20 + 16 * i:28 + 16 * i])
              for i in range(struct.unpack(">H", data[4:6])[0])}
    offset, _ = tables[b"name"]
    count, strings = struct.unpack(">2xHH", data[offset:offset + 6])
    texts = set()
    for i in range(count):
        platform, _, _, name_id, length, at = struct.unpack(">6H", data[offset + 6 + 12 * i:offset + 18 + 12 * i])
        raw = data[offset + strings + at:offset + strings + at + length]
        if name_id in wanted:
            texts.add(raw.decode("utf-16-be") if platform in (0, 3) else raw.decode("latin-1"))
    return texts


def check_faces_apart(program, root, source):
    """The installed faces are the sources' own, and the program holds none of
    the LGPL faces' copyright or licence notices in any encoding."""
    for name in FACES:
        with open(os.path.join(source, "resources/fonts", name), "rb") as a, \
                open(os.path.join(root, "usr/share/vantrel/fonts", name), "rb") as b:
            check(a.read() == b.read(), f"/usr/share/vantrel/fonts/{name} differs from the sources' face")
    with open(program, "rb") as f:
        executable = f.read()
    for name in LGPL_FACES:
        notices = name_records(os.path.join(source, "resources/fonts", name), {0, 13})
        check(notices, f"{name} has no copyright notice to look for")
        for notice in notices:
            for encoding in ("latin-1", "utf-16-be", "utf-16-le"):
                check(notice[:40].encode(encoding) not in executable,
                      f"the program holds the notice {notice[:40]!r} of {name} ({encoding})")


def check_contents(deb, root, source, version):
    run("dpkg-deb", "--extract", deb, root)
    sections = run("readelf", "--section-headers", "--wide", os.path.join(root, "usr/bin/vantrel"))
    check(".symtab" not in sections and ".debug_info" not in sections, "/usr/bin/vantrel is not stripped")
    check_faces_apart(os.path.join(root, "usr/bin/vantrel"), root, source)
    check_desktop_files(root, source)
    with open(os.path.join(root, "usr/share/doc/vantrel/copyright"), encoding="utf-8") as f:
        check_copyright(f.read(), source)
    with gzip.open(os.path.join(root, "usr/share/doc/vantrel/changelog.Debian.gz"), "rt", encoding="utf-8") as f:
        newest = f.readline()
    check(newest.startswith(f"vantrel ({version}) "), f"the changelog's newest entry is {newest.strip()!r}")


def check_debug_symbols(dbgsym, program, root, version):
    """The -dbgsym package belongs to this build of the program: the build id
    it declares, the name of its file and the note in that file are the
    program's own, and the file holds the debugging information."""
    fields = fields_of(dbgsym, "Package", "Version", "Depends", "Build-Ids")
    check(fields["Package"] == "vantrel-dbgsym" and fields["Depends"] == f"vantrel (= {version})",
          f"the debug package is {fields}")
    program_id = build_id(program)
    check(program_id is not None and fields["Build-Ids"] == program_id,
          f"the debug package declares build id {fields['Build-Ids']!r}, the program has {program_id!r}")
    if program_id is None:
        return
    run("dpkg-deb", "--extract", dbgsym, root)
    symbols = os.path.join(root, f"usr/lib/debug/.build-id/{program_id[:2]}/{program_id[2:]}.debug")
    if not os.path.isfile(symbols):
        check(False, f"the debug package has no {symbols[len(root):]}")
        return
    check(build_id(symbols) == program_id, f"{symbols[len(root):]} has build id {build_id(symbols)}")
    check(".debug_info" in run("readelf", "--section-headers", "--wide", symbols),
          f"{symbols[len(root):]} holds no debugging information")


def check_source(dsc, root):
    """The source package unpacks, with debian/ from its own tarball beside the upstream one."""
    with open(dsc, encoding="utf-8") as f:
        fields = dict(re.findall(r"^(Format|Source): (.*)$", f.read(), re.M))
    check(fields == {"Format": "3.0 (quilt)", "Source": "vantrel"}, f"the .dsc has {fields}")
    unpacked = os.path.join(root, "unpacked")
    extracted = subprocess.run(["dpkg-source", "--extract", dsc, unpacked], capture_output=True, text=True)
    check(extracted.returncode == 0, f"dpkg-source --extract failed:\n{extracted.stdout}{extracted.stderr}")
    for path in ("debian/rules", "CMakeLists.txt", "src/Vantrel.cpp"):
        check(os.path.isfile(os.path.join(unpacked, path)), f"the unpacked source lacks {path}")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    source, project_version, work = sys.argv[1:]
    changelog = os.path.join(source, "debian/changelog")
    source_version = run("dpkg-parsechangelog", "-l", changelog, "-S", "Version").strip()
    check(re.fullmatch(re.escape(project_version) + r"-[0-9][0-9a-z.+]*", source_version) is not None,
          f"debian/changelog's version {source_version} is not the project's {project_version} with a Debian revision")
    # Each Debian release gets a build of its own, which sorts after the one before.
    with open("/etc/os-release", encoding="utf-8") as f:
        release = re.search(r"^VERSION_ID=\"?(\d+)", f.read(), re.M).group(1)
    version = f"{source_version}~deb{release}"
    arch = run("dpkg", "--print-architecture").strip()

    shutil.rmtree(work, ignore_errors=True)
    # The tree as it is, uncommitted edits included: a throwaway build, unless
    # VANTREL_PACKAGES names the folder where the later goals look for the
    # packages (CI's build folder): built there, or found there already built
    # from these very files, and copied.
    shared = os.environ.get("VANTREL_PACKAGES")
    build = subprocess.run([os.path.join(source, "tools/debian-package.sh"), "--uncommitted", shared or work],
                           capture_output=True, text=True)
    if build.returncode != 0:
        print(f"tools/debian-package.sh failed ({build.returncode}):\n{build.stdout[-20000:]}{build.stderr}")
        return 1
    if shared:
        print("".join(line + "\n" for line in build.stdout.splitlines() if line.startswith("debian-package:")), end="")
        os.makedirs(work)
        for made in glob.glob(os.path.join(shared, "vantrel_*")) + glob.glob(os.path.join(shared, "vantrel-dbgsym_*")):
            shutil.copy(made, work)
    deb = os.path.join(work, f"vantrel_{version}_{arch}.deb")
    check_outputs(work, version, arch)
    orig = os.path.join(work, f"vantrel_{source_version.rsplit('-', 1)[0]}.orig.tar.xz")
    if os.path.isfile(orig):
        check_tarball(orig, changelog)
    # The package's build runs the engine's and the number library's tests.
    with open(os.path.join(work, f"vantrel_{version}_{arch}.build"), encoding="utf-8", errors="replace") as f:
        ran = re.search(r"100% tests passed, 0 tests failed out of (\d+)", f.read())
    check(ran is not None and int(ran.group(1)) > 0, "the package's build ran no tests of the engine")
    if os.path.isfile(deb):
        root = os.path.join(work, "root")
        check_control(deb, version, arch)
        check_files(deb)
        check_contents(deb, root, source, version)
        dbgsym = os.path.join(work, f"vantrel-dbgsym_{version}_{arch}.deb")
        if os.path.isfile(dbgsym):
            check_debug_symbols(dbgsym, os.path.join(root, "usr/bin/vantrel"), os.path.join(work, "dbgsym"), version)
    dsc = os.path.join(work, f"vantrel_{version}.dsc")
    if os.path.isfile(dsc):
        check_source(dsc, work)
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print(f"{os.path.basename(deb)}: {len(EXPECTED_FILES)} files, control fields and contents as expected, "
          "with its debug symbols and its source package")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
