#!/usr/bin/env python3
"""End to end, as a screen reader reads the program: the real program under Xvfb, in a private
D-Bus session, read and driven through AT-SPI alone (python3-pyatspi): its frames, labels, buttons
and pictures, the chase played with AT-SPI's own Press action, and the About window opened through
the menu's accessible items. Usage: atspi.py FERVOLINO"""

import os
import subprocess
import sys
import time

from desktop import WALK
from desktop import (ABOUT_TITLE, CLIENT_HEIGHT, COLUMN_LEFT, MAIN_TITLE, REWARD_TITLE, ROW_TOP,
                     Desktop, Failure, expect)

HEADLINE = "Clique no botão abaixo para ver as fotos mais quentes que já foram feitas!!!!!"
LIMIT_SECONDS = 55


def outside(fervolino):
    """Starts a private X server, then this script again inside a D-Bus session of its own."""
    desktop = Desktop()
    try:
        env = desktop.environment({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        inside = subprocess.run(["dbus-run-session", "--", "/usr/bin/python3",
                                 os.path.abspath(__file__), "--inside", fervolino],
                                env=env, timeout=LIMIT_SECONDS + 5)
        return inside.returncode
    except subprocess.TimeoutExpired:
        print("FAIL: the screen reader's session did not end in time", file=sys.stderr)
        return 1
    finally:
        desktop.stop()


def inside(fervolino):
    import pyatspi

    deadline = time.monotonic() + LIMIT_SECONDS
    program = subprocess.Popen([fervolino], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def tree(node):
        yield node
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                yield from tree(child)

    def frame(title):
        """The program's frame with this title, read afresh from the desktop."""
        for application in pyatspi.Registry.getDesktop(0):
            if application is None or application.get_process_id() != program.pid:
                continue
            for window in application:
                if window is not None and window.getRoleName() == "frame" \
                        and window.name == title:
                    return window
        return None

    def wait(what, probe):
        while True:
            found = probe()
            if found:
                return found
            expect(time.monotonic() < deadline, f"timed out waiting for {what}")
            time.sleep(0.05)

    def showing(node):
        return node.getState().contains(pyatspi.STATE_SHOWING)

    def role(node, name):
        return [n for n in tree(node) if n.getRoleName() == name]

    def cell_of(button, main):
        """The cell (column, row) of a button, from its place relative to the main window."""
        fx, fy, _, fh = main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        bx, by, _, _ = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        menu = fh - CLIENT_HEIGHT
        # A button caught while it hides or shows may report no place, or a stale one.
        if bx - fx not in COLUMN_LEFT or by - fy - menu not in ROW_TOP:
            return None
        return (COLUMN_LEFT.index(bx - fx) + 1, ROW_TOP.index(by - fy - menu) + 1)

    try:
        main = wait(f"the frame {MAIN_TITLE!r}", lambda: frame(MAIN_TITLE))
        labels = [label.name for label in role(main, "label")]
        expect(HEADLINE in labels, f"the headline is not read; labels: {labels}")

        for number, (name, column, row) in enumerate(WALK, start=1):
            def one_showing():
                buttons = [b for b in role(frame(MAIN_TITLE), "push button") if showing(b)]
                return buttons if len(buttons) == 1 else None
            buttons = wait(f"one photo button showing before press {number}", one_showing)
            button = buttons[0]
            expect(button.name == ("Ver Foto" if number == 1 else "Ver foto"),
                   f"press {number}: the button is read as {button.name!r}")
            cell = wait(f"the place of the button before press {number}",
                        lambda: cell_of(button, frame(MAIN_TITLE)))
            expect(cell == (column, row),
                   f"press {number}: expected {name} in {(column, row)}, found one in {cell}")
            actions = button.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            expect("Press" in names, f"the button offers {names}")
            actions.doAction(names.index("Press"))
            if number < len(WALK):
                wait(f"the button after press {number} to move",
                     lambda: not showing(button) or cell_of(button, frame(MAIN_TITLE)) != cell)
        print("AT-SPI: 23 presses of the one showing button, each in its cell of the chain")

        reward = wait(f"the frame {REWARD_TITLE!r}", lambda: frame(REWARD_TITLE))
        expect("Parabéns Trombilo!!!!" in [label.name for label in role(reward, "label")],
               "the reward window's label is not read")
        pictures = role(reward, "image")
        expect(len(pictures) == 1 and len(pictures[0].description) > 20,
               "the reward picture is not described")
        print(f"AT-SPI: the reward window, its label, and its picture: {pictures[0].description!r}")

        items = [item for item in role(frame(MAIN_TITLE), "menu item") if item.name == "Sobre"]
        expect(len(items) == 1, "no menu item Sobre")
        actions = items[0].queryAction()
        actions.doAction(0)
        about = wait(f"the frame {ABOUT_TITLE!r}", lambda: frame(ABOUT_TITLE))
        credits = [label.name for label in role(about, "label")]
        expect(any("Equipe Fervolino" in text for text in credits), "the credit text is not read")
        pictures = role(about, "image")
        expect(len(pictures) == 1 and len(pictures[0].description) > 20,
               "the About picture is not described")
        print("AT-SPI: the About window through the menu's item, its credits and its picture")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        program.kill()
        program.wait()


if __name__ == "__main__":
    if sys.argv[1] == "--inside":
        sys.exit(inside(sys.argv[2]))
    sys.exit(outside(sys.argv[1]))
