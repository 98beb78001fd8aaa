"""How the end-to-end tests start the program: the Linux build as it is, the Windows build under
Wine, or the page in a browser. A test's arguments begin with the program's path, with `--wine
PREFIX` and then the path of fervolino.exe, or with `--page ENGINE SITE`, the browser's engine
("firefox", "webkit") and the page's folder."""

import os
import sys


class Native:
    """The Linux build; a scale is Qt's scale factor."""

    window_manager = False

    def __init__(self, path):
        self.path = path
        self.command, self.env = [path], {}

    def for_program(self, path):
        """The same launcher for another program."""
        return Native(path)

    def start(self, desktop, scale=1.0, arguments=()):
        env = {} if scale == 1 else {"QT_SCALE_FACTOR": f"{scale:g}"}
        return desktop.start([*self.command, *arguments], env)

    def keep_running(self, desktop):
        pass

    def finish(self):
        pass


def from_arguments(arguments):
    """The launcher that the arguments name, and the arguments that follow the program's path."""
    if arguments[0] == "--wine":
        # What runs the Windows build is the Windows tests' own.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "win32"))
        from wine import Wine
        return Wine(arguments[1], arguments[2]), arguments[3:]
    if arguments[0] == "--page":
        # What opens the page is the web tests' own.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
        from browser import Page
        return Page(arguments[1], arguments[2]), arguments[3:]
    return Native(arguments[0]), arguments[1:]
