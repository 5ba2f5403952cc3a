"""The program's look on desktops with a dark or a high-contrast theme.

Run under Xvfb on a session bus of its own (the window driver finds the
controls over AT-SPI), with Debian's qt6ct, python3-xlib and xdotool:

    xvfb-run -a dbus-run-session -- desktop_themes_test.py VANTREL EMPTY_WINDOW ARTEFACT_DIR

The program runs once on the plain desktop and once on each desktop of
DESKTOPS, whose theme reaches every Qt program as a desktop hands it over:
qt6ct as the platform theme, with its configuration in the user's
XDG_CONFIG_HOME naming a colour scheme and a style. Each run starts from a
values file and clicks Calculate; the main window with the signal and the
Help window must show the same pixels as on the plain desktop, the entry
field's background and frame included (only its blinking text cursor is
left out). The empty Qt window with one line of text must look otherwise on
each such desktop: the theme does reach an ordinary program. Screenshots of
both windows of every run are kept in ARTEFACT_DIR.
"""

import os
import shutil
import sys
import tempfile

from desktop_fonts_test import empty_window_picture, set_x_resources, vantrel_pictures
from xwindow import Screen, check, exit_code_beside_empty_window


# White and yellow on black; every bevel white. One colour per role, in
# QPalette's order, for each of the active, disabled and inactive states.
HIGH_CONTRAST = ", ".join(["#ffffffff", "#ff000000", "#ffffffff", "#ffffffff", "#ffffffff", "#ffffffff",
                           "#ffffffff", "#ffffffff", "#ffffffff", "#ff000000", "#ff000000", "#ffffffff",
                           "#ffffff00", "#ff000000", "#ff00ffff", "#ffff00ff", "#ff000000", "#ffffffff",
                           "#ff000000", "#ffffff00", "#ffffffff"])

# name: (colour scheme, style)
DESKTOPS = {
    "qt6ct's darker colour scheme": ("/usr/share/qt6ct/colors/darker.conf", "Fusion"),
    "a high-contrast colour scheme and the Windows style": (None, "Windows"),
}

QT6CT_SETTINGS = """[Appearance]
color_scheme_path=%s
custom_palette=true
style=%s
standard_dialogs=default
"""


def text_cursor(main):
    """Where the entry field's text cursor blinks: at the left of the empty field."""
    field = main.rect("Price")
    return field.part(2, 2, 6, field.height - 4)


def desktop_environment(folder, scheme, style):
    """The variables that give a desktop that theme."""
    os.makedirs(os.path.join(folder, "qt6ct"))
    if scheme is None:
        scheme = os.path.join(folder, "high-contrast.conf")
        with open(scheme, "w") as colours:
            colours.write("[ColorScheme]\n")
            for state in ("active_colors", "disabled_colors", "inactive_colors"):
                colours.write("%s=%s\n" % (state, HIGH_CONTRAST))
    with open(os.path.join(folder, "qt6ct", "qt6ct.conf"), "w") as settings:
        settings.write(QT6CT_SETTINGS % (scheme, style))
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": folder,
            "XDG_CACHE_HOME": os.path.join(folder, "cache")}


def run(vantrel, empty_window, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vantrel-desktop-themes-")
    screen = Screen()
    try:
        set_x_resources(screen, b"")
        plain = vantrel_pictures(screen, vantrel, {}, artefacts, "theme-plain", masked=text_cursor)
        plain_text = empty_window_picture(screen, empty_window, work, {})
        for number, (name, (scheme, style)) in enumerate(DESKTOPS.items()):
            desktop = os.path.join(work, "desktop-%d" % number)
            os.makedirs(desktop)
            environment = desktop_environment(desktop, scheme, style)
            check(empty_window_picture(screen, empty_window, work, environment) != plain_text,
                  "on the desktop with %s, the empty window looks as on the plain one: that desktop proves "
                  "nothing" % name)
            pictures = vantrel_pictures(screen, vantrel, environment, artefacts, "theme-%d" % number,
                                        masked=text_cursor)
            for what, seen in pictures.items():
                check(seen == plain[what], "on the desktop with %s, the %s looks otherwise than on the plain one "
                      "(screenshots in %s)" % (name, what, artefacts))
        print("desktop themes: %d themes, the same pictures" % len(DESKTOPS))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(exit_code_beside_empty_window(run))
