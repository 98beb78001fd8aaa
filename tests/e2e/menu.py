#!/usr/bin/env python3
"""End to end: the menu's shortcuts on the real program under a real X server, checked from
screenshots: Ctrl+H and its box, Ctrl+S and the About window, and Ctrl+W, which thanks the user and
ends the program. Usage: menu.py [--wine PREFIX] FERVOLINO"""

import sys
import time

from desktop import ABOUT_TITLE, BOX_TITLE, MAIN_TITLE, MainWindow, expect, run


def box_up(desktop):
    box = desktop.wait_for(BOX_TITLE)[0]
    left, top, width, height = desktop.geometry(box)

    # A box is mapped before it is drawn: wait for its drawing, not only for its window.
    def shows_something(shot):
        return len(shot.colours(left, top, width, height)) > 2

    expect(shows_something(desktop.drawn(shows_something)), "the message box shows nothing")
    return box


def menu(desktop, fervolino):
    program = fervolino.start(desktop)
    main_window = MainWindow(desktop)
    desktop.focus(main_window.window)

    desktop.keys("ctrl+h")
    box = box_up(desktop)
    desktop.focus(box)
    desktop.keys("Return")
    desktop.wait_for(BOX_TITLE, count=0)
    expect(program.poll() is None, "Help ended the program")
    print("Ctrl+H put up the box, and Return dismissed it")

    desktop.focus(main_window.window)
    desktop.keys("ctrl+s")
    about = desktop.wait_for(ABOUT_TITLE)[0]
    left, top, width, height = desktop.geometry(about)
    expect((width, height) == (357, 452), f"About window is {width} x {height}")
    # The credit text: three lines, each centred in the label (8 px from the left, 345 px wide)
    # within a pixel or two, above the stretched picture.
    def credits(shot):
        return shot.text_lines(left + 8, top + 8, 345, 81)

    shot = desktop.drawn(lambda shot: len(credits(shot)) == 3
                         and len(shot.colours(left + 40, top + 96 + 180, 257, 1)) > 10)
    expect(len(shot.colours(left + 40, top + 96 + 180, 257, 1)) > 10,
           "the About picture does not show")
    lines = credits(shot)
    expect(len(lines) == 3, f"the credit text shows in {len(lines)} lines")
    for line_top, line_bottom, line_left, line_right in lines:
        off_centre = (line_left + line_right) / 2 - (left + 8 + 345 / 2)
        expect(abs(off_centre) <= 3, f"a credit line {off_centre:+.1f} px off centre")
    print("Ctrl+S opened the About window")

    # With a box up, clicks and shortcuts on the program's windows change nothing.
    desktop.move(about, main_window.left + 500, 0)
    desktop.focus(main_window.window)
    desktop.keys("ctrl+h")
    box = box_up(desktop)
    main_window.click_cell(1, 1)
    desktop.click(main_window.left + 600, 200)
    desktop.focus(main_window.window, blocked=True)
    desktop.keys("ctrl+s", "ctrl+w", "ctrl+h")
    time.sleep(0.3)
    expect(len(desktop.windows(BOX_TITLE)) == 1, "a shortcut got past the box")
    desktop.focus(box)
    desktop.keys("Return")
    desktop.wait_for(BOX_TITLE, count=0)
    time.sleep(0.3)
    expect(not desktop.windows(BOX_TITLE), "a shortcut got past the box")
    expect(main_window.buttons_showing(desktop.shot()) == [(1, 1)],
           "a click got past the box")
    expect(len(desktop.windows(ABOUT_TITLE)) == 1, "a second About window")
    print("clicks and shortcuts did nothing while the box was up")

    desktop.focus(main_window.window)
    desktop.keys("ctrl+w")
    box = box_up(desktop)
    expect(program.poll() is None, "Ctrl+W ended the program before its box")
    expect(desktop.windows(MAIN_TITLE), "Ctrl+W closed the main window before its box")
    desktop.focus(box)
    desktop.keys("Return")
    status = program.wait(timeout=10)
    expect(status == 0, f"the program ended with status {status}")
    for title in (MAIN_TITLE, ABOUT_TITLE, BOX_TITLE):
        expect(not desktop.windows(title), f"a window {title!r} is left")
    print("Ctrl+W thanked the user, and Return ended the program with status 0, no window left")


if __name__ == "__main__":
    sys.exit(run(menu, sys.argv[1:]))
