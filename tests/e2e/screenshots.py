#!/usr/bin/env python3
"""Takes the README's screenshots from the real program on a private X server with a window
manager, so that the windows have their frames and icons.
Usage: screenshots.py [--wine PREFIX] FERVOLINO FOLDER [SCALE]
Under Wine the pictures' names begin with "win32-"."""

import os
import sys
import time

from desktop import ABOUT_TITLE, BOX_TITLE, REWARD_TITLE, WALK, MainWindow, run


def save(desktop, window, folder, name):
    time.sleep(0.3)  # let the window manager draw the frame as focused or not
    desktop.save(os.path.join(folder, name), *desktop.frame(window))
    print(f"wrote {name}")


def screenshots(desktop, fervolino, folder, scale="1"):
    scale = float(scale)
    os.makedirs(folder, exist_ok=True)
    prefix = "" if fervolino.window_manager is False else "win32-"
    suffix = "" if scale == 1 else f"-{scale:g}x"
    fervolino.start(desktop, scale)
    main_window = MainWindow(desktop, scale)
    desktop.focus(main_window.window)
    save(desktop, main_window.window, folder, f"{prefix}main-window{suffix}.png")
    if scale != 1:
        return
    for _, column, row in WALK:
        main_window.wait_for_buttons([(column, row)])
        main_window.click_cell(column, row)
    reward = desktop.wait_for(REWARD_TITLE)[0]
    save(desktop, reward, folder, f"{prefix}reward-window.png")
    desktop.close(reward)
    desktop.wait_for(REWARD_TITLE, count=0)

    # The About window and the Help box, each opened by its shortcut.
    for keys, title, name in (("ctrl+s", ABOUT_TITLE, "about-window.png"),
                              ("ctrl+h", BOX_TITLE, "message-box.png")):
        desktop.focus(main_window.window)
        desktop.keys(keys)
        window = desktop.wait_for(title)[0]
        save(desktop, window, folder, prefix + name)
        desktop.close(window)
        desktop.wait_for(title, count=0)


if __name__ == "__main__":
    sys.exit(run(screenshots, sys.argv[1:], window_manager=True))
