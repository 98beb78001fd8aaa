#!/usr/bin/env python3
"""End to end, as a blind player hears the program: Orca reads it (screen_reader.py), and the whole joke is
played with the keyboard alone, each key held to what Orca says next, in the program's own words
(tests/fixtures/texts.json): the main window's title and headline at start; each press of the
chase, the button that takes the focus, and at the 23rd the reward window's title and text; the
main window again when the window in front closes; the About window and its credit; Help's box;
F10 and the arrows, the menu and the item that show highlighted, and never the button behind
them; Exit's box, and the end. It fails on silence as on a wrong word. The Linux build is played
on a desktop with a window manager, whose key closes the window in front; the page in a browser
on a display of its own, where a window closes by its own system menu. Each run has its own X
server and D-Bus session.
Usage: hearing.py FERVOLINO, or hearing.py --page ENGINE SITE"""

import os
import subprocess
import sys

import accessibility
import launcher
import screen_reader
from desktop import (ABOUT, ABOUT_TITLE, BOX_TITLE, MAIN, MAIN_TITLE, REWARD, REWARD_TITLE, TEXTS,
                     WALK, Failure, expect, menu_item, run)

HEADLINE = MAIN["labels"]["Label1"]["caption"]
REWARD_TEXT = REWARD["labels"]["Label1"]["caption"]
# The credit's first sentence, as its first line shows it.
CREDIT = ABOUT["labels"]["Label1"]["lines"][0].strip()
BUTTON = MAIN["buttons"][WALK[1][0]]
MENUS = [menu["caption"] for menu in MAIN["menu"]]
EXIT = menu_item("ExitItem")
HELP = menu_item("HelpItem")
# What a whole session may take before it counts as hung: a guard, with room for a loaded machine.
LIMIT_SECONDS = 300


def plain(caption):
    """A caption as it is said, without the mark of its access key."""
    return caption.replace("&", "")


def chord(shortcut):
    """A shortcut ("Ctrl+S") as a person presses it, the modifier down first and up last."""
    modifier, key = shortcut.split("+")
    return ("keydown", modifier.lower(), "key", key.lower(), "keyup", modifier.lower())


def hear(desktop, program):
    desktop.output = subprocess.DEVNULL
    reader = screen_reader.Orca(desktop.environment())
    try:
        play(desktop, program, reader)
    except screen_reader.Heard as heard:
        raise Failure(str(heard)) from None
    finally:
        reader.stop()


def unheard(program):
    """What a reader is not told somewhere, for reasons of its own or of the engine, and so cannot
    say: the steps whose texts it says in their stead, by step."""
    engine = getattr(program, "engine", None)
    if engine == "firefox" and screen_reader.version() < (44, 0):
        return {
            # Orca 43 reads a page that Firefox has just loaded from its focus on, and says
            # nothing of the window around the focus: the page's title, then the focused button.
            "at start": [f"Finished loading {TEXTS['title']}", MAIN["buttons"][WALK[0][0]]],
            # Firefox reports a window's going before the focus that left it, and Orca 43 then
            # puts its place quietly in the window behind: it hears the focus there, not the
            # window.
            "the reward closed": [BUTTON],
            "the About window closed": [BUTTON],
        }
    return {}


def races(program):
    """Whether Orca may lose a press to its race (screen_reader.RACE): Orca 48 in Firefox, which
    tells of a press's hidden button before the focus on the next, on a loaded machine. Orca 43
    takes them in either order, and holds the page to them on Debian 12."""
    return getattr(program, "engine", None) == "firefox" and screen_reader.version() >= (44, 0)


def hears_menus(program):
    """Whether a reader is told of the menus. WebKitGTK tells of the focus on a menu title only once
    something has read the menu bar, which Orca does not before a menu opens, and of the focus on
    the button of a box put up from a menu before it tells of the box, if at all: there the joke
    is heard up to the menus."""
    return getattr(program, "engine", None) != "webkit"


def play(desktop, program, reader):
    instead = unheard(program)

    def step(what, keys, texts, forbidden=(), race=False):
        """Presses the keys, and holds what Orca says next to the texts (any of a tuple's); where
        `race` is allowed, a silence that Orca's own race made is reported, not failed."""
        since = reader.mark()
        for key in keys:
            desktop.xdotool(*key) if isinstance(key, tuple) else desktop.xdotool("key", key)
        try:
            said = reader.wait(instead.get(what, texts), since, forbidden, race=race)
        except screen_reader.Heard as heard:
            raise Failure(f"{what}: {heard}") from None
        if said is None:
            print(f"{what}: unheard: Orca put its place on the next button when the pressed one "
                  "went, before it heard of the focus, and then took the focus for old news")
            return []
        print(f"{what}: {' | '.join(said)}")
        return said

    if desktop.window_manager:
        # The window manager's key, which closes the window in front.
        close = ["alt+F4"]
    else:
        # The window's system menu, and its entry that closes it, by its access key.
        close = ["alt+space", plain(TEXTS["page"]["systemMenu"][-1]).lower()[0]]

    running = program.start(desktop)
    step("at start", [], [MAIN_TITLE, HEADLINE])
    declared = accessibility.language(accessibility.connect(), running)
    expect(declared == TEXTS["language"], f"the program's language is said to be {declared!r}")
    print(f"the language, on the accessibility bus: {declared}")
    for number in range(1, len(WALK)):
        step(f"press {number}", ["space"], [BUTTON], race=races(program))
    step(f"press {len(WALK)}", ["space"], [REWARD_TITLE, REWARD_TEXT])
    step("the reward closed", close, [MAIN_TITLE, BUTTON])

    about = menu_item("SobreItem")
    step(about["shortcut"], [chord(about["shortcut"])], [ABOUT_TITLE, CREDIT])
    step("the About window closed", close, [MAIN_TITLE, BUTTON])

    step(HELP["shortcut"], [chord(HELP["shortcut"])], [BOX_TITLE, HELP["box"]])
    step("Help's box answered", ["Return"], [BUTTON])
    if not hears_menus(program):
        print("the menus and Exit: not told to a screen reader by this engine")
        return

    step("F10", ["F10"], [MENUS[0]], forbidden=[BUTTON])
    step("F10, then Right", ["Right"], [(MENUS[1], plain(HELP["caption"]))], forbidden=[BUTTON])
    step("the menu left", ["Escape", "Escape"], [BUTTON])

    step("F10 again", ["F10"], [MENUS[0]], forbidden=[BUTTON])
    step("Down", ["Down"], [plain(EXIT["caption"])])
    step("Exit", ["Return"], [BOX_TITLE, EXIT["box"]])
    if desktop.window_manager:
        desktop.xdotool("key", "Return")
        status = running.wait(timeout=30)
        expect(status == 0, f"the program ended with status {status}")
        print("Exit's box answered: the program ended with status 0")
    else:
        said = step("Exit's box answered", ["Return"], [TEXTS["page"]["ended"]])
        heard = [line for line in said if TEXTS["page"]["ended"] in line]
        expect(len(heard) == 1, f"the end was said {len(heard)} times: {said!r}")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[0] != "--inside":
        # In a D-Bus session of its own, where Orca, the desktop and the program meet.
        status = accessibility.in_session(["/usr/bin/python3", os.path.abspath(__file__),
                                           "--inside", *arguments], os.environ,
                                          timeout=LIMIT_SECONDS)
        sys.exit(status)
    # A desktop whose screen reader is on tells its programs so in its settings, which this
    # session does not keep: Qt and the browsers are told here.
    os.environ.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", GNOME_ACCESSIBILITY="1")
    program, _ = launcher.from_arguments(arguments[1:])
    # A desktop's windows are closed by its window manager, the page's by their own menus.
    sys.exit(run(hear, arguments[1:], window_manager=isinstance(program, launcher.Native)))
