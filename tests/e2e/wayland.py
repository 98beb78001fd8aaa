#!/usr/bin/env python3
"""End to end on Wayland: the real program connects natively to a weston compositor and maps its
main window at its size; then the chase is played with real input through weston nested in a
private X server, and ends in one reward window. Usage: wayland.py FERVOLINO"""

import os
import re
import subprocess
import sys
import tempfile
import time

from desktop import WALK
from desktop import (CLIENT_HEIGHT, CLIENT_WIDTH, MAIN_TITLE, REWARD_TITLE, Desktop, Failure,
                     MainWindow, expect, stop_all)

DEADLINE = time.monotonic() + 55


class Weston:
    """A weston compositor on a private runtime folder, with its debug protocol on."""

    def __init__(self, backend, display=None):
        self.runtime = tempfile.mkdtemp(prefix="fervolino-wayland-")
        os.chmod(self.runtime, 0o700)
        self.socket = "fervolino-wayland"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        # No panel: nothing on the desktop to start by a stray click.
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[core]\nidle-time=0\n\n[shell]\npanel-position=none\nlocking=false\n")
        arguments = ["weston", f"--backend={backend}", f"--socket={self.socket}", "--idle-time=0",
                     "--debug", "--use-pixman", f"--config={config}"]
        if display is not None:
            env["DISPLAY"] = display
            arguments += ["--width=1024", "--height=768"]
        self.env = env
        self.process = subprocess.Popen(arguments, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.programs = []
        while not os.path.exists(os.path.join(self.runtime, self.socket)):
            expect(self.process.poll() is None, "weston did not start")
            expect(time.monotonic() < DEADLINE, "weston did not open its socket")
            time.sleep(0.02)

    def client_environment(self, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket)
        env.update(extra or {})
        return env

    def start(self, argv, extra=None):
        program = subprocess.Popen(argv, env=self.client_environment(extra),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.programs.append(program)
        return program

    def windows(self):
        """The top-level windows in weston's scene graph: title -> list of content rectangles
        (left, top, width, height) on the output, without the title bar that Qt draws."""
        graph = subprocess.run(["weston-debug", "scene-graph"], env=self.client_environment(),
                               capture_output=True, text=True, timeout=5).stdout
        found = {}
        pattern = re.compile(r"top-level window '([^']*)'.*?\n\s*position: .*?\n"
                             r"\s*\[opaque: \((\d+), (\d+)\) -> \((\d+), (\d+)\)\]")
        for match in pattern.finditer(graph):
            title = match.group(1)
            x1, y1, x2, y2 = (int(v) for v in match.groups()[1:])
            found.setdefault(title, []).append((x1, y1, x2 - x1, y2 - y1))
        return found

    def wait_for(self, title, count=1):
        """The windows with this title, once there are `count` of them and they have stopped
        moving: weston may place a window again after its first frame."""
        previous = None
        while True:
            found = self.windows().get(title, [])
            if len(found) == count and found == previous:
                return found
            previous = found
            expect(time.monotonic() < DEADLINE, f"expected {count} window(s) {title!r} on "
                                                f"Wayland, found {len(found)}")
            time.sleep(0.1)

    def stop(self):
        stop_all(self.programs, self.process, self.runtime)


def natively(fervolino):
    """On a headless weston: the protocol's own record that the main window was made and shown."""
    weston = Weston("headless-backend.so")
    try:
        program = weston.start([fervolino], {"WAYLAND_DEBUG": "1"})
        (left, top, width, height), = weston.wait_for(MAIN_TITLE)
        expect(width == CLIENT_WIDTH and 10 < height - CLIENT_HEIGHT < 40,
               f"main window's content is {width} x {height} on Wayland")
        program.terminate()
        _, log = program.communicate(timeout=10)
        # libwayland writes an object as xdg_toplevel@12 before 1.22 and as xdg_toplevel#12 since.
        app_id = os.environ["FERVOLINO_APP_ID"]
        for request in (r"xdg_toplevel[@#]\d+\.set_title\(" + re.escape(f'"{MAIN_TITLE}")'),
                        r"xdg_toplevel[@#]\d+\.set_app_id\(" + re.escape(f'"{app_id}")'),
                        r"xdg_surface[@#]\d+\.ack_configure\(", r"wl_surface[@#]\d+\.attach\(",
                        r"wl_surface[@#]\d+\.commit\(", r"wl_surface[@#]\d+\.enter\("):
            expect(re.search(request, log), f"no {request} in the Wayland protocol log")
        print(f"Wayland: connected natively, main window mapped with a {width} x {height} "
              f"content area ({height - CLIENT_HEIGHT} px of menu bar)")
    finally:
        weston.stop()


def chase(fervolino):
    """Through weston nested in Xvfb: xdotool's input reaches the Wayland client."""
    desktop = Desktop(width=1280, height=1024)
    weston = None
    try:
        weston = Weston("x11-backend.so", display=desktop.name)
        output = desktop.wait_for_prefix("Weston Compositor")
        out_left, out_top, _, _ = desktop.geometry(output)
        program = weston.start([fervolino])
        (left, top, width, height), = weston.wait_for(MAIN_TITLE)
        main_window = MainWindow(desktop, placed=(out_left + left, out_top + top, width, height))
        # weston follows the pointer only from the moment it enters weston's own X window, and
        # leaves the pointer drawn where it last saw it: after every click the pointer goes to the
        # desktop's background, and then outside weston's window until the next click.
        out_width, out_height = desktop.geometry(output)[2:]
        main_window.park = ((out_left + out_width - 20, out_top + out_height - 20),
                            (out_left + out_width + 100, out_top + out_height + 100))
        desktop.xdotool("mousemove", "--sync", *map(str, main_window.park[1]))
        for number, (name, column, row) in enumerate(WALK, start=1):
            showing = main_window.wait_for_buttons([(column, row)])
            expect(showing == [(column, row)],
                   f"Wayland, before click {number}: expected {name} alone in {(column, row)}, "
                   f"saw buttons in {showing}")
            main_window.click_cell(column, row)
        weston.wait_for(REWARD_TITLE)
        expect(program.poll() is None, "the program ended")
        print("Wayland: 23 real clicks walked the chain and opened one reward window")
    finally:
        if weston is not None:
            weston.stop()
        desktop.stop()


def main(fervolino):
    try:
        natively(fervolino)
        chase(fervolino)
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
