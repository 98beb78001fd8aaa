"""The Linux build as a screen reader reads it, through AT-SPI, as Orca does: in a D-Bus session of
its own on a private X server, the chase played with AT-SPI's own Press action (reader.py)."""

import os
import subprocess
import sys

import accessibility
import pyatspi
from desktop import CLIENT_HEIGHT, MAIN_TITLE, expect, run
from reader import LIMIT_SECONDS, Node, Window


class AtSpi:
    """The Linux build through AT-SPI, as Orca reads it, on its desktop."""

    # Qt says what a picture is: an image, with its description.
    picture_kinds = ("picture",)

    def __init__(self, desktop, program):
        self.desktop, self.program = desktop, program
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

    def choose(self, item, way):
        """Chooses a menu item of the main window (as texts.json gives it), the main window made
        the active one first, as a user does with Alt+Tab: "by its menu", through the item's
        accessible action, or "by its shortcut", typed."""
        self.desktop.focus(self.desktop.wait_for(MAIN_TITLE)[0])
        if way == "by its shortcut":
            self.desktop.keys(item["shortcut"].lower())
            return
        items = [n for w in self.windows() if w.title == MAIN_TITLE for n in w.nodes
                 if n.kind == "item" and n.text == item["caption"].replace("&", "")]
        expect(len(items) == 1, f"no menu item {item!r}")
        actions = items[0].handle.queryAction()
        self.act(items[0], actions.getName(0))

    def close(self, title):
        """Closes a window as its frame's close box does."""
        self.desktop.close(self.desktop.wait_for(title)[0])


def outside(script, fervolino):
    """The reader's script again, inside a D-Bus session of its own, where it starts its own X
    server."""
    try:
        env = {**os.environ, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        return accessibility.in_session(["/usr/bin/python3", os.path.abspath(script), "--inside",
                                         fervolino], env, timeout=LIMIT_SECONDS + 5)
    except subprocess.TimeoutExpired:
        print("FAIL: the screen reader's session did not end in time", file=sys.stderr)
        return 1


def inside(play, fervolino):
    def scenario(desktop, launcher):
        program = launcher.start(desktop)
        play(AtSpi(desktop, program), program)

    return run(scenario, [fervolino])
