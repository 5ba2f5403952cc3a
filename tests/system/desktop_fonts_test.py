"""The program's look and the addresses it opens, on desktops whose fonts are
set up otherwise than the test machine's.

Run under Xvfb on a session bus of its own (the window driver finds the
controls over AT-SPI), with Debian's python3-xlib and xdotool:

    xvfb-run -a dbus-run-session -- desktop_fonts_test.py VANTREL EMPTY_WINDOW ARTEFACT_DIR

The program runs once on the plain desktop and once on each desktop of
DESKTOPS, whose font configuration (a FONTCONFIG_FILE of its own, or a
user's configuration under XDG_CONFIG_HOME) and X resources ask for other
rendering: sub-pixel colour fringes, full hinting, no antialiasing, every
family replaced by a serif face; both are GNOME sessions, whose X resources
Qt reads. Each run starts from a values file and
clicks Calculate; the main window with the signal and the Help window must
show the same pixels as on the plain desktop (the entry field, whose text
cursor blinks, left out). The empty Qt window with one line of text must
show other pixels on each such desktop: the desktops do change what an
ordinary program draws. In every run
a click on the footer link must reach the desktop's opener (an xdg-open of
the test's own, first on PATH) with the product's address and with exactly
the environment the program was started with. Screenshots of both windows
of every run are kept in ARTEFACT_DIR.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

from Xlib import X

from xwindow import (HELP_TITLE, PRICES_NEWEST_FIRST, MainWindow, Program, ProgramFolder, Screen, check,
                     exit_code_beside_empty_window, poll, xdotool)

PRODUCT_SITE = "https://vantrel.com/"

DESKTOP_SETTINGS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  %s
  <match target="pattern">%s</match>
</fontconfig>
"""
SUB_PIXEL_FULL_HINTING = """
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdlight</const></edit>"""
NO_ANTIALIASING_ALL_SERIF = """
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit>"""
INCLUDE_SYSTEM = '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'

# name: (fontconfig settings, where the desktop keeps them, X resources)
# Xft.antialias: 0 stays out of the X resources: Debian 13's Qt gives it
# precedence over every program's own font settings (docs/desktops.md).
DESKTOPS = {
    "sub-pixel rgb and full hinting in FONTCONFIG_FILE, the same in the X resources of a GNOME session": (
        SUB_PIXEL_FULL_HINTING, "FONTCONFIG_FILE",
        b"Xft.antialias:\t1\nXft.hinting:\t1\nXft.hintstyle:\thintfull\nXft.rgba:\trgb\nXft.lcdfilter:\tlcdlight\n"),
    "no antialiasing and every family a serif face in the user's configuration, no hinting and sub-pixel bgr "
    "in the X resources of a GNOME session": (
        NO_ANTIALIASING_ALL_SERIF, "XDG_CONFIG_HOME", b"Xft.hinting:\t0\nXft.hintstyle:\thintnone\nXft.rgba:\tbgr\n"),
}

OPENER = """#!/usr/bin/python3
import json, os, sys
with open(%r, "w") as record:
    json.dump({"arguments": sys.argv[1:], "environment": dict(os.environ)}, record)
"""


def desktop_environment(folder, settings, place):
    """The variables that give a desktop those font settings."""
    text = DESKTOP_SETTINGS % (INCLUDE_SYSTEM if place == "FONTCONFIG_FILE" else "", settings)
    if place == "FONTCONFIG_FILE":
        path = os.path.join(folder, "fonts.conf")
        environment = {"FONTCONFIG_FILE": path}
    else:
        os.makedirs(os.path.join(folder, "fontconfig"))
        path = os.path.join(folder, "fontconfig", "fonts.conf")
        environment = {"XDG_CONFIG_HOME": folder}
    with open(path, "w") as configuration:
        configuration.write(text)
    environment["XDG_CACHE_HOME"] = os.path.join(folder, "cache")
    # Qt takes the X resources' font settings only on such desktops.
    environment["XDG_CURRENT_DESKTOP"] = "GNOME"
    return environment


def set_x_resources(screen, resources):
    screen.root.change_property(screen.atom("RESOURCE_MANAGER"), screen.atom("STRING"), 8,
                                b"Xft.dpi:\t96\n" + resources)
    screen.display.sync()


def picture(screen, window, masked=None):
    """The window's pixels as bytes, a masked rectangle blanked."""
    width, height = screen.size(window)
    image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = bytearray(image.data if isinstance(image.data, bytes) else image.data.encode("latin-1"))
    if masked:
        x, y, w, h = masked
        stride = len(data) // height
        step = stride // width
        for row in range(y, y + h):
            data[row * stride + x * step:row * stride + (x + w) * step] = bytes(w * step)
    return (width, height), bytes(data)


def park_pointer(screen):
    """Away from every window, so no control shows its hot look."""
    geometry = screen.root.get_geometry()
    xdotool("mousemove", "--sync", geometry.width - 1, geometry.height - 1)


def steady_picture(screen, window, what, masked=None):
    last = [None]

    def probe():
        seen = picture(screen, window, masked)
        same = seen == last[0]
        last[0] = seen
        return seen if same else None

    return poll(what, probe, interval=0.1)


def save(screen, window, path):
    subprocess.run(["import", "-window", str(window.id), path], check=True, timeout=20)


def entry_field(main):
    return main.rect("Price")


def vantrel_pictures(screen, executable, environment, artefacts, tag, masked=entry_field):
    """The main window after Calculate, with the part of it that `masked`
    gives blanked, and the Help window of one run; checks the address the
    footer link hands to the desktop on the way."""
    with ProgramFolder(executable, "vantrel-desktop-fonts-") as folder:
        folder.write_values(PRICES_NEWEST_FIRST)
        opener_folder = os.path.join(folder.root, "bin")
        os.makedirs(opener_folder)
        opened = os.path.join(folder.root, "opened.json")
        with open(os.path.join(opener_folder, "xdg-open"), "w") as opener:
            opener.write(OPENER % opened)
        os.chmod(os.path.join(opener_folder, "xdg-open"), 0o755)
        environment = dict(environment, PATH=opener_folder + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"))

        pictures = {}
        with open(os.path.join(folder.root, "output"), "wb") as output:
            main = MainWindow(screen, folder.start(output=output, environment=environment))
        main.painted_cells()

        main.click("Calculate")
        park_pointer(screen)
        pictures["main window"] = steady_picture(screen, main.window, "the main window",
                                                 masked=main.native(masked(main)))

        main.click("Help")
        park_pointer(screen)
        help_window = screen.main_window(main.program.pid, HELP_TITLE)
        pictures["Help window"] = steady_picture(screen, help_window, "the Help window")
        save(screen, help_window, os.path.join(artefacts, "desktop-fonts-help-%s.png" % tag))
        screen.close(help_window)
        poll("the Help window to close", lambda: screen.find_window(main.program.pid, HELP_TITLE) is None)
        save(screen, main.window, os.path.join(artefacts, "desktop-fonts-main-%s.png" % tag))

        main.click("link")
        park_pointer(screen)
        poll("the footer link's address at the desktop's opener", lambda: os.path.exists(opened))
        record = poll("the opener's record", lambda: read_record(opened))
        check(record["arguments"] == [PRODUCT_SITE], "the opener was given %r" % record["arguments"])
        check_same_environment(record["environment"], main.program.environment)

        check(main.close() == 0, "the program did not end cleanly")
    return pictures


def read_record(path):
    try:
        with open(path) as record:
            return json.load(record)
    except (OSError, ValueError):
        return None


def check_same_environment(seen, given):
    added = sorted(set(seen) - set(given))
    lost = sorted(set(given) - set(seen))
    changed = sorted(name for name in set(seen) & set(given) if seen[name] != given[name])
    check(not (added or lost or changed),
          "the opener's environment is not the one the program was given: added %s, lost %s, changed %s"
          % (added, lost, ["%s=%r, not %r" % (n, seen[n], given[n]) for n in changed]))


def empty_window_picture(screen, executable, folder, environment):
    program = Program(executable, folder, arguments=["--text"], environment=environment,
                      output=open(os.devnull, "wb"), accessible=False)
    try:
        window = screen.main_window(program.pid, "Empty window")
        park_pointer(screen)
        seen = steady_picture(screen, window, "the empty window's text")
        screen.close(window)
        check(program.wait() == 0, "the empty window did not end cleanly")
        program = None
        return seen
    finally:
        if program:
            program.kill()


def run(vantrel, empty_window, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vantrel-desktop-fonts-")
    screen = Screen()
    try:
        set_x_resources(screen, b"")
        plain = vantrel_pictures(screen, vantrel, {}, artefacts, "plain")
        plain_text = empty_window_picture(screen, empty_window, work, {})
        for number, (name, (settings, place, resources)) in enumerate(DESKTOPS.items()):
            desktop = os.path.join(work, "desktop-%d" % number)
            os.makedirs(desktop)
            environment = desktop_environment(desktop, settings, place)
            set_x_resources(screen, resources)
            try:
                check(empty_window_picture(screen, empty_window, work, environment) != plain_text,
                      "on the desktop with %s, the empty window's text looks as on the plain one: "
                      "that desktop proves nothing" % name)
                pictures = vantrel_pictures(screen, vantrel, environment, artefacts, "desktop-%d" % number)
            finally:
                set_x_resources(screen, b"")
            for what, seen in pictures.items():
                check(seen == plain[what], "on the desktop with %s, the %s looks otherwise than on the plain one "
                      "(screenshots in %s)" % (name, what, artefacts))
        print("desktop fonts: %d desktops, the same pictures; the opener saw the program's environment"
              % len(DESKTOPS))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(exit_code_beside_empty_window(run))
