#!/usr/bin/env python3
"""End to end: the whole chase played from the keyboard on the real program, as a person who uses
no mouse plays it: Space alone, 23 times, since the focus follows the chase from each button to the
next; on the way, Help's box and the About window each take the focus and give it back. Then the
reward window, and the menu by F10, arrows and access keys. Usage: keyboard.py [--wine PREFIX]
FERVOLINO"""

import sys
import time

from desktop import ABOUT_TITLE, BOX_TITLE, MAIN_TITLE, REWARD_TITLE, WALK, MainWindow, expect, run

HELP_BEFORE = 8  # before this press, Ctrl+H and its box
ABOUT_BEFORE = 15  # before this one, Ctrl+S and the About window


def expect_focus(desktop, title, when, timeout=5.0):
    """The focus on the window titled so, or on its way there: a window that has just been mapped
    is given the focus a moment later, by the window manager or by the program."""
    deadline = time.monotonic() + timeout
    while (focused := desktop.focused()) != title and time.monotonic() < deadline:
        time.sleep(0.02)
    expect(focused == title, f"{when}, the focus is on {focused!r}, not on {title!r}")


def keyboard(desktop, fervolino):
    program = fervolino.start(desktop)
    main_window = MainWindow(desktop)
    desktop.focus(main_window.window)
    for number, (name, column, row) in enumerate(WALK, start=1):
        showing = main_window.wait_for_buttons([(column, row)])
        expect(showing == [(column, row)],
               f"before key press {number}: expected {name} alone in {(column, row)}, "
               f"saw buttons in {showing}")
        if number == HELP_BEFORE:
            desktop.keys("ctrl+h")
            desktop.wait_for(BOX_TITLE)
            expect_focus(desktop, BOX_TITLE, "with Help's box up")
            desktop.keys("Return")
            desktop.wait_for(BOX_TITLE, count=0)
            expect_focus(desktop, MAIN_TITLE, "once Help's box was dismissed")
        if number == ABOUT_BEFORE:
            desktop.keys("ctrl+s")
            about = desktop.wait_for(ABOUT_TITLE)[0]
            expect_focus(desktop, ABOUT_TITLE, "with the About window just opened")
            desktop.close(about)
            desktop.wait_for(ABOUT_TITLE, count=0)
            desktop.focus(main_window.window)
        # No Tab: the button that shows has the focus, and Space presses it.
        desktop.keys("space")
    reward = desktop.wait_for(REWARD_TITLE)[0]
    expect_focus(desktop, REWARD_TITLE, "with the reward window just opened")
    print("Space alone played the whole chase, through Help's box and the About window, to the "
          "reward window, which took the focus")

    # The menu from the keyboard: F10 to the menu bar, Right to Ajuda, Down to open it, then
    # the access key of Help, and Return for its box.
    desktop.close(reward)
    desktop.wait_for(REWARD_TITLE, count=0)
    desktop.focus(main_window.window)
    desktop.keys("F10", "Right", "Down", "h")
    desktop.wait_for(BOX_TITLE)
    expect_focus(desktop, BOX_TITLE, "with Help's box up")
    desktop.keys("Return")
    desktop.wait_for(BOX_TITLE, count=0)
    # And Exit the same way: F10 opens File, x chooses Exit.
    expect_focus(desktop, MAIN_TITLE, "once Help's box was dismissed")
    desktop.keys("F10", "Down", "x")
    desktop.wait_for(BOX_TITLE)
    expect_focus(desktop, BOX_TITLE, "with Exit's box up")
    desktop.keys("Return")
    status = program.wait(timeout=10)
    expect(status == 0, f"the program ended with status {status}")
    print("F10, arrows and access keys reached Help and Exit, and Exit ended the program with "
          "status 0")


if __name__ == "__main__":
    sys.exit(run(keyboard, sys.argv[1:]))
