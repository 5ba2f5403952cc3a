"""The built program in a real X window, driven like a user drives it.

Run under Xvfb on a session bus of its own, with Debian's python3-xlib,
xdotool, python3-gi and gir1.2-atspi-2.0:

    xvfb-run -a dbus-run-session -- real_window_test.py VANTREL ARTEFACT_DIR [--dpi 120]

The program is copied alone into a folder of its own and started from a
third one; its controls are found by what it tells AT-SPI. Ten prices are
typed with real key events, Calculate is clicked with a real mouse click,
and the window is closed the way a close box closes it (a WM_DELETE_WINDOW
request). The values file must then hold the ten prices; after a restart the
cells must show them again. Ten prices with five decimals, of which the
cells show four, must give the same signal and shares after a restart, and
an Add then keeps the older ones as stored. From stored prices, Adds of texts that are no
price (an empty field; pastes of 1,091,000, 1,09.50, a non-breaking space
inside, a letter O, fullwidth digits, 1e5000; 309 typed digits) must each be
heard as "Not a price:" and the reason, which a tip under the field shows and which goes by
itself, and change neither the cells, the chart, the field's text nor, after
a restart, the stored prices; a spreadsheet cell, "1.5" and a line break,
pasted with the middle button, must go in as 1.5. A paste of 1,0910 and a
non-breaking space goes in as 1.0910; a column of ten prices pasted at once
makes the ladder, first line oldest, and a column with one line that is no
price, or with an empty line inside, adds nothing and leaves the field as it
was; a broker's column of grouped prices (1,093.50) makes the ladder. Under
a 256 MB address-space limit a 5 MB paste is refused as too long, and the
price added before it is saved at the close box. Two more runs start from values files whose
prices give Buy and Sell: in the first, Help is clicked, its window must
stand centred over the main window and keep the main window from taking a
click until its Ok button closes it, and then a typed price must reach the
cells; in both, Calculate must draw the prediction arrow in the signal's
colour, one step on from the chain of prices, ending at the prediction that
the chart's description gives. A screenshot of each run and of the Help
window is kept in ARTEFACT_DIR. With --dpi the desktop announces that
density (Xft.dpi, as desktops do) and the whole window must scale by
dpi / 96.
"""

import argparse
import os
import re
import struct
import sys

from xwindow import (MAIN_TITLE, PRICES_NEWEST_FIRST, SIGNAL_COLOURS, TYPED, MainWindow, Notices, ProgramFolder, Screen,
                     applications, check, children, exit_code, paste, poll, screenshot, showing, text_of, type_prices,
                     top_level, values_file_bytes, xdotool)

WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
GRAY = (128, 128, 128)
LIME = (0, 255, 0)
BLUE = (0, 0, 255)

# Newest first. Only rises, also with 110 added: Buy. Falls of 1: Sell.
RISING = [109, 108, 107, 106, 105, 104, 103, 102, 101, 100]
FALLING = [100, 101, 102, 103, 104, 105, 106, 107, 108, 109]


def described_chart(main):
    """The prices (oldest first) and the prediction that the chart is described with."""
    text = main.description("Price chart")
    match = re.fullmatch(r"Prices, oldest first: (.*)\. Prediction: (.*)\.", text)
    check(match, "the chart is described as %r" % text)
    return [float(price) for price in match.group(1).split(", ")], float(match.group(2))


def bounds(rows, colour):
    """(left, top, right, bottom) of the pixels of that colour, or None."""
    xs = [x for row in rows for x, pixel in enumerate(row) if pixel == colour]
    ys = [y for y, row in enumerate(rows) if colour in row]
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def check_prediction_arrow(main, colour, prices):
    """The chart, described with these prices and a prediction, draws the
    prediction arrow in the signal's colour as one more step of the chain of
    silver arrows, ending where the chain's own scale puts the prediction:
    the chain's top and bottom rows stand for its highest and lowest price.
    The arrows' heads and tails stand out of their ends by a few pixels,
    so each end may be off by 2 % of the chart's size."""
    described, prediction = described_chart(main)
    check(described == list(reversed(prices)), "the chart shows the prices %s, not %s" % (described, prices[::-1]))
    rows = main.region("Price chart")
    width, height = len(rows[0]), len(rows)
    chain, arrow = bounds(rows, SILVER), bounds(rows, colour)
    check(chain and arrow, "the chart shows no chain (%s) or no arrow in %s (%s)" % (chain, colour, arrow))
    step = (chain[2] - chain[0]) / (len(prices) - 1)
    newest, highest, lowest = prices[0], max(prices), min(prices)
    row = chain[1] + (highest - prediction) * (chain[3] - chain[1]) / (highest - lowest)
    seen = arrow[1] if prediction > newest else arrow[3]
    for what, place, expected, size in (("starts", arrow[0], chain[2], width),
                                        ("ends", arrow[2], chain[2] + step, width),
                                        ("points to the prediction %g" % prediction, seen, row, height)):
        check(abs(place - expected) <= 0.02 * size,
              "the prediction arrow %s at %d, not at %d (chain %s, arrow %s)" % (what, place, expected, chain, arrow))


def rest_pointer(main):
    """Moves the pointer from Calculate, just clicked, to the chart, away from
    every button, and waits for Calculate to lose its hot look."""
    hot = main.region("Calculate")
    main.move_to("Price chart")
    poll("Calculate to lose its hot look", lambda: main.region("Calculate") != hot)


def calculated(main):
    """What a Calculate changes: the signal shown, the share line (its text
    and its pixels) and the chart's description."""
    return main.signal(), main.find("shares").get_name(), main.region("shares"), main.description("Price chart")


def check_help(screen, main, artefacts, suffix):
    """Help opens a second window centred over the main window, which takes
    no click until the Help window's Ok button closes it."""
    left, top = main.origin()
    main_size = screen.size(main.window)
    before = calculated(main)
    check(before[0] is None, "a signal is shown before Calculate: %s" % before[0])

    help_window = main.open_help()
    check(screen.find_window(main.program.pid, MAIN_TITLE) is not None, "the main window went away")
    help_size = screen.size(help_window.window)
    expected_size = tuple(help_window.at(value) for value in help_window.logical_size)
    check(help_size == expected_size, "the Help window is %s, not %s" % (help_size, expected_size))
    help_left, help_top = help_window.origin()
    # Twice the distance between the centres, in whole pixels.
    off_centre = (2 * help_left + help_size[0] - 2 * left - main_size[0],
                  2 * help_top + help_size[1] - 2 * top - main_size[1])
    check(abs(off_centre[0]) <= 2 and abs(off_centre[1]) <= 2,
          "the Help window at %s is not centred over the main window at %s" % ((help_left, help_top), (left, top)))
    screenshot(os.path.join(artefacts, "real-window-help%s.png" % suffix))

    # A click on Calculate meanwhile. The pointer then goes on to the Ok
    # button; once that shows its hot look, the click before it has been
    # dealt with too.
    main.click("Calculate")
    ok_normal = help_window.region("Ok")
    help_window.move_to("Ok")
    poll("the Ok button's hot look", lambda: help_window.region("Ok") != ok_normal)
    check(calculated(main) == before, "a click on Calculate behind the Help window showed a signal, "
          "changed the shares or drew a prediction: %s" % (calculated(main)[::3],))

    help_window.press_ok()
    check(main.signal() is None, "the click on Calculate ran once the Help window had closed")


def run_signal(screen, folder, stored, expected, artefacts, name, suffix, help_then_typed=None):
    """A run from a values file: Calculate shows the expected signal and draws
    the prediction arrow in its colour. With help_then_typed, Help is opened
    and closed first, and then that price is typed and added."""
    folder.write_values(stored)
    main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
    cells = main.painted_cells()
    prices = stored
    if help_then_typed is not None:
        check_help(screen, main, artefacts, suffix)
        # Keys reach the entry field again once the Help window is gone.
        type_prices([str(help_then_typed)])
        poll("the price typed after Help to reach the cells", lambda: main.region("cells") != cells)
        prices = [help_then_typed] + stored[:-1]
    signal = main.calculate()
    check(signal == SIGNAL_COLOURS[expected], "the prices %s gave %s" % (prices, signal))
    check_prediction_arrow(main, expected, prices)
    rest_pointer(main)
    screenshot(os.path.join(artefacts, "real-window-%s%s.png" % (name, suffix)))
    code = main.close()
    check(code == 0, "the %s run ended with %s:\n%s" % (name, code, main.program.output()))
    return signal


# Adds of texts that are no price: (what, how the text reaches the field, the
# text, the key or button that adds it, the reason given).
NOT_PRICES = [
    ("empty field", None, "", "Return", "the field is empty"),
    ("pasted 1,091,000", "paste", "1,091,000", "Add", "the text has a comma; leave out thousands separators"),
    ("pasted 1,09.50", "paste", "1,09.50", "Return", "the text has thousands separators in the wrong places"),
    ("pasted non-breaking space inside", "paste", "1\u00a0091", "Return", "the text has a blank or tab inside"),
    ("pasted letter O", "paste", "1.O9", "Add", "the text has a letter or sign"),
    ("pasted fullwidth digits", "paste", "\uff11.\uff10\uff19", "Return", "the text has a letter or sign"),
    ("309 typed digits", "type", "2" + "0" * 308, "Return", "the text is too large"),
    ("pasted 1e5000", "paste", "1e5000", "Return", "the text is too large"),
]


def shown_tip(pid):
    """The text of the program's tip while one shows, or None: a window of
    its own, which screen readers see as a label at the top."""
    return next((window.get_name() for app in applications(pid) for window in children(app)
                 if window is not None and window.get_role_name() == "label" and showing(window)), None)


def ladder_seen(main, pixels_of_the_chart=True):
    """What shows the ladder: the cells' texts and pixels, the chart's
    description and pixels. The tip under the entry field stands over the
    chart's top while it shows."""
    return ([cell.get_name() for cell in main.find("cells")], main.region("cells"), main.description("Price chart"),
            main.region("Price chart") if pixels_of_the_chart else None)


def run_adds_of_no_price(screen, folder, artefacts, suffix):
    """From stored prices, each Add of a text that is no price is heard as
    "Not a price" and changes nothing: the cells and the chart stay, the
    field keeps the text, and the stored prices come back after a restart.
    A spreadsheet cell's line break stays out of the field when it is pasted
    with the middle button too, so that its price goes in, and is heard as
    that price."""
    folder.write_values(PRICES_NEWEST_FIRST)
    main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
    cells = main.painted_cells()
    notices = Notices(main.program.pid)
    field = main.find("Price")
    before = ladder_seen(main)
    xdotool("windowfocus", "--sync", main.window.id)
    for heard, (what, how, text, by, reason) in enumerate(NOT_PRICES, start=1):
        xdotool("key", "ctrl+a", "BackSpace")
        poll("the field to be emptied before the %s" % what, lambda: text_of(field) == "")
        if how == "paste":
            paste(text, lambda: text_of(field) == text)
        elif how == "type":
            xdotool("type", "--delay", 5, text)
            poll("the %s in the field" % what, lambda: text_of(field) == text)
        if by == "Add":
            main.click("Add")
        else:
            xdotool("key", by)
        said = notices.wait("the Add of the %s to be heard" % what, heard)
        check(said == "Not a price: " + reason, "the Add of the %s was heard as %r" % (what, said))
        tip = poll("the reason under the field", lambda: shown_tip(main.program.pid))
        check(tip == said, "after the Add of the %s the tip says %r" % (what, tip))
        if heard == 1:
            screenshot(os.path.join(artefacts, "real-window-reason%s.png" % suffix))
        check(text_of(field) == text, "after the Add of the %s the field holds %r" % (what, text_of(field)))
        check(ladder_seen(main, False) == before[:3] + (None,), "the Add of the %s changed the cells or the chart: %s"
              % (what, ladder_seen(main)[::2]))
    screenshot(os.path.join(artefacts, "real-window-no-price%s.png" % suffix))
    poll("the reason to go by itself", lambda: shown_tip(main.program.pid) is None)
    check(ladder_seen(main) == before, "the Adds that are no price changed the chart")
    notices.close()
    check(main.close() == 0, "the run of Adds that are no price did not end cleanly")
    check(folder.read_values() == values_file_bytes(PRICES_NEWEST_FIRST),
          "the Adds that are no price changed the values file")

    main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
    poll("the restarted window's cells to show the stored prices", lambda: main.region("cells") == cells)
    notices = Notices(main.program.pid)
    field = main.find("Price")
    xdotool("windowfocus", "--sync", main.window.id)
    # With the middle button, as X desktops paste what is selected.
    main.move_to("Price")
    paste("1.5\n", lambda: text_of(field) == "1.5", middle_button=True)
    xdotool("key", "Return")
    said = notices.wait("the Add of the pasted cell to be heard", 1)
    check(said == "1.5", "the Add of the pasted cell was heard as %r" % said)
    check([cell.get_name() for cell in main.find("cells")][-1] == "1.5", "the pasted price is not the newest")
    notices.close()
    check(main.close() == 0, "the run with the pasted cell did not end cleanly")
    check(folder.read_values() == values_file_bytes([1.5] + PRICES_NEWEST_FIRST[:-1]),
          "the pasted cell's price was not saved as the newest")


COLUMN = ["1.0901", "1.0912", "1.0903", "1.0914", "1.0905", "1.0916", "1.0907", "1.0918", "1.0909", "1.0920"]


def run_pasted_column(screen, folder, artefacts, suffix):
    """A price from a web page, with a comma and a non-breaking space, goes
    in cleaned. A column of ten prices, oldest first, pasted at once makes
    the ladder, the newest in the newest cell; a column with one line that
    is no price adds nothing and leaves the field as it was."""
    folder.write_values(PRICES_NEWEST_FIRST)
    main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
    main.painted_cells()
    notices = Notices(main.program.pid)
    field = main.find("Price")
    xdotool("windowfocus", "--sync", main.window.id)
    paste("1,0910\u00a0", lambda: text_of(field) == "1.0910")
    xdotool("key", "Return")
    said = notices.wait("the Add of the pasted price to be heard", 1)
    check(said == "1.0910", "the Add of the pasted price was heard as %r" % said)

    xdotool("type", "7")
    poll("the typed 7 in the field", lambda: text_of(field) == "7")
    paste("\r\n".join(COLUMN) + "\r\n", lambda: [c.get_name() for c in main.find("cells")] == COLUMN)
    check(text_of(field) == "7", "the column's paste changed the field to %r" % text_of(field))
    notices.wait("the column to be heard", 2)
    screenshot(os.path.join(artefacts, "real-window-column%s.png" % suffix))
    ladder = ladder_seen(main)

    bad = COLUMN[:2] + ["1.09O3"] + COLUMN[3:]
    paste("\n".join(bad), lambda: shown_tip(main.program.pid) is not None)
    said = notices.wait("the refused column to be heard", 3)
    check(said == "Not a price: line 3 has a letter or sign", "the refused column was heard as %r" % said)
    check(ladder_seen(main, False) == ladder[:3] + (None,), "the refused column changed the cells or the chart")
    check(text_of(field) == "7", "the refused column changed the field to %r" % text_of(field))

    # A spreadsheet column with one empty cell, a missing quote: nothing
    # goes in, and the tip names the gap.
    gap = COLUMN[:4] + [""] + COLUMN[5:]
    paste("\r\n".join(gap) + "\r\n",
          lambda: shown_tip(main.program.pid) == "Not a price: line 5 is empty")
    said = notices.wait("the column with a gap to be heard", 4)
    check(said == "Not a price: line 5 is empty", "the column with a gap was heard as %r" % said)
    check(ladder_seen(main, False) == ladder[:3] + (None,), "the column with a gap changed the cells or the chart")
    check(text_of(field) == "7", "the column with a gap changed the field to %r" % text_of(field))

    # A broker's page quotes gold with grouped thousands.
    paste("\n".join(BROKERS_COLUMN) + "\n",
          lambda: [c.get_name() for c in main.find("cells")] == BROKERS_CELLS)
    said = notices.wait("the broker's column to be heard", 5)
    check(said == "10 prices added, the newest 1099.45", "the broker's column was heard as %r" % said)
    notices.close()
    check(main.close() == 0, "the run with the pasted column did not end cleanly")
    check(folder.read_values() == values_file_bytes([float(price) for price in reversed(BROKERS_CELLS)]),
          "the broker's column was not saved newest first")


# Oldest first, as a broker's page lists them; the cells show them ungrouped.
BROKERS_COLUMN = ["1,093.50", "1,094.25", "1,092.75", "1,095.00", "1,096.10", "1,094.90", "1,097.35", "1,098.05",
                  "1,096.60", "1,099.45"]
BROKERS_CELLS = [price.replace(",", "") for price in BROKERS_COLUMN]

# An address-space limit that the program lives within, and a paste that
# would not fit into it many times over if it were copied whole.
ADDRESS_SPACE = 256 * 1024 * 1024
HUGE_PASTE = 5 * 1024 * 1024


def run_huge_paste(screen, folder, artefacts, suffix):
    """Under a 256 MB address-space limit, a 5 MB paste is refused with its
    reason before anything of it is copied, and the program goes on: the
    price added before it is saved at the close box."""
    folder.write_values(PRICES_NEWEST_FIRST)
    main = MainWindow(screen, folder.start(cwd=folder.elsewhere, prefix=("prlimit", "--as=%d" % ADDRESS_SPACE, "--")))
    main.painted_cells()
    notices = Notices(main.program.pid)
    field = main.find("Price")
    xdotool("windowfocus", "--sync", main.window.id)
    type_prices(["42"])
    check(notices.wait("the Add of 42 to be heard", 1) == "42", "the Add of 42 was not heard as its price")
    paste(("1.0910\n" * (HUGE_PASTE // 7 + 1))[:HUGE_PASTE],
          lambda: shown_tip(main.program.pid) == "Not a price: the text is too long to be prices")
    said = notices.wait("the huge paste to be heard", 2)
    check(said == "Not a price: the text is too long to be prices", "the huge paste was heard as %r" % said)
    check(text_of(field) == "", "the huge paste left %r in the field" % text_of(field))
    screenshot(os.path.join(artefacts, "real-window-huge-paste%s.png" % suffix))
    check(top_level(main.program.pid, "Vantrel") is None, "a box stands over the window after the huge paste")
    notices.close()
    check(main.close() == 0, "the run with the huge paste did not end cleanly:\n%s" % main.program.output())
    check(folder.read_values() == values_file_bytes([42] + PRICES_NEWEST_FIRST[:-1]),
          "the price added before the huge paste was not saved")


# EUR/USD with five decimals, as brokers quote it, newest first: the cells
# show four, yet a restart must give the same signal and shares.
FIVE_DECIMALS = [1.08496, 1.08536, 1.08481, 1.08472, 1.08507, 1.08536, 1.08584, 1.08600, 1.08575, 1.08635]


def run_restart_keeps_the_result(screen, folder):
    """Ten five-decimal prices typed and calculated; after a restart, the
    same Calculate must show the same caption and shares, and an Add must
    save the nine older prices as they were stored, bit for bit."""
    def result(main):
        main.calculate()
        return main.signal_caption().get_name(), main.find("shares").get_name()

    if os.path.exists(folder.values_path):
        os.remove(folder.values_path)
    main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
    main.painted_cells()
    main.enter_prices(["%.5f" % price for price in reversed(FIVE_DECIMALS)])
    typed = result(main)
    check(main.close() == 0, "the run with five decimals did not end cleanly")
    check(folder.read_values() == values_file_bytes(FIVE_DECIMALS), "the five-decimal prices were not saved")

    main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
    main.painted_cells()
    restarted = result(main)
    check(restarted == typed, "after a restart Calculate shows %s, before it %s" % (restarted, typed))
    main.enter_prices(["1.085"])
    check(main.close() == 0, "the restarted run with five decimals did not end cleanly")
    check(folder.read_values() == values_file_bytes([1.085] + FIVE_DECIMALS[:-1]),
          "an Add after the restart changed the loaded prices")


def run(executable, artefacts, dpi, sanitized=False):
    os.makedirs(artefacts, exist_ok=True)
    suffix = "" if dpi == 96 else "-%ddpi" % dpi
    screen = Screen()
    if dpi != 96:
        screen.announce_dpi(dpi)
    with ProgramFolder(executable, "vantrel-real-window-") as folder:
        # First run: no values file yet.
        main = MainWindow(screen, folder.start(cwd=folder.elsewhere))

        title, legacy_title = screen.title(main.window)
        check(title == MAIN_TITLE, "the window's _NET_WM_NAME is %r" % title)
        check(legacy_title == MAIN_TITLE, "the window's WM_NAME is %r" % legacy_title)
        check(main.scale == dpi / 96, "the window is scaled by %g, not by %g" % (main.scale, dpi / 96))
        expected_size = tuple(main.at(value) for value in main.logical_size)
        check(screen.size(main.window) == expected_size,
              "the window is %s, not %s" % (screen.size(main.window), expected_size))
        root_size = (screen.root.get_geometry().width, screen.root.get_geometry().height)
        left, top = main.origin()
        centred = ((root_size[0] - expected_size[0]) // 2, (root_size[1] - expected_size[1]) // 2)
        check(abs(left - centred[0]) <= 1 and abs(top - centred[1]) <= 1,
              "the window stands at %s, not centred at %s" % ((left, top), centred))

        cells_before = main.painted_cells()

        # Keys go to the focus window; the pointer rests on the chart.
        main.move_to("Price chart")
        main.enter_prices(TYPED)

        # The indicator's colour shows that Calculate has run.
        signal = main.calculate()
        rest_pointer(main)
        screenshot(os.path.join(artefacts, "real-window%s.png" % suffix))

        # The look, sampled where the controls stand (away from the caption
        # texts): the Help button's gradient and bottom line, the footer
        # bar's gradient left of its link, the oldest cell's etched frame
        # on white.
        help_button, footer, cells = main.rect("Help"), main.rect("footer"), main.rect("cells")
        samples = {
            "Help button, top row": (help_button.point(-5, 0), WHITE),
            "Help button, bottom line": (help_button.point(-5, -1), GRAY),
            "footer bar, top row": (footer.point(footer.width // 10, 0), WHITE),
            "footer bar, bottom row": (footer.point(footer.width // 10, -1), SILVER),
            "cell inside": (cells.point(5, -4), WHITE),
        }
        for name, (place, colour) in samples.items():
            seen = main.pixel(place)
            check(seen == colour, "%s at %s is %s, not %s" % (name, place, seen, colour))
        frame = main.pixel(cells.point(0, 10))
        check(frame != WHITE, "the cell frame at %s is white" % (cells.point(0, 10),))

        cells_typed = main.region("cells")
        check(cells_typed != cells_before, "the cells did not change after typing ten prices")

        code = main.close()
        check(code == 0, "the program ended with %s:\n%s" % (code, main.program.output()))

        data = folder.read_values()
        check(data == values_file_bytes(PRICES_NEWEST_FIRST),
              "the values file holds %r" % (struct.unpack("<%dd" % (len(data) // 8), data[:len(data) // 8 * 8]),))
        check(sorted(os.listdir(folder.folder)) == ["vantrel", "vantrel.dat"],
              "the program's folder holds %s" % os.listdir(folder.folder))
        check(os.listdir(folder.elsewhere) == [], "the current directory got %s" % os.listdir(folder.elsewhere))

        # Second run: the cells show the stored prices from the start.
        main = MainWindow(screen, folder.start(cwd=folder.elsewhere))
        poll("the restarted window's cells to show the typed prices", lambda: main.region("cells") == cells_typed)
        screenshot(os.path.join(artefacts, "real-window-restarted%s.png" % suffix))
        code = main.close()
        check(code == 0, "the restarted program ended with %s" % code)
        check(folder.read_values() == values_file_bytes(PRICES_NEWEST_FIRST), "the second run changed the values file")

        run_adds_of_no_price(screen, folder, artefacts, suffix)
        run_pasted_column(screen, folder, artefacts, suffix)
        if not sanitized:
            run_huge_paste(screen, folder, artefacts, suffix)
        run_restart_keeps_the_result(screen, folder)

        # Runs that give the other two signals; the first opens Help before Calculate.
        run_signal(screen, folder, RISING, LIME, artefacts, "buy", suffix, help_then_typed=110)
        run_signal(screen, folder, FALLING, BLUE, artefacts, "sell", suffix)
        print("real window: signal %s, title %r, size %s at %s" % (signal, title, expected_size, (left, top)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("artefacts")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--sanitized", action="store_true",
                        help="a sanitizer build, whose runtime cannot start under a memory limit: "
                        "the huge paste under one is left out")
    arguments = parser.parse_args()
    return exit_code(run, os.path.abspath(arguments.executable), arguments.artefacts, arguments.dpi,
                     arguments.sanitized)


if __name__ == "__main__":
    sys.exit(main())
