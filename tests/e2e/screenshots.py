#!/usr/bin/env python3
"""Takes the README's screenshots from the real program on a private X server with a window
manager, so that the windows have their frames and icons. Usage: screenshots.py FERVOLINO FOLDER"""

import os
import sys
import time

from chase import WALK
from desktop import (ABOUT_TITLE, BOX_TITLE, REWARD_TITLE, Desktop, MainWindow)


def save(desktop, window, folder, name):
    time.sleep(0.3)  # let the window manager draw the frame as focused or not
    desktop.save(os.path.join(folder, name), *desktop.frame(window))
    print(f"wrote {name}")


def main(fervolino, folder, scale):
    os.makedirs(folder, exist_ok=True)
    desktop = Desktop(window_manager=True)
    suffix = "" if scale == 1 else f"-{scale:g}x"
    env = {} if scale == 1 else {"QT_SCALE_FACTOR": f"{scale:g}"}
    try:
        desktop.start([fervolino], env)
        main_window = MainWindow(desktop, scale)
        desktop.focus(main_window.window)
        save(desktop, main_window.window, folder, f"main-window{suffix}.png")
        if scale != 1:
            return 0
        for _, column, row in WALK:
            main_window.wait_for_buttons([(column, row)])
            main_window.click_cell(column, row)
        reward = desktop.wait_for(REWARD_TITLE)[0]
        save(desktop, reward, folder, "reward-window.png")
        desktop.close(reward)
        desktop.wait_for(REWARD_TITLE, count=0)

        # The About window and the Help box, each opened by its shortcut.
        for keys, title, name in (("ctrl+s", ABOUT_TITLE, "about-window.png"),
                                  ("ctrl+h", BOX_TITLE, "message-box.png")):
            desktop.focus(main_window.window)
            desktop.keys(keys)
            window = desktop.wait_for(title)[0]
            save(desktop, window, folder, name)
            desktop.close(window)
            desktop.wait_for(title, count=0)
        return 0
    finally:
        desktop.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 1))
