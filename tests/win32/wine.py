"""The Windows build under Wine, as the end-to-end tests start it and as a screen reader reads it
(tests/e2e/launcher.py loads this module for `--wine PREFIX`)."""

import json
import os
import shutil
import subprocess
import tempfile

from desktop import MAIN, MAIN_TITLE
from reader import Node, Window


# What Wine writes to in a prefix as a program runs: the registry. The rest, the prefix's copy of
# Windows, only ever is read.
REGISTRY = ("system.reg", "user.reg", "userdef.reg")
# The faces that Wine finds: those of a Windows, which has no Liberation Sans Narrow.
FONTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts.conf")


class Wine:
    """The Windows build under Wine, with a window manager as on a Windows desktop, in a prefix of
    its own made from one that the run made once (`template`), so that programs under Wine run side
    by side with nothing of one another's; a scale sets the screen's density to that many times
    96 dpi."""

    window_manager = True

    def __init__(self, template, path, prefix=None):
        self.template, self.path = os.path.abspath(template), path
        self.owned = prefix is None
        self.prefix = private_prefix(self.template) if prefix is None else prefix
        self.env = {"WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "FONTCONFIG_FILE": FONTS}
        self.command = ["wine", path]

    def for_program(self, path):
        """The same launcher, in the same prefix, for another program."""
        return Wine(self.template, path, self.prefix)

    def start(self, desktop, scale=1.0, arguments=()):
        dpi = round(96 * scale)
        # The screen's density where Wine's own settings keep it, which Wine 8 and Wine 10 both
        # read; Wine 10 no longer reads it from the user's desktop settings, and reads it once, as
        # its server starts: the server that wrote it goes before the program starts.
        subprocess.run(["wine", "reg", "add", r"HKCC\Software\Fonts", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=desktop.environment(self.env),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.finish_server()
        return desktop.start([*self.command, *arguments], self.env)

    def keep_running(self, desktop):
        """Keeps the prefix's server up between programs, as it is on a Windows desktop."""
        subprocess.run(["wineserver", "-p"], env={**os.environ, **self.env}, check=True)

    def finish_server(self):
        """Stops the prefix's Wine server and everything that runs in it, and nothing else."""
        subprocess.run(["wineserver", "-k"], env={**os.environ, **self.env},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env={**os.environ, **self.env},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def finish(self):
        """Stops the prefix's Wine server, and removes the prefix if it is this launcher's own."""
        self.finish_server()
        if self.owned:
            shutil.rmtree(self.prefix, ignore_errors=True)

    def screen_reader(self, desktop, reader):
        """What reads the program's windows, through Microsoft Active Accessibility."""
        return Msaa(desktop, self, os.path.abspath(reader))


def private_prefix(template):
    """A copy of a prefix, its files linked to the template's and its registry its own."""
    prefix = tempfile.mkdtemp(prefix="fervolino-wine-")
    subprocess.run(["cp", "-al", f"{template}/.", prefix], check=True)
    for name in REGISTRY:
        os.remove(os.path.join(prefix, name))
        shutil.copy2(os.path.join(template, name), os.path.join(prefix, name))
    return prefix


class Msaa:
    """The Windows build through Microsoft Active Accessibility, read by the reader program."""

    # Wine gives every control's client object the role "client", so a picture, drawn by a static
    # control whose text is its description, reads as text there; Windows says "graphic".
    picture_kinds = ("picture", "text")
    FOCUSED, INVISIBLE = 0x4, 0x8000

    def __init__(self, desktop, fervolino, reader):
        self.desktop, self.fervolino, self.reader = desktop, fervolino, reader
        self.output = os.path.join(desktop.runtime, "reader.json")

    def windows(self):
        # Wine's own processes inherit the reader's output: it goes to a file, not a pipe.
        errors = self.output + ".err"
        with open(self.output, "w") as output, open(errors, "w") as error:
            status = subprocess.run(["wine", self.reader], stdout=output, stderr=error,
                                    env=self.desktop.environment(self.fervolino.env)).returncode
        if status != 0:
            with open(errors, encoding="utf-8", errors="replace") as error:
                said = error.read().strip().splitlines()[-5:]
            raise RuntimeError(f"the reader ended with status {status}: {' | '.join(said)}")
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

    def choose(self, item, way):
        """Chooses a menu item (as texts.json gives it), the main window made the active one
        first: "by its shortcut", typed; or "by its menu", with the keyboard, as Wine's menus are
        not read through the reader: F10, Right to its menu, Down into it, and its access key."""
        main = self.desktop.wait_for(MAIN_TITLE)[0]
        self.desktop.focus(main)
        if way == "by its shortcut":
            self.desktop.keys(item["shortcut"].lower())
            return
        menus = [menu for menu in MAIN["menu"]]
        at = next(i for i, menu in enumerate(menus) if item in menu["items"])
        key = item["caption"][item["caption"].index("&") + 1].lower()
        self.desktop.keys("F10", *["Right"] * at, "Down", key)

    def close(self, title):
        """Closes a window as its frame's close box does."""
        self.desktop.close(self.desktop.wait_for(title)[0])
