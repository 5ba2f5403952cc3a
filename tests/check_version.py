#!/usr/bin/python3
"""Every file that names the upstream version names the one VERSION holds:
the newest debian/changelog entry (before its Debian revision), the newest
release of the AppStream record, the manual page's title line and the
Windows version record and manifest. CMake reads VERSION itself.

Usage: check_version.py SOURCE_DIR
"""

import os
import re
import sys


def main():
    source = sys.argv[1]

    def read(path):
        with open(os.path.join(source, path), encoding="utf-8") as f:
            return f.read()

    version = read("VERSION").strip()
    dotted = version.replace(".", ",")
    # (file, what is found there, pattern whose group is the version)
    places = [
        ("debian/changelog", "the newest entry", r"\A\S+ \(([^)~-]+)(?:-[^)]*)?\)"),
        ("resources/desktop/com.vantrel.Vantrel.metainfo.xml", "the newest release", r"<release version=\"([^\"]+)\""),
        ("resources/man/vantrel.1", "the title line", r"^\.TH \S+ \S+ \S+ \"Vantrel ([^\"]+)\""),
        ("resources/windows/Vantrel.rc", "FileVersion", r"VALUE \"FileVersion\", \"([^\"]+)\""),
        ("resources/windows/Vantrel.rc", "FILEVERSION", r"FILEVERSION\s+([0-9, ]+)"),
        ("resources/windows/Vantrel.exe.manifest", "the assembly's version", r"assemblyIdentity [^>]*version=\"([^\"]+)\""),
    ]
    wrong = []
    for path, what, pattern in places:
        found = re.search(pattern, read(path), re.M)
        value = found.group(1).replace(" ", "") if found else None
        if value not in (version, dotted):
            wrong.append(f"{path}: {what} is {value!r}, VERSION says {version}")
    for line in wrong:
        print("FAIL " + line)
    if wrong:
        return 1
    print(f"version {version} in every file that names it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
