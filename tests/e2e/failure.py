#!/usr/bin/env python3
"""End to end: a run-time error on a real display says what failed in one line on stderr and in a
message box, and ends the program with status 1 once the box is dismissed. The program is the one
that every platform builds to provoke one (tests/failing.cpp): its button, clicked for real,
hides a control that its window does not have. Usage: failure.py [--wine PREFIX] FAILING"""

import sys
import time

from desktop import BOX_TITLE, TEXTS, expect, run

PROBE = TEXTS["runtime"]["probe"]
EXPECTED = f"fervolino: run-time error: {PROBE['error']}"


def failure(desktop, failing):
    program = failing.start(desktop)
    window = desktop.wait_for(PROBE["caption"])[0]
    left, top, width, height = desktop.geometry(window)
    # The button: 480 twips from the client area's corner, 81 x 33 pixels at 96 dpi.
    desktop.drawn(lambda shot: len(shot.colours(left + 32, top + 32, 81, 33)) > 2)
    desktop.click(left + 32 + 40, top + 32 + 16)
    box = desktop.wait_for(BOX_TITLE)[0]
    box_left, box_top, box_width, box_height = desktop.geometry(box)

    # Mapped before it is drawn: wait for the box's drawing.
    def drawn(shot):
        return len(shot.colours(box_left, box_top, box_width, box_height)) > 2

    expect(drawn(desktop.drawn(drawn)), "an empty box")
    expect(program.poll() is None, "the program ended before its box was dismissed")
    desktop.focus(box)
    desktop.keys("Return")
    status = program.wait(timeout=20)
    err = program.stderr.read().decode(errors="replace")
    lines = [line.strip() for line in err.splitlines() if line.startswith("fervolino:")]
    expect(status == 1, f"the program ended with status {status}")
    expect(lines == [EXPECTED], f"stderr said {err!r}")
    time.sleep(0.2)
    expect(desktop.windows(PROBE["caption"]) == [], "a window outlived the program")
    print("the run-time error showed in a box, then ended the program with status 1")


if __name__ == "__main__":
    sys.exit(run(failure, sys.argv[1:]))
