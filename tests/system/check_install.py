#!/usr/bin/env python3
"""`cmake --install` into fresh folders, and what a desktop finds there.

Usage: check_install.py CMAKE BUILD_DIR WORK_DIR

Installs the build three times: into a plain folder, into one whose name has
blanks and characters the desktop's Exec rules treat specially, and staged
under DESTDIR for /opt/vantrel as packagers do. Each time the program, its
desktop entry, its AppStream record and its icons must be in their places, and
the entry's Exec line must name the installed program by its full path (never
the staging folder), and the bundled faces must be in share/vantrel/fonts. The entry and the record are validated where
desktop-file-validate and appstreamcli are installed.
"""

import os
import re
import shutil
import struct
import subprocess
import sys

APP_ID = "com.vantrel.Vantrel"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
FACES = ("Tahoma-Regular.ttf", "Tahoma-Bold.ttf", "LiberationSans-Bold.ttf", "ComicNeue-Regular.otf")

failures = []


def fail(case, message):
    failures.append(f"{case}: {message}")
    print(f"FAIL {case}: {message}")


def unescape_string_value(value):
    """The escapes every string value of a desktop entry may hold."""
    out, i = [], 0
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value) and value[i + 1] in escapes:
            out.append(escapes[value[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


RESERVED = set(" \t\n\"'\\><~|&;$*?#()`")


def split_exec(value):
    """The arguments of an Exec value, read as a launcher reads them: quoted
    arguments with their backslash escapes, "%%" for a literal "%"."""
    args, i = [], 0
    while i < len(value):
        if value[i] == " ":
            i += 1
            continue
        arg = []
        if value[i] == '"':
            i += 1
            while True:
                if i >= len(value):
                    raise ValueError("unterminated quote")
                c = value[i]
                if c == '"':
                    i += 1
                    break
                if c == "\\":
                    if i + 1 >= len(value) or value[i + 1] not in '"`$\\':
                        raise ValueError("stray backslash inside quotes")
                    arg.append(value[i + 1])
                    i += 2
                    continue
                arg.append(c)
                i += 1
            if i < len(value) and value[i] != " ":
                raise ValueError("text right after a closing quote")
        else:
            while i < len(value) and value[i] != " ":
                if value[i] in RESERVED:
                    raise ValueError(f"unquoted reserved character {value[i]!r}")
                arg.append(value[i])
                i += 1
        text = "".join(arg)
        if "%" in text.replace("%%", ""):
            raise ValueError("field code in the program's own path")
        args.append(text.replace("%%", "%"))
    return args


def desktop_entry(path):
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line
                continue
            key, _, value = line.partition("=")
            if group == "[Desktop Entry]":
                entry[key] = value
    return entry


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


# AppStream 1.0 names the developer in <developer>, in place of the
# <developer_name> it rejects; validators before 1.0 (Debian 12's 0.16) call
# the new element unknown. That is the one note let pass.
OLDER_APPSTREAM_NOTE = re.compile(r"I: [^:]+:\d+: unknown-tag developer")


def validate(case, tool_args, path):
    tool = shutil.which(tool_args[0])
    if not tool:
        print(f"note: {tool_args[0]} is not installed; {os.path.basename(path)} not validated")
        return
    run = subprocess.run([tool, *tool_args[1:], path], capture_output=True, text=True)
    notes = [line for line in run.stdout.splitlines() if re.match(r"[IWE]: ", line)]
    if run.returncode != 0 and not (notes and all(OLDER_APPSTREAM_NOTE.fullmatch(note) for note in notes)):
        fail(case, f"{tool_args[0]} rejects {path}:\n{run.stdout}{run.stderr}")


def check(cmake, build, case, prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    run = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                         env=env, capture_output=True, text=True)
    if run.returncode != 0:
        fail(case, f"cmake --install failed:\n{run.stdout}{run.stderr}")
        return
    # Where the files land: the prefix, under DESTDIR when staged.
    root = destdir + prefix if destdir else prefix

    program = os.path.join(root, "bin", "vantrel")
    if not (os.path.isfile(program) and os.access(program, os.X_OK)):
        fail(case, f"no executable program at {program}")

    # The faces, where the installed program looks for them from its own folder.
    for face in FACES:
        if not os.path.isfile(os.path.join(root, "share", "vantrel", "fonts", face)):
            fail(case, f"missing {os.path.join(root, 'share', 'vantrel', 'fonts', face)}")

    entry_path = os.path.join(root, "share", "applications", APP_ID + ".desktop")
    metainfo_path = os.path.join(root, "share", "metainfo", APP_ID + ".metainfo.xml")
    for path in (entry_path, metainfo_path):
        if not os.path.isfile(path):
            fail(case, f"missing {path}")

    for size in ICON_SIZES:
        icon = os.path.join(root, "share", "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
        if not os.path.isfile(icon):
            fail(case, f"missing {icon}")
        elif png_size(icon) != (size, size):
            fail(case, f"{icon} is not a {size} x {size} PNG: {png_size(icon)}")

    if os.path.isfile(entry_path):
        entry = desktop_entry(entry_path)
        if entry.get("Icon") != APP_ID:
            fail(case, f"Icon={entry.get('Icon')} names no installed icon")
        raw = entry.get("Exec", "")
        try:
            args = split_exec(unescape_string_value(raw))
        except ValueError as error:
            fail(case, f"Exec={raw} cannot be read: {error}")
        else:
            # The path as it will be once installed, without the staging folder.
            expected = os.path.join(prefix, "bin", "vantrel")
            if args != [expected]:
                fail(case, f"Exec={raw} reads as {args}, not [{expected!r}]")
            elif not RESERVED.intersection(expected) and "%" not in expected and raw != expected:
                fail(case, f"Exec={raw}: a plain path needs no quotes or escapes")
        validate(case, ["desktop-file-validate"], entry_path)
    if os.path.isfile(metainfo_path):
        validate(case, ["appstreamcli", "validate", "--no-net", "--strict"], metainfo_path)
    print(f"{case}: installed into {root}")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    cmake, build, work = sys.argv[1:]
    work = os.path.abspath(work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    check(cmake, build, "plain", os.path.join(work, "plain"))
    check(cmake, build, "awkward name", os.path.join(work, "My Apps $HOME 100% (x)"))
    check(cmake, build, "staged", "/opt/vantrel", destdir=os.path.join(work, "stage"))

    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
