#!/usr/bin/python3
"""Reads the program's page on the Linux accessibility bus, as Orca does (python3-pyatspi), in
whatever browser shows it: the page's windows and boxes as dialogs, what each holds, and what its
live regions announce. Commands come on standard input, one JSON object a line, and each is
answered with one line of JSON:
  {"read": true}        the page: {"windows": [...], "status": [...]}; each window with its role,
                        name, whether it has the focus, and its nodes, each with an id, and
                        whether it shows, has the focus, and is pressed
  {"act": ID}           does the node's first action (a press), without waiting for the answer
  {"heard": true}       what live regions announced since the last time: [{"live", "text"}]
"""

import json
import os
import sys

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import accessibility  # noqa: E402, the desktop tests' module

# What a window is on the bus (and the page's taskbar, read as one), and what a reader reads
# inside one.
WINDOW_ROLES = ("dialog", "alert", "tool bar")
NODE_ROLES = ("push button", "toggle button", "menu item", "image", "section", "paragraph",
              "label", "static", "heading", "link")
OBJECT = "\ufffc"  # stands in a text for each child object


class Page:
    def __init__(self):
        self.document = None
        self.nodes = {}
        self.heard = []
        self.bus = accessibility.connect()
        self.listener = Atspi.EventListener.new(self.event)
        for kind in ("object:text-changed:insert", "object:children-changed:add"):
            self.listener.register(kind)

    # The page ------------------------------------------------------------------------------

    def find_document(self):
        """The browser's document that shows, whose title begins with Fervolino."""
        def search(node, depth):
            if node is None or depth > 14:
                return None
            role = accessibility.role(node)
            if role == "document web" and (node.name or "").startswith("Fervolino") \
                    and node.getState().contains(pyatspi.STATE_SHOWING):
                return node
            if role in ("menu", "menu bar", "tool bar"):  # the browser's own
                return None
            for index in range(node.childCount):
                found = search(node.getChildAtIndex(index), depth + 1)
                if found is not None:
                    return found
            return None

        for application in pyatspi.Registry.getDesktop(0):
            found = search(application, 0)
            if found is not None:
                return found
        return None

    def read(self):
        # Found again every time: a page closed, or replaced by another, may linger in a cache.
        self.document = self.find_document()
        self.nodes = {}
        windows, status = [], []
        if self.document is not None:
            self.collect(self.document, None, windows, status)
        return {"windows": windows, "status": status}

    def collect(self, node, window, windows, status):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            role = accessibility.role(child)
            states = child.getState()
            if role in WINDOW_ROLES:
                window = {"role": role, "name": child.name,
                          "focused": states.contains(pyatspi.STATE_FOCUSED), "nodes": []}
                windows.append(window)
                self.collect(child, window, windows, status)
                window = None
                continue
            if role == "status bar":
                status.append({"text": self.text(child), "live": self.attributes(child).get("live")})
            elif window is not None and role in NODE_ROLES:
                number = len(self.nodes)
                self.nodes[number] = child
                window["nodes"].append({
                    "id": number, "role": role, "name": child.name or "",
                    "description": child.description or "", "text": self.text(child),
                    "showing": states.contains(pyatspi.STATE_SHOWING),
                    "focused": states.contains(pyatspi.STATE_FOCUSED),
                    "pressed": states.contains(pyatspi.STATE_PRESSED)
                    or states.contains(pyatspi.STATE_CHECKED)})
            self.collect(child, window, windows, status)

    @staticmethod
    def text(node, depth=0):
        """A node's text, each child object in it by its own text, as a screen reader reads it."""
        try:
            text = node.queryText()
            own = text.getText(0, text.characterCount)
        except NotImplementedError:
            return ""
        if depth > 4 or OBJECT not in own:
            return own.replace(OBJECT, "")
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        pieces = own.split(OBJECT)
        said = pieces[0]
        for index, piece in enumerate(pieces[1:]):
            child = children[index] if index < len(children) else None
            said += (Page.text(child, depth + 1) or (child.name or "") if child else "") + piece
        return said

    @staticmethod
    def attributes(node):
        try:
            return dict(pair.split(":", 1) for pair in node.getAttributes())
        except Exception:
            return {}

    def act(self, number):
        """A node's first action (a press), without waiting for its answer."""
        accessibility.act(self.bus, self.nodes[number], 0)
        return {"acted": number}

    # Live regions ----------------------------------------------------------------------------

    def event(self, event):
        """Keeps what a live region of the page announces: a change in it, with its politeness."""
        try:
            node = event.source
            for _ in range(6):
                if node is None:
                    return
                live = self.attributes(node).get("live")
                if live and live != "off":
                    self.heard.append({"live": live, "text": self.text(node)})
                    return
                node = node.parent
        except Exception:  # a node that went away while it was read
            pass

    def command(self, line):
        asked = json.loads(line)
        if "read" in asked:
            return self.read()
        if "act" in asked:
            return self.act(asked["act"])
        if "heard" in asked:
            heard, self.heard = self.heard, []
            return heard
        return {"error": f"unknown command {line.strip()}"}


def main():
    page = Page()
    loop = GLib.MainLoop()

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        try:
            answer = page.command(line)
        except Exception as error:  # said to the test, which fails on it
            answer = {"error": f"{type(error).__name__}: {error}"}
        sys.stdout.write(json.dumps(answer) + "\n")
        sys.stdout.flush()
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_input)
    sys.stdout.write(json.dumps({"ready": True}) + "\n")
    sys.stdout.flush()
    loop.run()


if __name__ == "__main__":
    main()
