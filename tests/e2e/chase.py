#!/usr/bin/env python3
"""End to end: the real program on a real X server, played with real clicks at the buttons'
places, checked from screenshots. Usage: chase.py [--wine PREFIX] FERVOLINO [SCALE]
SCALE, 1 by default, makes the whole walk run on a window that many times larger: Qt's scale
factor, or under Wine the screen's density in multiples of 96 dpi."""

import sys
import time

from desktop import MAIN_TITLE, MainWindow, REWARD_TITLE, WALK, expect, run

HEADLINE_RED = (192, 64, 0)


def chase(desktop, fervolino, scale="1"):
    scale = float(scale)

    def px(value):
        return round(value * scale)

    program = fervolino.start(desktop, scale)
    main_window = MainWindow(desktop, scale)
    # The headline, in its red, in two lines inside its label (393 x 57 px at 96 dpi).
    def headline(shot):
        return shot.colours(main_window.left + px(24), main_window.top + px(16), px(393), px(57))

    shot = desktop.drawn(lambda shot: HEADLINE_RED in headline(shot))
    expect(HEADLINE_RED in headline(shot), "the headline is not drawn in its red")
    lines = shot.text_lines(main_window.left + px(24), main_window.top + px(16), px(393), px(57))
    expect(len(lines) == 2, f"the headline shows in {len(lines)} lines")
    expect(lines[-1][1] < main_window.top + px(16 + 57) - 1, "the headline is cut off")

    for number, (name, column, row) in enumerate(WALK, start=1):
        showing = main_window.wait_for_buttons([(column, row)])
        expect(showing == [(column, row)],
               f"before click {number}: expected {name} alone in {(column, row)}, "
               f"saw buttons in {showing}")
        expect(not desktop.windows(REWARD_TITLE), f"a reward window before click {number}")
        main_window.click_cell(column, row)
    print(f"at scale {scale:g}: 23 clicks walked the chain, one button at a time, c2's cell never used")

    reward = desktop.wait_for(REWARD_TITLE)[0]
    left, top, width, height = desktop.geometry(reward)
    expect(abs(width - px(455)) <= 1 and abs(height - px(460)) <= 1,
           f"reward window is {width} x {height}")
    # Its picture box, clipped at its right edge: 231 px of picture, then 2 px of window. A window
    # is mapped before it is drawn: wait for the picture, not only for the window.
    def picture_shows(shot):
        return len(shot.colours(left + px(104), top + px(256), px(231) - 1, 1)) > 20

    shot = desktop.drawn(picture_shows)
    strip = shot.colours(left + px(104 + 231) + 1, top + px(156), px(2) - 1, px(200))
    expect(picture_shows(shot), "the reward picture does not show")
    expect(len(strip) == 1, "the strip right of the reward picture is not empty")

    # Without a window manager every window opens at the same place: move the reward window
    # aside, so that c25 can be clicked again.
    desktop.move(reward, main_window.left + px(444) + 10, 0)
    for _ in range(3):
        main_window.click_cell(3, 4)
        time.sleep(0.2)
        expect(len(desktop.wait_for(REWARD_TITLE)) == 1, "a second reward window")
    expect(main_window.buttons_showing(desktop.shot()) == [(3, 4)], "c25 moved or vanished")

    desktop.close(reward)
    desktop.wait_for(REWARD_TITLE, count=0)
    main_window.click_cell(3, 4)
    reward = desktop.wait_for(REWARD_TITLE)[0]
    print("c25 brings back the one reward window, and a fresh one once it was closed")

    # Closing the main window leaves the program running with the reward window; closing that
    # one ends it.
    desktop.close(main_window.window)
    desktop.wait_for(MAIN_TITLE, count=0)
    time.sleep(0.5)
    expect(program.poll() is None, "the program ended with the reward window still open")
    desktop.close(reward)
    status = program.wait(timeout=10)
    expect(status == 0, f"the program ended with status {status}: "
                        f"{program.stderr.read().decode(errors='replace')[-3000:]}")
    print("closing the last window ended the program with status 0")


if __name__ == "__main__":
    sys.exit(run(chase, sys.argv[1:]))
