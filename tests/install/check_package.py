#!/usr/bin/env python3
"""The Debian package as CPack builds it, read with dpkg-deb (nothing installed).

Usage: check_package.py CPACK_CONFIG SOURCE_DIR VERSION WORK_DIR

Builds the package into WORK_DIR, then checks its control fields (name,
version, architecture, the libraries and the platform plugin it depends on,
maintainer, section, a description in Debian's form) and its files: exactly
the expected paths under /usr with root as owner and Debian's modes, a
stripped program, a launcher that starts /usr/bin/vantrel, a machine-readable
copyright file that covers every bundled face, and a changelog whose newest
entry is this version.
"""

import fnmatch
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys

APP_ID = "com.vantrel.Vantrel"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
FONT_DOCS = ("README.md", "COPYING-Tahoma.txt", "COPYING-LiberationSans.txt", "COPYING-ComicNeue.txt")

EXPECTED_FILES = {
    "/usr/bin/vantrel": 0o755,
    f"/usr/share/applications/{APP_ID}.desktop": 0o644,
    f"/usr/share/metainfo/{APP_ID}.metainfo.xml": 0o644,
    "/usr/share/man/man1/vantrel.1.gz": 0o644,
    "/usr/share/doc/vantrel/copyright": 0o644,
    "/usr/share/doc/vantrel/changelog.gz": 0o644,
    **{f"/usr/share/doc/vantrel/fonts/{name}": 0o644 for name in FONT_DOCS},
    **{f"/usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png": 0o644 for s in ICON_SIZES},
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL " + message)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check_control(deb, version):
    fields = {}
    for name in ("Package", "Version", "Architecture", "Maintainer", "Section", "Priority",
                 "Homepage", "Depends", "Description"):
        fields[name] = subprocess.run(["dpkg-deb", "--field", deb, name],
                                      capture_output=True, text=True).stdout.rstrip("\n")
    arch = run("dpkg", "--print-architecture").strip()
    expected = {"Package": "vantrel", "Version": version, "Architecture": arch,
                "Section": "misc", "Priority": "optional", "Homepage": "https://vantrel.com/"}
    for name, value in expected.items():
        check(fields[name] == value, f"{name}: {fields[name]!r}, not {value!r}")
    check(os.path.basename(deb) == f"vantrel_{version}_{arch}.deb", f"the package is named {os.path.basename(deb)}")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+>", fields["Maintainer"]) is not None,
          f"Maintainer: {fields['Maintainer']!r} is not 'Name <address>'")

    # From dpkg-shlibdeps: the Qt libraries the program links, with versions;
    # the platform plugins by hand.
    depends = {d.split()[0]: d for d in (p.strip() for p in fields["Depends"].split(","))}
    for package in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        check(package in depends and "(>=" in depends[package],
              f"Depends lacks a versioned {package}: {fields['Depends']!r}")
    check("qt6-qpa-plugins" in depends, f"Depends lacks qt6-qpa-plugins: {fields['Depends']!r}")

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


def check_contents(deb, root, source, version):
    run("dpkg-deb", "--extract", deb, root)

    sections = run("readelf", "--section-headers", "--wide", os.path.join(root, "usr/bin/vantrel"))
    check(".symtab" not in sections and ".debug_info" not in sections, "/usr/bin/vantrel is not stripped")

    with open(os.path.join(root, f"usr/share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
        execs = [line for line in f.read().splitlines() if line.startswith("Exec=")]
    check(execs == ["Exec=/usr/bin/vantrel"], f"the launcher has {execs}")

    # Every face compiled into the program has a stanza of its own (beyond
    # "Files: *", which is the program's), and the text of its licence.
    with open(os.path.join(root, "usr/share/doc/vantrel/copyright"), encoding="utf-8") as f:
        copyright_text = f.read()
    check(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
          "the copyright file is not in the machine-readable format")
    stanzas = [s for s in copyright_text.split("\n\n") if s.startswith("Files:")]
    licence_texts = {m.group(1) for m in re.finditer(r"^License: (\S+)\n ", copyright_text, re.M)}
    for face in sorted(glob.glob(os.path.join(source, "resources/fonts/*.[ot]tf"))):
        name = "resources/fonts/" + os.path.basename(face)
        covering = [s for s in stanzas
                    if any(fnmatch.fnmatchcase(name, p) for p in s.split("\n", 1)[0].split()[1:] if p != "*")]
        check(len(covering) == 1, f"{name} is named by {len(covering)} stanzas of the copyright file")
        for stanza in covering:
            licence = re.search(r"^License: (\S+)", stanza, re.M).group(1)
            check(licence in licence_texts, f"{name}: no text for its licence {licence}")

    with gzip.open(os.path.join(root, "usr/share/doc/vantrel/changelog.gz"), "rt", encoding="utf-8") as f:
        newest = f.readline()
    check(newest.startswith(f"vantrel ({version}) "), f"the changelog's newest entry is {newest.strip()!r}")


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    config, source, version, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    build = subprocess.run(["cpack", "--config", config, "-B", work], capture_output=True, text=True)
    debs = glob.glob(os.path.join(work, "*.deb"))
    if build.returncode != 0 or len(debs) != 1:
        print(f"cpack failed ({build.returncode}), made {debs}:\n{build.stdout}{build.stderr}")
        return 1
    deb = debs[0]
    check_control(deb, version)
    check_files(deb)
    check_contents(deb, os.path.join(work, "root"), source, version)
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print(f"{os.path.basename(deb)}: {len(EXPECTED_FILES)} files, control fields and contents as expected")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
