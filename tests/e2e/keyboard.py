#!/usr/bin/env python3
"""End to end: the whole chase played from the keyboard on the real program, as a person who uses
no mouse plays it: Tab to the one button showing, Space to press it, 23 times; then the reward
window. Usage: keyboard.py [--wine PREFIX] FERVOLINO"""

import sys

from desktop import BOX_TITLE, REWARD_TITLE, WALK, MainWindow, expect, run


def keyboard(desktop, fervolino):
    program = fervolino.start(desktop)
    main_window = MainWindow(desktop)
    desktop.focus(main_window.window)
    for number, (name, column, row) in enumerate(WALK, start=1):
        showing = main_window.wait_for_buttons([(column, row)])
        expect(showing == [(column, row)],
               f"before key press {number}: expected {name} alone in {(column, row)}, "
               f"saw buttons in {showing}")
        # The button that had the focus hid itself: Tab brings the focus to the one showing.
        if number > 1:
            desktop.keys("Tab")
        desktop.keys("space")
    reward = desktop.wait_for(REWARD_TITLE)[0]
    print("Tab and Space played the whole chase, through to the reward window")

    # The menu from the keyboard: F10 to the menu bar, Right to Ajuda, Down to open it, then
    # the access key of Help, and Return for its box.
    desktop.close(reward)
    desktop.wait_for(REWARD_TITLE, count=0)
    desktop.focus(main_window.window)
    desktop.keys("F10", "Right", "Down", "h")
    box = desktop.wait_for(BOX_TITLE)[0]
    desktop.focus(box)
    desktop.keys("Return")
    desktop.wait_for(BOX_TITLE, count=0)
    # And Exit the same way: F10 opens File, x chooses Exit.
    desktop.focus(main_window.window)
    desktop.keys("F10", "Down", "x")
    box = desktop.wait_for(BOX_TITLE)[0]
    desktop.focus(box)
    desktop.keys("Return")
    status = program.wait(timeout=10)
    expect(status == 0, f"the program ended with status {status}")
    print("F10, arrows and access keys reached Help and Exit, and Exit ended the program with "
          "status 0")


if __name__ == "__main__":
    sys.exit(run(keyboard, sys.argv[1:]))
