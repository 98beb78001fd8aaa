#!/usr/bin/env python3
"""End to end, as a screen reader reads the program: its windows, buttons, labels, pictures and
boxes read through the platform's accessibility interface alone, and the whole chase played by what
it says. The Linux build is read through AT-SPI (python3-pyatspi, in a private D-Bus session under
Xvfb), and the chase played with AT-SPI's own Press action; the Windows build under Wine through
Microsoft Active Accessibility (READER.exe, cross-built with the tests), and each button pressed at
the place that the tree gives.
Usage: reader.py FERVOLINO, or reader.py --wine PREFIX FERVOLINO.exe READER.exe"""

import json
import os
import subprocess
import sys
import tempfile
import time

import launcher
from desktop import (ABOUT_TITLE, BOX_TITLE, CLIENT_HEIGHT, COLUMN_LEFT, MAIN_TITLE, REWARD_TITLE,
                     ROW_TOP, WALK, Desktop, Failure, expect, run)

# The lines that every build breaks the headline and the credit into, one line of text each.
with open(os.path.join(os.path.dirname(__file__), "..", "fixtures", "lines.json"),
          encoding="utf-8") as lines:
    LINES = json.load(lines)
HEADLINE = "\n".join(LINES["Form1.Label1"])
ABOUT_CREDIT = "\n".join(LINES["Form3.Label1"])
REWARD_LABEL = "Parabéns Trombilo!!!!"
REWARD_PICTURE = "Uma pimenta vermelha em chamas"
ABOUT_PICTURE = "Chuva na janela"
HELP_TEXT = "Clique nos botões ANTA!"
EXIT_TEXT = "Obrigado por perder tempo com isso."
LIMIT_SECONDS = 55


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


class AtSpi:
    """The Linux build through AT-SPI, as Orca reads it."""

    # Qt says what a picture is: an image, with its description.
    picture_kinds = ("picture",)

    def __init__(self, program):
        import pyatspi
        import accessibility
        self.pyatspi, self.program, self.accessibility = pyatspi, program, accessibility
        self.bus = accessibility.connect()

    def windows(self):
        pyatspi = self.pyatspi
        found = []
        for application in pyatspi.Registry.getDesktop(0):
            if application is None or application.get_process_id() != self.program.pid:
                continue
            for frame in application:
                if frame is None or frame.getRoleName() not in ("frame", "dialog", "alert"):
                    continue
                states = frame.getState()
                if not states.contains(pyatspi.STATE_SHOWING):
                    continue
                nodes = [self.node(n) for n in self.tree(frame)]
                nodes = [n for n in nodes if n is not None]
                x, y, _, height = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                # The menu bar takes what the main window has above its client area.
                origin = (x, y + height - CLIENT_HEIGHT if frame.name == MAIN_TITLE else y)
                found.append(Window(frame.name, states.contains(pyatspi.STATE_ACTIVE), origin,
                                    nodes, box=frame.getRoleName() != "frame"))
        return found

    def tree(self, node):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                yield child
                yield from self.tree(child)

    def node(self, accessible):
        pyatspi = self.pyatspi
        kind = {"push button": "button", "label": "text", "image": "picture",
                "menu item": "item"}.get(accessible.getRoleName())
        if kind is None:
            return None
        states = accessible.getState()
        text = accessible.description if kind == "picture" else accessible.name
        place = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return Node(kind, text, states.contains(pyatspi.STATE_SHOWING),
                    states.contains(pyatspi.STATE_FOCUSED), tuple(place), accessible)

    def act(self, node, action):
        """Does one of a node's actions, by its name, without waiting for its answer."""
        actions = node.handle.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        expect(action in names, f"{node!r} offers {names}, not {action!r}")
        self.accessibility.act(self.bus, node.handle, names.index(action))

    def press(self, node):
        self.act(node, "Press")

    def choose(self, item):
        """Chooses a menu item of the main window through its accessible action, the main window
        made the active one first, as a user does with Alt+Tab."""
        subprocess.run(["xdotool", "search", "--name", f"^{MAIN_TITLE}$", "windowfocus",
                        "--sync"], check=True)
        items = [n for w in self.windows() if w.title == MAIN_TITLE for n in w.nodes
                 if n.kind == "item" and n.text == item]
        expect(len(items) == 1, f"no menu item {item!r}")
        actions = items[0].handle.queryAction()
        self.act(items[0], actions.getName(0))


class Msaa:
    """The Windows build through Microsoft Active Accessibility, read by the reader program."""

    # Wine gives every control's client object the role "client", so a picture, drawn by a static
    # control whose text is its description, reads as text there; Windows says "graphic".
    picture_kinds = ("picture", "text")
    SHORTCUTS = {"Sobre": "ctrl+s", "Help": "ctrl+h", "Exit": "ctrl+w"}
    FOCUSED, INVISIBLE = 0x4, 0x8000

    def __init__(self, desktop, fervolino, reader):
        self.desktop, self.fervolino, self.reader = desktop, fervolino, reader
        self.output = os.path.join(desktop.runtime, "reader.json")

    def windows(self):
        # Wine's own processes inherit the reader's output: it goes to a file, not a pipe.
        with open(self.output, "w") as output:
            subprocess.run(["wine", self.reader], stdout=output, stderr=subprocess.DEVNULL,
                           env=self.desktop.environment(self.fervolino.env), check=True)
        with open(self.output, encoding="utf-8") as output:
            read = json.load(output)
        return [Window(w.get("name"), w["foreground"] or bool(w.get("state", 0) & self.FOCUSED),
                       tuple(w.get("place", (0, 0))[:2]),
                       [n for n in map(self.node, w["children"]) if n is not None],
                       box=w["class"] == "#32770") for w in read]

    def node(self, read):
        role, kind = read.get("role"), None
        if role in ("push button", "static text", "graphic"):
            kind = {"push button": "button", "static text": "text", "graphic": "picture"}[role]
        elif role == "client":
            kind = {"Button": "button", "Static": "text"}.get(read["class"])
        if kind is None or not read.get("name"):
            return None
        state = read.get("state", 0)
        return Node(kind, read["name"], not state & self.INVISIBLE, bool(state & self.FOCUSED),
                    tuple(read.get("place", (0, 0, 0, 0))))

    def press(self, node):
        # Wine's objects have no default action: press where the tree says the button is.
        left, top, width, height = node.place
        self.desktop.click(left + width // 2, top + height // 2)

    def choose(self, item):
        """Chooses a menu item by its shortcut, typed into the main window once it is the active
        one."""
        main = self.desktop.wait_for(MAIN_TITLE)[0]
        self.desktop.focus(main)
        self.desktop.keys(self.SHORTCUTS[item])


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
        found = [n for n in win.nodes if n.text.startswith(description)]
        expect(len(found) == 1 and found[0].kind in reader.picture_kinds,
               f"the picture of {win.title!r} is not read as {description!r}...: {win.nodes}")
        return found[0].text

    def answer(item, text):
        """Chooses a menu item whose box says `text`, reads the box, and presses its OK."""
        reader.choose(item)
        box = wait(f"the box of {item}", lambda: window(BOX_TITLE, box=True))
        expect(text in box.texts(), f"the box of {item} reads {box.texts()}")
        expect(box.active, f"the box of {item} does not have the focus")
        ok = [n for n in box.nodes if n.kind == "button" and n.text == "OK"]
        expect(len(ok) == 1, f"the box of {item} has no button OK: {box.nodes}")
        reader.press(ok[0])

    main = wait(f"the window {MAIN_TITLE!r}", lambda: window(MAIN_TITLE))
    expect(HEADLINE in main.texts(), f"the headline is not read: {main.texts()}")

    def one_showing():
        buttons = [n for n in window(MAIN_TITLE).nodes if n.kind == "button" and n.showing]
        return buttons[0] if len(buttons) == 1 else None

    def cell_of(button):
        """The cell (column, row) of a button, from its place in the main window's client area;
        None while it is caught moving."""
        origin = window(MAIN_TITLE).origin
        x, y = button.place[0] - origin[0], button.place[1] - origin[1]
        if x not in COLUMN_LEFT or y not in ROW_TOP:
            return None
        return COLUMN_LEFT.index(x) + 1, ROW_TOP.index(y) + 1

    for number, (name, column, row) in enumerate(WALK, start=1):
        button = wait(f"one photo button showing, with the focus, before press {number}",
                      lambda: (lambda b: b if b and b.focused and cell_of(b) else None)(
                          one_showing()))
        expect(button.text == ("Ver Foto" if number == 1 else "Ver foto"),
               f"press {number}: the button is read as {button.text!r}")
        expect(cell_of(button) == (column, row),
               f"press {number}: expected {name} in {(column, row)}, found one in "
               f"{cell_of(button)}")
        reader.press(button)
        if number < len(WALK):
            wait(f"the chase to move on after press {number}",
                 lambda: (lambda b: b and cell_of(b) not in (None, (column, row)))(one_showing()))
    print("23 presses of the one button showing, each in its cell of the chain and with the focus")

    reward = wait(f"the window {REWARD_TITLE!r} with the focus",
                  lambda: (lambda w: w if w and w.active else None)(window(REWARD_TITLE)))
    expect(REWARD_LABEL in reward.texts(), f"the reward window's label is not read: {reward.texts()}")
    print(f"the reward window, with the focus, its label and its picture: "
          f"{picture(reward, REWARD_PICTURE)!r}")

    reader.choose("Sobre")
    about = wait(f"the window {ABOUT_TITLE!r} with the focus",
                 lambda: (lambda w: w if w and w.active else None)(window(ABOUT_TITLE)))
    expect(ABOUT_CREDIT in about.texts(),
           f"the credit text is not read: {about.texts()}")
    print(f"the About window, with the focus, its credit and its picture: "
          f"{picture(about, ABOUT_PICTURE)!r}")

    answer("Help", HELP_TEXT)
    back = wait("the focus back on the main window's button after Help's box",
                lambda: (lambda w: w if w and w.active and not window(BOX_TITLE, box=True)
                         and any(n.focused and n.showing for n in w.nodes) else None)(
                    window(MAIN_TITLE)))
    focused = [n for n in back.nodes if n.focused]
    expect([n.text for n in focused] == ["Ver foto"] and cell_of(focused[0]) == (3, 4),
           f"after Help's box the focus is on {focused}")
    print(f"Help's box read as {HELP_TEXT!r}, and after it the focus back on the last button")

    answer("Exit", EXIT_TEXT)
    status = program.wait(timeout=10)
    expect(status == 0, f"the program ended with status {status}")
    print(f"Exit's box read as {EXIT_TEXT!r}, and the program ended with status 0")


def atspi_outside(fervolino):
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


def atspi_inside(fervolino):
    program = subprocess.Popen([fervolino], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        play(AtSpi(program), program)
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.kill()
        program.wait()


def msaa(desktop, fervolino, reader):
    play(Msaa(desktop, fervolino, os.path.abspath(reader)), fervolino.start(desktop))


if __name__ == "__main__":
    if sys.argv[1] == "--inside":
        sys.exit(atspi_inside(sys.argv[2]))
    if sys.argv[1] == "--wine":
        sys.exit(run(msaa, sys.argv[1:]))
    sys.exit(atspi_outside(sys.argv[1]))
