#!/usr/bin/env python3
"""End to end, as a screen reader reads the program: its windows, buttons, labels, pictures and
boxes read through the platform's accessibility interface alone, and the whole chase played by what
it says; then every command, by its menu and by its shortcut, held to what the fixture says that
it does (texts.json), and every window that one shows with its text, its pictures and its
buttons. The Linux build is read through AT-SPI (python3-pyatspi, in a private D-Bus session under
Xvfb), and the chase played with AT-SPI's own Press action; the Windows build under Wine through
Microsoft Active Accessibility (READER.exe, cross-built with the tests), and each button pressed at
the place that the tree gives.
Usage: reader.py FERVOLINO, or reader.py --wine PREFIX FERVOLINO.exe READER.exe"""

import sys
import time

from desktop import (BOX_TITLE, COLUMN_LEFT, MAIN, MAIN_TITLE, REWARD, REWARD_TITLE, ROW_TOP, TEXTS,
                     WALK, expect, run)

# What a screen reader reads: the labels by their captions, the pictures by their descriptions.
HEADLINE = MAIN["labels"]["Label1"]["caption"]
REWARD_LABEL = REWARD["labels"]["Label1"]["caption"]
REWARD_PICTURE = REWARD["pictures"]["Picture1"]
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

    # Every command does what the fixture says, by its menu and by its shortcut: the box that it
    # puts up, read with its sentence and answered by its OK, the focus then back on the last
    # button; or the window that it shows, with the focus, its labels and its described pictures,
    # every button of it doing what the fixture says (an OK closes its window), then closed. The
    # command that ends the program comes last, once.
    last = WALK[-1][0]
    items = [item for menu in MAIN["menu"] for item in menu["items"]]
    items.sort(key=lambda item: bool(item.get("ends")))
    for item in items:
        for way in ("by its menu", "by its shortcut")[:1 if item.get("ends") else 2]:
            what = f"{item['name']} {way}"
            reader.choose(item, way)
            if "box" in item:
                box = wait(f"the box of {what}", lambda: window(BOX_TITLE, box=True))
                expect(item["box"] in box.texts(), f"the box of {what} reads {box.texts()}")
                expect(box.active, f"the box of {what} does not have the focus")
                ok = [n for n in box.nodes if n.kind == "button" and n.text == "OK"]
                expect(len(ok) == 1, f"the box of {what} has no button OK: {box.nodes}")
                reader.press(ok[0])
                if item.get("ends"):
                    status = program.wait(timeout=10)
                    expect(status == 0, f"the program ended with status {status}")
                    print(f"{what}: its box read as {item['box']!r}, then the program ended "
                          f"with status 0")
                    continue
                back = wait(f"the focus back on the last button after the box of {what}",
                            lambda: (lambda w: w if w and w.active and not window(BOX_TITLE, box=True)
                                     and any(n.focused and n.showing for n in w.nodes) else None)(
                                window(MAIN_TITLE)))
                focused = [n for n in back.nodes if n.focused]
                expect([n.text for n in focused] == [MAIN["buttons"][last]],
                       f"after the box of {what} the focus is on {focused}")
                print(f"{what}: its box read as {item['box']!r}, and after it the focus back on "
                      f"the last button")
            if "shows" in item:
                shown = next(w for w in TEXTS["windows"] if w["name"] == item["shows"])
                opened = wait(f"the window {shown['caption']!r} with the focus, after {what}",
                              lambda: (lambda w: w if w and w.active else None)(
                                  window(shown["caption"])))
                for label in shown["labels"].values():
                    expect(label["caption"] in opened.texts(),
                           f"{shown['caption']!r} does not read {label['caption']!r}: "
                           f"{opened.texts()}")
                for description in shown["pictures"].values():
                    picture(opened, description)
                for button, does in shown.get("does", {}).items():
                    pressed = [n for n in opened.nodes if n.kind == "button"
                               and n.text == shown["buttons"][button]]
                    expect(len(pressed) == 1, f"{shown['caption']!r} has no button {button}")
                    reader.press(pressed[0])
                    if does == "closes":
                        wait(f"{button} to close {shown['caption']!r}",
                             lambda: window(shown["caption"]) is None)
                if window(shown["caption"]) is not None:
                    reader.close(shown["caption"])
                wait(f"{shown['caption']!r} closed", lambda: window(shown["caption"]) is None)
                print(f"{what}: the window {shown['caption']!r}, with the focus, its text and its "
                      f"pictures")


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
