"""The Windows product (make windows) under Wine, on a virtual display with a
window manager, beside the Debian build of the same sources:

    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" dbus-run-session -- \\
        wine_window_test.py WINDOWS-BUILD DEBIAN-PROGRAM ARTEFACT-DIR

- the signatures of the installer, the program and its libraries;
- the portable copy (the zip): the window maps titled "Vantrel 1.0" at the
  size of the Debian build's window, with its look at the same sampled
  pixels; ten typed prices and Calculate give the Debian build's signal;
  the close box saves the 80-byte file beside the program bit for bit; a
  restart shows the same ladder, and Calculate the same signal and shares;
- a session's end as Wine sends it (WM_QUERYENDSESSION, WM_ENDSESSION)
  saves the typed prices, and so does taskkill without /F (WM_CLOSE);
- the installer: a silent install, the program started from the Start-menu
  entry, an upgrade that keeps the prices, a silent uninstall that leaves
  them.

Wine has no bridge to AT-SPI, so the Windows copy is driven where the
Debian build said over AT-SPI that its controls stand (Layout.of): the two
are made from one layout. Wine runs in a prefix of its own, made once for
the run. Needs wine, openbox, xdotool, python3-xlib, osslsigncode, makensis.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

from Xlib import X, Xatom

from xwindow import (MAIN_TITLE, PRICES_NEWEST_FIRST, TIMEOUT, TYPED, Layout, MainWindow,
                     ProgramFolder, Screen, StartedProcess, check, exit_code, poll, screenshot, type_prices,
                     values_file_bytes, xdotool)

WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
GRAY = (128, 128, 128)
# Wine starts slowly on a busy machine: its waits get more time.
WINE_TIMEOUT = 4 * TIMEOUT


class Wine:
    """A Wine prefix of its own, made on first use, and the programs run in it."""

    def __init__(self, root):
        self.prefix = os.path.join(root, "prefix")
        self.environment = dict(os.environ)
        self.environment.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            # No .NET or HTML runtimes offered, no desktop menus written.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
        })
        for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            self.environment.pop(name, None)
        self.run(["wineboot", "--init"])

    def run(self, command, **options):
        return subprocess.run(command, env=self.environment, check=True, timeout=10 * WINE_TIMEOUT,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **options)

    def start(self, command, cwd):
        return subprocess.Popen(command, env=self.environment, cwd=cwd, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)

    def unix(self, windows_path):
        return self.run(["winepath", "-u", windows_path]).stdout.decode().strip()

    def windows(self, unix_path):
        return self.run(["winepath", "-w", unix_path]).stdout.decode().strip()

    def folder(self, name):
        """A known folder of the prefix's user, as a Unix path."""
        text = self.run(["wine", "cmd", "/c", "echo", "%" + name + "%"]).stdout.decode(errors="replace")
        return self.unix(text.strip().splitlines()[-1])

    def registry(self, key):
        """The values of a registry key, or None where it does not exist."""
        result = subprocess.run(["wine", "reg", "query", key], env=self.environment, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=WINE_TIMEOUT)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode(errors="replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def end_session(self):
        """What Wine sends at a logoff: WM_QUERYENDSESSION and WM_ENDSESSION to every window."""
        self.run(["wineboot", "--end-session"])


class WineProgram(StartedProcess):
    """The Windows program started under Wine; `pid` is that of the Windows
    process, which owns the window (Wine's launcher may be another)."""

    end_timeout = WINE_TIMEOUT
    not_ended = "the program did not end"

    def __init__(self, wine, command, cwd, screen):
        self.process = wine.start(command, cwd)
        self.window = poll("the Wine program's window", lambda: find_window(screen, MAIN_TITLE), WINE_TIMEOUT)
        self.pid = screen.window_pid(self.window)


class WineScreen(Screen):
    def window_pid(self, window):
        owner = window.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
        return owner.value[0] if owner and owner.value else None


def find_window(screen, title):
    for window in screen.top_level_windows():
        try:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            if screen.title(window)[0] == title and window.get_wm_class() == ("vantrel.exe", "vantrel.exe"):
                return window
        except Exception:
            continue
    return None


def window_gone(screen):
    return find_window(screen, MAIN_TITLE) is None


def start_window_manager(screen):
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    poll("the window manager", lambda: screen.root.get_full_property(
        screen.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW))
    return manager


def start(screen, wine, layout, command, cwd):
    program = WineProgram(wine, command, cwd, screen)
    main = MainWindow(screen, program, layout, WINE_TIMEOUT)
    main.painted_cells(WINE_TIMEOUT)
    return main


def type_ladder(main, prices):
    xdotool("windowactivate", "--sync", main.window.id)
    xdotool("windowfocus", "--sync", main.window.id)
    type_prices(prices)


def calculate(main):
    main.click("Calculate")
    return poll("the signal after Calculate", main.signal, WINE_TIMEOUT)


def close(main):
    code = main.close()
    poll("the window to go", lambda: window_gone(main.screen), WINE_TIMEOUT)
    return code


def debian_reference(screen, executable, layout):
    """What the Debian build shows for the typed ladder: its window's size,
    signal, share line and cells, and the sampled pixels."""
    with ProgramFolder(executable, "vantrel-wine-reference-") as folder:
        main = MainWindow(screen, folder.start(cwd=folder.elsewhere, accessible=False), layout)
        main.painted_cells()
        main.enter_prices(TYPED)
        signal = calculate(main)
        reference = {
            "size": screen.size(main.window),
            "signal": signal,
            "shares": shares_region(main),
            "samples": samples(main),
        }
        check(main.close() == 0, "the Debian build did not end cleanly")
        return reference


def shares_region(main):
    """The share line: the row of the window under the cells down to the chart."""
    cells, chart = main.layout.rect("cells"), main.layout.rect("Price chart")
    top = cells.y + cells.height
    return main.region((chart.x, top, chart.width, max(1, chart.y - top)))


def samples(main):
    """The look, sampled where the Debian screen test samples it."""
    help_button, footer, cells = main.layout.rect("Help"), main.layout.rect("footer"), main.layout.rect("cells")
    points = {
        "Help button, top row": help_button.point(-5, 0),
        "Help button, bottom line": help_button.point(-5, -1),
        "footer bar, top row": footer.point(footer.width // 10, 0),
        "footer bar, bottom row": footer.point(footer.width // 10, -1),
        "cell inside": cells.point(5, -4),
        "cell frame": cells.point(0, 10),
    }
    return {name: main.pixel(point) for name, point in points.items()}


def differing(rows, others):
    """How many pixels of two pictures of one size differ, or None where the sizes do."""
    if len(rows) != len(others) or any(len(a) != len(b) for a, b in zip(rows, others)):
        return None
    return sum(a != b for row, other in zip(rows, others) for a, b in zip(row, other))


def check_signatures(build, certificate):
    """Every program and library of the zip, and the installer, carry a
    signature that verifies against the certificate that made it."""
    signed = [glob.glob(os.path.join(build, "Vantrel-*-setup.exe"))[0]]
    signed += [p for p in glob.glob(os.path.join(build, "Vantrel", "**", "*"), recursive=True)
               if p.lower().endswith((".exe", ".dll"))]
    for path in signed:
        result = subprocess.run(["osslsigncode", "verify", "-CAfile", certificate, "-in", path],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=TIMEOUT)
        check(result.returncode == 0 and b"Signature verification: ok" in result.stdout,
              "%s: %s" % (path, result.stdout.decode(errors="replace")[-400:]))
    return len(signed)


def run_portable(screen, wine, layout, reference, build, root, artefacts):
    folder = os.path.join(root, "portable")
    with zipfile.ZipFile(glob.glob(os.path.join(build, "Vantrel-*-win64.zip"))[0]) as archive:
        archive.extractall(folder)
    program = os.path.join(folder, "Vantrel", "Vantrel.exe")
    values = os.path.join(folder, "Vantrel", "Vantrel.dat")
    elsewhere = os.path.join(root, "elsewhere")
    os.makedirs(elsewhere)

    main = start(screen, wine, layout, ["wine", program], elsewhere)
    title, legacy = screen.title(main.window)
    check(title == MAIN_TITLE and legacy == MAIN_TITLE, "the window is titled %r / %r" % (title, legacy))
    size = screen.size(main.window)
    check(size == reference["size"], "the window's client area is %s, the Debian build's %s" % (size, reference["size"]))
    cells_before = main.region("cells")
    type_ladder(main, TYPED)
    signal = calculate(main)
    screenshot(os.path.join(artefacts, "wine-window.png"))
    check(signal == reference["signal"], "Calculate shows %s, the Debian build %s" % (signal, reference["signal"]))
    seen = samples(main)
    for name, colour in reference["samples"].items():
        check(seen[name] == colour, "%s is %s under Wine, %s on Debian" % (name, seen[name], colour))
    shares = shares_region(main)
    shares_differ = differing(shares, reference["shares"])
    cells_typed = main.region("cells")
    check(cells_typed != cells_before, "the cells did not change after typing ten prices")
    check(close(main) == 0, "the program did not end cleanly after the close box")
    check(open(values, "rb").read() == values_file_bytes(PRICES_NEWEST_FIRST),
          "the values file beside the program holds %r" % open(values, "rb").read())
    check(os.listdir(elsewhere) == [], "the current folder got %s" % os.listdir(elsewhere))

    # A restart: the same ladder, and Calculate the same signal and shares.
    main = start(screen, wine, layout, ["wine", program], elsewhere)
    poll("the restarted window's cells to show the typed prices", lambda: main.region("cells") == cells_typed,
         WINE_TIMEOUT)
    check(calculate(main) == signal, "after a restart Calculate shows another signal")
    # The entry field's caret blinks within that row: the same picture comes round.
    poll("the restarted window's share line to show the same shares", lambda: shares_region(main) == shares,
         WINE_TIMEOUT)
    check(close(main) == 0, "the restarted program did not end cleanly")
    check(open(values, "rb").read() == values_file_bytes(PRICES_NEWEST_FIRST), "the restart changed the values file")

    return signal, shares_differ, shares, cells_typed


def run_endings(screen, wine, layout, build, root, cells_typed):
    """A session's end, and taskkill without /F, save what was typed since
    the start, in the portable copy."""
    program = os.path.join(root, "portable", "Vantrel", "Vantrel.exe")
    values = os.path.join(root, "portable", "Vantrel", "Vantrel.dat")
    elsewhere = os.path.join(root, "elsewhere")
    # taskkill without /F asks the window to close.
    os.remove(values)
    main = start(screen, wine, layout, ["wine", program], elsewhere)
    type_ladder(main, TYPED)
    poll("the cells to show the typed prices", lambda: main.region("cells") == cells_typed, WINE_TIMEOUT)
    wine.run(["wine", "taskkill", "/IM", "Vantrel.exe"])
    main.program.wait()
    check(os.path.exists(values) and open(values, "rb").read() == values_file_bytes(PRICES_NEWEST_FIRST),
          "taskkill left %s" % (open(values, "rb").read() if os.path.exists(values) else "no values file"))

    # A session's end as Wine sends it.
    os.remove(values)
    main = start(screen, wine, layout, ["wine", program], elsewhere)
    type_ladder(main, TYPED)
    poll("the cells to show the typed prices", lambda: main.region("cells") == cells_typed, WINE_TIMEOUT)
    wine.end_session()
    main.program.wait()
    check(os.path.exists(values) and open(values, "rb").read() == values_file_bytes(PRICES_NEWEST_FIRST),
          "the session's end left %s" % (open(values, "rb").read() if os.path.exists(values) else "no values file"))

def installed_values(wine, folder):
    """Where an installed copy keeps its prices: in the user's roaming
    application data, or where the store finds the folder the user's own,
    beside the program."""
    candidates = [os.path.join(wine.folder("APPDATA"), "Vantrel", "Vantrel.dat"), os.path.join(folder, "Vantrel.dat")]
    return next((path for path in candidates if os.path.exists(path)), None)


def run_installer(screen, wine, layout, build, root, cells_typed):
    setup = glob.glob(os.path.join(build, "Vantrel-*-setup.exe"))[0]
    version = open(os.path.join(os.path.dirname(__file__), "..", "..", "VERSION")).read().strip()
    wine.run(["wine", setup, "/S"])
    # For all users where Wine's user counts as an administrator, else for the user alone.
    key = next((root_key + r"\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"
                for root_key in ("HKLM", "HKCU")
                if wine.registry(root_key + r"\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel")),
               None)
    check(key is not None, "no entry in the installed apps after the silent install")
    entry = wine.registry(key)
    menu = wine.folder("ProgramData" if key.startswith("HKLM") else "APPDATA")
    check(entry.get("DisplayVersion") == version and entry.get("Publisher") == "Vantrel Inc.",
          "the installed apps' entry holds %s" % entry)
    folder = wine.unix(entry["InstallLocation"])
    check(os.path.isfile(os.path.join(folder, "Vantrel.exe")), "no Vantrel.exe in %s" % folder)
    link = os.path.join(menu, "Microsoft", "Windows", "Start Menu", "Programs", "Vantrel.lnk")
    check(os.path.isfile(link), "no Start-menu entry at %s" % link)

    # Started from the Start menu's entry, as a user starts it.
    main = start(screen, wine, layout, ["wine", "start", wine.windows(link)], root)
    type_ladder(main, TYPED)
    poll("the cells to show the typed prices", lambda: main.region("cells") == cells_typed, WINE_TIMEOUT)
    main.screen.close(main.window)
    poll("the installed program's window to go", lambda: window_gone(screen), WINE_TIMEOUT)
    poll("the installed program to save", lambda: installed_values(wine, folder), WINE_TIMEOUT)
    values = installed_values(wine, folder)
    saved = open(values, "rb").read()
    check(saved == values_file_bytes(PRICES_NEWEST_FIRST), "the installed copy saved %r" % saved)

    # An upgrade: a newer version of the same installer, silently, in place.
    newer = os.path.join(root, "Vantrel-upgrade-setup.exe")
    # Compressed quickly: this copy is never shipped.
    subprocess.run(["makensis", "-V1", "-XSetCompressor /FINAL zlib", "-DVERSION=%s" % bump(version), "-DSTAGE=%s" % os.path.join(build, "Vantrel"),
                    "-DOUTFILE=%s" % newer, "-DSIGN=true",
                    os.path.join(os.path.dirname(__file__), "..", "..", "resources", "windows", "Vantrel.nsi")],
                   check=True, timeout=30 * TIMEOUT, stdout=subprocess.DEVNULL)
    wine.run(["wine", newer, "/S"])
    entry = wine.registry(key)
    check(entry and entry.get("DisplayVersion") == bump(version), "after the upgrade the entry holds %s" % entry)
    check(wine.unix(entry["InstallLocation"]) == folder, "the upgrade went to %s" % entry["InstallLocation"])
    check(open(values, "rb").read() == saved, "the upgrade changed the prices")
    main = start(screen, wine, layout, ["wine", "start", wine.windows(link)], root)
    poll("the upgraded program's cells to show the prices", lambda: main.region("cells") == cells_typed, WINE_TIMEOUT)
    main.screen.close(main.window)
    poll("the upgraded program's window to go", lambda: window_gone(screen), WINE_TIMEOUT)

    # A silent uninstall: the program, its entries and its link go; the prices stay.
    # The uninstaller runs from a copy of itself in the temporary folder, as
    # when started from the installed apps, and the call returns at once.
    wine.run(["wine", os.path.join(folder, "Uninstall.exe"), "/S"])
    poll("the uninstall to remove the program", lambda: not os.path.exists(os.path.join(folder, "Uninstall.exe")),
         WINE_TIMEOUT)
    check(not os.path.exists(os.path.join(folder, "Vantrel.exe")), "the uninstall left Vantrel.exe")
    poll("the uninstall to remove the installed apps' entry", lambda: wine.registry(key) is None, WINE_TIMEOUT)
    check(not os.path.exists(link), "the uninstall left the Start-menu entry")
    check(os.path.exists(values) and open(values, "rb").read() == saved, "the uninstall did not leave the prices")
    return folder, values


def bump(version):
    parts = version.split(".")
    return ".".join(parts[:-1] + [str(int(parts[-1]) + 1)])


def run(build, executable, artefacts):
    os.makedirs(artefacts, exist_ok=True)
    screen = WineScreen()
    layout = Layout.of(screen, executable)
    manager = start_window_manager(screen)
    root = tempfile.mkdtemp(prefix="vantrel-wine-")
    try:
        reference = debian_reference(screen, executable, layout)
        signatures = check_signatures(build, os.environ.get("VANTREL_SIGNING_CA",
                                                            "/var/tmp/vantrel-standin-signing/certificate.pem"))
        wine = Wine(root)
        signal, shares_differ, shares, cells = run_portable(screen, wine, layout, reference, build, root, artefacts)
        folder, values = run_installer(screen, wine, layout, build, root, cells)
        run_endings(screen, wine, layout, build, root, cells)
        print("wine: %d signatures verified; window %s, signal %s as on Debian; share line: %s of %d pixels differ "
              "from Debian's; installed in %s, prices in %s"
              % (signatures, reference["size"], signal, shares_differ, len(shares) * len(shares[0]),
                 folder, values))
    finally:
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=os.path.join(root, "prefix")),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        manager.terminate()
        manager.wait()
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.build), os.path.abspath(arguments.executable),
                     arguments.artefacts)


if __name__ == "__main__":
    sys.exit(main())
