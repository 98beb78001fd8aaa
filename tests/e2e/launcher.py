"""How the end-to-end tests start the program: the Linux build as it is, or the Windows build
under Wine. A test's arguments begin with the program's path, or with `--wine PREFIX` and then
the path of fervolino.exe."""

import os
import subprocess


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


class Wine:
    """The Windows build under Wine, in a prefix made once per test run, with a window manager
    as on a Windows desktop; a scale sets the screen's density to that many times 96 dpi."""

    window_manager = True

    def __init__(self, prefix, path):
        self.prefix, self.path = os.path.abspath(prefix), path
        self.env = {"WINEPREFIX": self.prefix, "WINEDEBUG": "-all"}
        self.command = ["wine", path]

    def for_program(self, path):
        """The same launcher, in the same prefix, for another program."""
        return Wine(self.prefix, path)

    def start(self, desktop, scale=1.0, arguments=()):
        dpi = round(96 * scale)
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=desktop.environment(self.env),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return desktop.start([*self.command, *arguments], self.env)

    def keep_running(self, desktop):
        """Keeps the prefix's server up between programs, as it is on a Windows desktop."""
        subprocess.run(["wineserver", "-p"], env={**os.environ, **self.env}, check=True)

    def finish(self):
        """Stops the prefix's Wine server and everything that runs in it, and nothing else."""
        subprocess.run(["wineserver", "-k"], env={**os.environ, **self.env},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env={**os.environ, **self.env},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def from_arguments(arguments):
    """The launcher that the arguments name, and the arguments that follow the program's path."""
    if arguments[0] == "--wine":
        return Wine(arguments[1], arguments[2]), arguments[3:]
    return Native(arguments[0]), arguments[1:]
