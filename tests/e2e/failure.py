#!/usr/bin/env python3
"""End to end: a run-time error on a real display says what failed in one line on stderr and in a
message box, and ends the program with status 1 once the box is dismissed.
Usage: failure.py PROBE"""

import sys

from desktop import BOX_TITLE, expect, run


def failure(desktop, probe):
    # The probe's second button hides a control that its window does not have.
    program = probe.start(desktop, arguments=["unknown-control"])
    box = desktop.wait_for(BOX_TITLE)[0]
    left, top, width, height = desktop.geometry(box)
    expect(len(desktop.shot().colours(left, top, width, height)) > 2, "an empty box")
    desktop.focus(box)
    desktop.keys("Return")
    status = program.wait(timeout=10)
    err = program.stderr.read().decode()
    lines = [line for line in err.splitlines() if line.startswith("fervolino:")]
    expect(status == 1, f"the program ended with status {status}")
    expect(lines == ["fervolino: run-time error: window Form1 has no control c11"],
           f"stderr said {err!r}")
    print("the run-time error showed in a box, then ended the program with status 1")


if __name__ == "__main__":
    sys.exit(run(failure, sys.argv[1:]))
