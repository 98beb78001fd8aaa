#!/usr/bin/env python3
"""End to end, as a screen reader reads the program: its windows, buttons, labels, pictures and
boxes read through the platform's accessibility interface alone, and the whole chase played by what
it says. The Linux build is read through AT-SPI (python3-pyatspi, in a private D-Bus session under
Xvfb), and the chase played with AT-SPI's own Press action; the Windows build under Wine through
Microsoft Active Accessibility (READER.exe, cross-built with the tests), and each button pressed at
the place that the tree gives.
Usage: reader.py FERVOLINO, or reader.py --wine PREFIX FERVOLINO.exe READER.exe"""

import sys
import time

from desktop import (ABOUT, ABOUT_TITLE, BOX_TITLE, COLUMN_LEFT, MAIN, MAIN_TITLE, REWARD,
                     REWARD_TITLE, ROW_TOP, WALK, expect, menu_item, run)

# What a screen reader reads: the labels by their captions, the pictures by their descriptions.
HEADLINE = MAIN["labels"]["Label1"]["caption"]
ABOUT_CREDIT = ABOUT["labels"]["Label1"]["caption"]
REWARD_LABEL = REWARD["labels"]["Label1"]["caption"]
REWARD_PICTURE = REWARD["pictures"]["Picture1"]
ABOUT_PICTURE = ABOUT["pictures"]["Image1"]
HELP_TEXT = menu_item("HelpItem")["box"]
EXIT_TEXT = menu_item("ExitItem")["box"]
# What the whole reading may take before it counts as hung: a guard, not a measure of speed, with
# room for the build under the sanitizers on a loaded machine, and inside CTest's own limit.
LIMIT_SECONDS = 100


class Node:
    """One thing that a screen reader reads: its kind ("button", "text", "picture"), what it
    says (a control's name, a picture's description), whether it shows and has the focus, and its
    place on the screen."""

    def __init__(self, kind, text, showing, focused, place, handle=None):
        self.kind, self.text, self.showing, self.focused = kind, text, showing, focused
        self.place, self.handle = place, handle

    def __repr__(self):
        return f"{self.kind} {self.text!r}{' focused' if self.focused else ''}"


class Window:
    """A top-level window as read: its title, whether it is the active one, where its client area
    begins on the screen, and what it holds."""

    def __init__(self, title, active, origin, nodes, box=False):
        self.title, self.active, self.origin, self.nodes, self.box = title, active, origin, nodes, box

    def texts(self):
        return [node.text for node in self.nodes]


def play(reader, program):
    deadline = time.monotonic() + LIMIT_SECONDS

    def wait(what, probe):
        while True:
            try:
                found = probe()
            except Exception:  # an object that went away while it was read
                found = None
            if found:
                return found
            expect(time.monotonic() < deadline, f"timed out waiting for {what}")
            time.sleep(0.05)

    def window(title, box=False):
        found = [w for w in reader.windows() if w.title == title and w.box == box]
        return found[0] if len(found) == 1 else None

    def picture(win, description):
        found = [n for n in win.nodes if n.text == description]
        expect(len(found) == 1 and found[0].kind in reader.picture_kinds,
               f"the picture of {win.title!r} is not read as {description!r}...: {win.nodes}")
        return found[0].text

    def answer(name):
        """Chooses a menu item that puts up a box, reads what the box says, and presses its OK."""
        item = menu_item(name)
        reader.choose(item)
        box = wait(f"the box of {name}", lambda: window(BOX_TITLE, box=True))
        expect(item["box"] in box.texts(), f"the box of {name} reads {box.texts()}")
        expect(box.active, f"the box of {name} does not have the focus")
        ok = [n for n in box.nodes if n.kind == "button" and n.text == "OK"]
        expect(len(ok) == 1, f"the box of {name} has no button OK: {box.nodes}")
        reader.press(ok[0])

    main = wait(f"the window {MAIN_TITLE!r}", lambda: window(MAIN_TITLE))
    expect(HEADLINE in main.texts(), f"the headline is not read: {main.texts()}")

    def cell_of(button, main):
        """The cell (column, row) of a button, from its place in the main window's client area, as
        one reading gives both; None while it is caught moving."""
        x, y = button.place[0] - main.origin[0], button.place[1] - main.origin[1]
        if x not in COLUMN_LEFT or y not in ROW_TOP:
            return None
        return COLUMN_LEFT.index(x) + 1, ROW_TOP.index(y) + 1

    def one_showing():
        """The one photo button that shows, and its cell, in one reading of the main window."""
        main = window(MAIN_TITLE)
        buttons = [n for n in main.nodes if n.kind == "button" and n.showing]
        return (buttons[0], cell_of(buttons[0], main)) if len(buttons) == 1 else None

    for number, (name, column, row) in enumerate(WALK, start=1):
        button, cell = wait(f"one photo button showing, with the focus, before press {number}",
                            lambda: (lambda b: b if b and b[0].focused and b[1] else None)(
                                one_showing()))
        expect(button.text == MAIN["buttons"][name],
               f"press {number}: the button is read as {button.text!r}")
        expect(cell == (column, row), f"press {number}: expected {name} in {(column, row)}, found "
               f"one in {cell}")
        reader.press(button)
        if number < len(WALK):
            wait(f"the chase to move on after press {number}",
                 lambda: (lambda b: b and b[1] not in (None, (column, row)))(one_showing()))
    print("23 presses of the one button showing, each in its cell of the chain and with the focus")

    reward = wait(f"the window {REWARD_TITLE!r} with the focus",
                  lambda: (lambda w: w if w and w.active else None)(window(REWARD_TITLE)))
    expect(REWARD_LABEL in reward.texts(), f"the reward window's label is not read: {reward.texts()}")
    print(f"the reward window, with the focus, its label and its picture: "
          f"{picture(reward, REWARD_PICTURE)!r}")

    reader.choose(menu_item("SobreItem"))
    about = wait(f"the window {ABOUT_TITLE!r} with the focus",
                 lambda: (lambda w: w if w and w.active else None)(window(ABOUT_TITLE)))
    expect(ABOUT_CREDIT in about.texts(),
           f"the credit text is not read: {about.texts()}")
    print(f"the About window, with the focus, its credit and its picture: "
          f"{picture(about, ABOUT_PICTURE)!r}")

    answer("HelpItem")
    back = wait("the focus back on the main window's button after Help's box",
                lambda: (lambda w: w if w and w.active and not window(BOX_TITLE, box=True)
                         and any(n.focused and n.showing for n in w.nodes) else None)(
                    window(MAIN_TITLE)))
    focused = [n for n in back.nodes if n.focused]
    last, column, row = WALK[-1]
    expect([n.text for n in focused] == [MAIN["buttons"][last]]
           and cell_of(focused[0], back) == (column, row),
           f"after Help's box the focus is on {focused}")
    print(f"Help's box read as {HELP_TEXT!r}, and after it the focus back on the last button")

    answer("ExitItem")
    status = program.wait(timeout=10)
    expect(status == 0, f"the program ended with status {status}")
    print(f"Exit's box read as {EXIT_TEXT!r}, and the program ended with status 0")


def msaa(desktop, fervolino, reader):
    play(fervolino.screen_reader(desktop, reader), fervolino.start(desktop))


if __name__ == "__main__":
    if sys.argv[1] == "--wine":
        sys.exit(run(msaa, sys.argv[1:]))
    # The Linux build's screen reader, started outside a D-Bus session of its own, and inside it.
    import atspi
    if sys.argv[1] == "--inside":
        sys.exit(atspi.inside(play, sys.argv[2]))
    sys.exit(atspi.outside(__file__, sys.argv[1]))
