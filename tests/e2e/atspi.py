"""The Linux build as a screen reader reads it, through AT-SPI, as Orca does: in a D-Bus session of
its own on a private X server, the chase played with AT-SPI's own Press action (reader.py)."""

import os
import subprocess
import sys

import accessibility
import pyatspi
from desktop import CLIENT_HEIGHT, MAIN_TITLE, Desktop, Failure, expect
from reader import LIMIT_SECONDS, Node, Window


class AtSpi:
    """The Linux build through AT-SPI, as Orca reads it."""

    # Qt says what a picture is: an image, with its description.
    picture_kinds = ("picture",)

    def __init__(self, program):
        self.program = program
        self.bus = accessibility.connect()

    def windows(self):
        found = []
        for application in pyatspi.Registry.getDesktop(0):
            if application is None or application.get_process_id() != self.program.pid:
                continue
            for frame in application:
                if frame is None or accessibility.role(frame) not in ("frame", "dialog", "alert"):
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
                                    nodes, box=accessibility.role(frame) == "alert"))
        return found

    def tree(self, node):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                yield child
                yield from self.tree(child)

    def node(self, accessible):
        kind = {"push button": "button", "label": "text", "paragraph": "text", "image": "picture",
                "menu item": "item"}.get(accessibility.role(accessible))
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
        accessibility.act(self.bus, node.handle, names.index(action))

    def press(self, node):
        self.act(node, "Press")

    def choose(self, item):
        """Chooses a menu item of the main window (as texts.json gives it) through its accessible
        action, the main window made the active one first, as a user does with Alt+Tab."""
        subprocess.run(["xdotool", "search", "--name", f"^{MAIN_TITLE}$", "windowfocus",
                        "--sync"], check=True)
        items = [n for w in self.windows() if w.title == MAIN_TITLE for n in w.nodes
                 if n.kind == "item" and n.text == item["caption"].replace("&", "")]
        expect(len(items) == 1, f"no menu item {item!r}")
        actions = items[0].handle.queryAction()
        self.act(items[0], actions.getName(0))


def outside(script, fervolino):
    """Starts a private X server, then the reader's script again inside a D-Bus session of its
    own."""
    desktop = Desktop()
    try:
        env = desktop.environment({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        return accessibility.in_session(["/usr/bin/python3", os.path.abspath(script), "--inside",
                                         fervolino], env, timeout=LIMIT_SECONDS + 5)
    except subprocess.TimeoutExpired:
        print("FAIL: the screen reader's session did not end in time", file=sys.stderr)
        return 1
    finally:
        desktop.stop()


def inside(play, fervolino):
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
