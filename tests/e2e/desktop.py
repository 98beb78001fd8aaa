"""A private X server for driving the real program as a user does: real windows, real input
through xdotool, and screenshots to check what shows."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay, protocol

import launcher

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
# The faces of every program on a test's desktop (fonts.conf).
FACES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fonts.conf")
# The main window's client area at 96 dpi, in pixels, its grid of photo buttons and the chase, and
# what the program shows, which every build's tests are held to.
with open(os.path.join(FIXTURES, "chase.json"), encoding="utf-8") as layout:
    LAYOUT = json.load(layout)
with open(os.path.join(FIXTURES, "texts.json"), encoding="utf-8") as texts:
    TEXTS = json.load(texts)
CLIENT_WIDTH, CLIENT_HEIGHT = LAYOUT["client"]
COLUMN_LEFT = tuple(LAYOUT["columns"])
ROW_TOP = tuple(LAYOUT["rows"])
BUTTON_WIDTH, BUTTON_HEIGHT = LAYOUT["button"]
WALK = [tuple(step) for step in LAYOUT["walk"]]


def shown_by(what):
    """The texts of the window that the program shows at start, or that a control or a menu item
    shows."""
    return next(window for window in TEXTS["windows"] if window["shownBy"] == what)


def menu_item(name):
    """A menu item of the main window, by its name."""
    return next(item for menu in shown_by("start")["menu"] for item in menu["items"]
                if item["name"] == name)


MAIN = shown_by("start")
REWARD = shown_by(WALK[-1][0])
ABOUT = shown_by("SobreItem")
MAIN_TITLE, REWARD_TITLE, ABOUT_TITLE = MAIN["caption"], REWARD["caption"], ABOUT["caption"]
BOX_TITLE = TEXTS["title"]


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def stop_all(programs, server, folder):
    """Ends the programs a test started, then the server they ran on, and removes its folder."""
    for program in programs:
        if program.poll() is None:
            program.kill()
        program.wait()
    server.terminate()
    try:
        server.wait(timeout=5)
    except subprocess.TimeoutExpired:
        server.kill()
    shutil.rmtree(folder, ignore_errors=True)


def run(scenario, arguments, **desktop_options):
    """Plays a scenario on a private X server of its own with the program that the arguments name
    (see launcher.py): 0 when it passes, 1 with the reason when it fails. Every process it started
    is ended."""
    program, rest = launcher.from_arguments(arguments)
    desktop_options.setdefault("window_manager", program.window_manager)
    desktop = Desktop(**desktop_options)
    try:
        scenario(desktop, program, *rest)
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        desktop.stop()
        program.finish()


class Shot:
    """A screenshot of the whole screen, taken by ImageMagick's import."""

    def __init__(self, disp, width, height):
        self.raw = subprocess.run(["import", "-display", disp, "-window", "root", "-depth", "8",
                                   "rgb:-"], check=True, capture_output=True).stdout
        self.width, self.height = width, height
        expect(len(self.raw) == width * height * 3, "a screenshot of the wrong size")

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.raw[at:at + 3])

    def colours(self, left, top, width, height):
        return {self.pixel(x, y) for y in range(top, top + height)
                for x in range(left, left + width)}

    def text_lines(self, left, top, width, height):
        """The lines of text in a rectangle of plain background, as (top, bottom, left, right) of
        each band of rows that hold anything but the background."""
        background = self.pixel(left, top + height - 1)
        lines = []
        for y in range(top, top + height):
            xs = [x for x in range(left, left + width) if self.pixel(x, y) != background]
            if not xs:
                continue
            if lines and lines[-1][1] == y - 1:
                first = lines[-1]
                lines[-1] = (first[0], y, min(first[2], xs[0]), max(first[3], xs[-1]))
            else:
                lines.append((y, y, xs[0], xs[-1]))
        return lines

    def plain(self, left, top, width, height, colour):
        """Whether a rectangle holds nothing but one colour."""
        line = bytes(colour) * width
        for y in range(top, top + height):
            at = (y * self.width + left) * 3
            if self.raw[at:at + width * 3] != line:
                return False
        return True


class Desktop:
    """An Xvfb server of our own, with no window manager."""

    def __init__(self, width=1280, height=1024, window_manager=False):
        self.runtime = tempfile.mkdtemp(prefix="fervolino-e2e-")
        os.chmod(self.runtime, 0o700)
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        expect(number.strip().isdigit(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.width, self.height = width, height
        self.x = xdisplay.Display(self.name)
        self.programs = []
        # Where the programs' output goes: to the test, which reads it once a program has ended;
        # or, for programs that run long and say much, such as Qt under a screen reader, nowhere,
        # lest a pipe that fills stop them.
        self.output = subprocess.PIPE
        self.pointer = None
        self.window_manager = window_manager
        if window_manager:
            self.start(["openbox", "--sm-disable"])
            deadline = time.monotonic() + 10
            check = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
            while self.x.screen().root.get_full_property(check, Xatom.WINDOW) is None:
                expect(time.monotonic() < deadline, "the window manager did not start")
                time.sleep(0.05)

    def environment(self, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                            "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI")}
        env.update(DISPLAY=self.name, XDG_RUNTIME_DIR=self.runtime, FONTCONFIG_FILE=FACES)
        env.update(extra or {})
        return env

    def start(self, argv, extra_env=None):
        program = subprocess.Popen(argv, env=self.environment(extra_env),
                                   stdout=self.output, stderr=self.output)
        self.programs.append(program)
        return program

    # Windows -----------------------------------------------------------------------------

    def windows(self, title):
        """The mapped top-level windows with this title; a window manager's frames are looked
        into."""
        found = []
        pending = [(child, 0) for child in self.x.screen().root.query_tree().children]
        while pending:
            window, depth = pending.pop()
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                text = self.title(window)
                if text is None and depth < 2:
                    pending += [(child, depth + 1) for child in window.query_tree().children]
            except Exception:  # a window that went away while we looked
                continue
            if text == title:
                found.append(window)
        return found

    def title(self, window):
        """A window's title, from _NET_WM_NAME or else WM_NAME, whatever its text type."""
        for atom in ("_NET_WM_NAME", "WM_NAME"):
            value = window.get_full_property(self.x.intern_atom(atom), X.AnyPropertyType)
            if value is not None:
                raw = value.value
                return raw.decode("utf-8", "replace") if isinstance(raw, bytes) else str(raw)
        return None

    def wait_for_prefix(self, prefix, timeout=10.0):
        """The first mapped top-level window whose title starts with `prefix`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for child in self.x.screen().root.query_tree().children:
                try:
                    name = self.title(child)
                    if (name is not None and name.startswith(prefix)
                            and child.get_attributes().map_state == X.IsViewable):
                        return child
                except Exception:
                    continue
            time.sleep(0.05)
        raise Failure(f"no window titled {prefix}...")

    def focused(self):
        """The title of the top-level window that has the keyboard focus, or None."""
        window = self.x.get_input_focus().focus
        while isinstance(window, xdisplay.drawable.Window) and window != self.x.screen().root:
            try:
                title = self.title(window)
                if title is not None:
                    return title
                window = window.query_tree().parent
            except Exception:  # a window that went away while we looked
                return None
        return None

    def frame(self, window):
        """The window with the frame that a window manager put around it."""
        left, top, width, height = self.geometry(window)
        extents = window.get_full_property(self.x.intern_atom("_NET_FRAME_EXTENTS"),
                                           Xatom.CARDINAL)
        if extents is None:
            return left, top, width, height
        l, r, t, b = extents.value
        return left - l, top - t, width + l + r, height + t + b

    def wait_for(self, title, count=1, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(title)
            if len(found) == count:
                return found
            time.sleep(0.02)
        raise Failure(f"expected {count} window(s) titled {title!r}, "
                      f"found {len(self.windows(title))}")

    def geometry(self, window):
        """Left, top, width and height of a window on the screen."""
        g = window.get_geometry()
        at = window.translate_coords(self.x.screen().root, 0, 0)
        return -at.x, -at.y, g.width, g.height

    def move(self, window, left, top):
        window.configure(x=left, y=top)
        self.x.sync()

    def close(self, window):
        """Asks the window to close, as a window manager's close box does."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.x.sync()

    # Input and screenshots ---------------------------------------------------------------

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True, env=self.environment())

    def click(self, x, y):
        # xdotool's --sync waits for the pointer to move, and so hangs when it is there already.
        if (x, y) == self.pointer:
            self.xdotool("click", "1")
        else:
            self.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")
        self.pointer = (x, y)

    def focus(self, window, blocked=False, timeout=5.0):
        """Gives a window the keyboard focus, and waits until it has it; a window that a modal box
        blocks (`blocked`) is only asked to take it."""
        # A window manager decides which window is active: ask it, as a click on the frame would.
        self.xdotool("windowactivate" if self.window_manager else "windowfocus", "--sync",
                     str(window.id))
        if blocked:
            return
        title, deadline = self.title(window), time.monotonic() + timeout
        while self.focused() != title:
            expect(time.monotonic() < deadline, f"the window {title!r} does not take the focus")
            time.sleep(0.02)

    def keys(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def shot(self):
        return Shot(self.name, self.width, self.height)

    def drawn(self, check, timeout=10.0):
        """A screenshot for which `check(shot)` holds, once the windows have been drawn; the last
        one taken when that does not come."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            if check(shot) or time.monotonic() > deadline:
                return shot
            time.sleep(0.05)

    def save(self, path, left, top, width, height):
        subprocess.run(["import", "-display", self.name, "-window", "root", "-crop",
                        f"{width}x{height}+{left}+{top}", "+repage", "-strip",
                        "-define", "png:exclude-chunks=date,time", path], check=True)

    def stop(self):
        self.x.close()
        stop_all(self.programs, self.server, self.runtime)


class MainWindow:
    """The main window of a running program, seen from outside."""

    def __init__(self, desktop, scale=1, placed=None):
        """`placed`, the window's content rectangle on the screen, for a window that is not an X
        window of its own (under a nested Wayland compositor)."""
        self.desktop = desktop
        self.scale = scale
        # Where the pointer goes after a click, for a compositor that draws the pointer into the
        # screenshots: first a spot clear of the window, then one outside the compositor's own
        # window.
        self.park = None
        if placed is None:
            self.window = desktop.wait_for(MAIN_TITLE)[0]
            left, top, width, height = desktop.geometry(self.window)
        else:
            self.window = None
            left, top, width, height = placed
        expect(width == round(CLIENT_WIDTH * scale), f"main window is {width} px wide")
        # The menu bar takes what the window has above its client area.
        self.menu_height = height - round(CLIENT_HEIGHT * scale)
        expect(10 * scale < self.menu_height < 40 * scale, f"menu bar of {self.menu_height} px")
        self.left, self.top = left, top + self.menu_height

    def cell(self, column, row):
        """The screen rectangle of a cell of the grid, columns and rows from 1."""
        s = self.scale
        return (self.left + round(COLUMN_LEFT[column - 1] * s),
                self.top + round(ROW_TOP[row - 1] * s), int(BUTTON_WIDTH * s),
                int(BUTTON_HEIGHT * s))

    def buttons_showing(self, shot):
        """The cells (column, row) in which a button shows: anything but plain background."""
        background = shot.pixel(self.left + 4, self.top + round(CLIENT_HEIGHT * self.scale) - 4)
        showing = []
        for row in range(1, 7):
            for column in range(1, 5):
                if not shot.plain(*self.cell(column, row), background):
                    showing.append((column, row))
        return showing

    def click_cell(self, column, row):
        left, top, width, height = self.cell(column, row)
        x, y = left + width // 2, top + height // 2
        if self.park is None:
            self.desktop.click(x, y)
            return
        # A compositor follows the pointer through its own events: give it time to see the pointer
        # arrive, and move on it, before the button goes down, and to see the button before it goes
        # up. weston 14 hands a click to a window only once it has seen the pointer rest there.
        self.desktop.xdotool("mousemove", "--sync", str(x + 2), str(y + 2), "sleep", "0.5",
                             "mousemove", "--sync", str(x), str(y), "sleep", "0.5",
                             "mousedown", "1", "sleep", "0.05", "mouseup", "1", "sleep", "0.05",
                             "mousemove", "--sync", *map(str, self.park[0]), "sleep", "0.05",
                             "mousemove", "--sync", *map(str, self.park[1]))
        self.desktop.pointer = self.park[1]

    def wait_for_buttons(self, expected, timeout=5.0):
        deadline = time.monotonic() + timeout
        while True:
            showing = self.buttons_showing(self.desktop.shot())
            if showing == expected or time.monotonic() > deadline:
                return showing
            time.sleep(0.02)
