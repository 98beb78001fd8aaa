#!/usr/bin/env python3
"""End to end: a storm of random clicks all over the main window of the real program, now and then
Ctrl+H with Return and Ctrl+S (never Ctrl+W), from a fixed seed, bounded to 2,000 input events and
60 seconds. Afterwards the program must be alive with exactly one photo button showing, its memory
grown by less than 15 MiB, and, once it has done all that it was given, neither CPU time nor a
wakeup while it sits idle. Usage: storm.py [--wine PREFIX] FERVOLINO"""

import os
import random
import sys
import time

from desktop import (ABOUT_TITLE, BOX_TITLE, CLIENT_HEIGHT, CLIENT_WIDTH, REWARD_TITLE, Failure,
                     MainWindow, expect, run)

SEED = 20261222
MAX_EVENTS = 2000
MAX_SECONDS = 60
MARGIN_SECONDS = 12  # kept for the checks after the storm
BATCH = 25
# Done with what it was given: no thread of the program, nor of the display server, which sends it
# its events, woken for this long. On a loaded machine the last events may still be in hand, or on
# their way from the display server, long after the storm; it may take this long at most.
QUIET_SECONDS = 1
SETTLING_SECONDS = 30
IDLE_SECONDS = 2
IDLE_TRIES = 3


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise Failure("no resident size")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def woken_threads(pid):
    """The context switches of each thread of the process so far, by its name: each time one was
    woken, or made to give way while it ran."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                name = f"{comm.read().strip()} ({task})"
            with open(f"/proc/{pid}/task/{task}/status") as status:
                counts[name] = sum(int(line.split()[1]) for line in status
                                   if line.startswith(("voluntary_ctxt", "nonvoluntary_ctxt")))
        except FileNotFoundError:
            pass  # a thread that has just ended
    return counts


def wakeups(pid):
    """The context switches of every thread of the process so far."""
    return sum(woken_threads(pid).values())


def settled(*pids):
    """Waits until no thread of the processes has woken for QUIET_SECONDS."""
    deadline = time.monotonic() + SETTLING_SECONDS
    last = [wakeups(pid) for pid in pids]
    while True:
        time.sleep(QUIET_SECONDS)
        now = [wakeups(pid) for pid in pids]
        if now == last:
            return
        if time.monotonic() > deadline:
            raise Failure(f"still busy {SETTLING_SECONDS} s after the storm")
        last = now


def idle(pid, server):
    """Holds the settled program to no CPU time and no wakeup for IDLE_SECONDS. Idle work, a timer
    that fires every IDLE_SECONDS or more often, wakes it in every such stretch; an event that was
    still on its way on a loaded machine wakes it in one: a stretch with a wakeup and no CPU time
    is measured again, IDLE_TRIES times at most, once the program and the display server have
    settled again."""
    for _ in range(IDLE_TRIES):
        settled(pid, server)
        ticks, before = cpu_ticks(pid), woken_threads(pid)
        time.sleep(IDLE_SECONDS)
        ticks, after = cpu_ticks(pid) - ticks, woken_threads(pid)
        woken = {name: count - before.get(name, 0) for name, count in after.items()
                 if count != before.get(name, 0)}
        expect(ticks == 0, f"{ticks} CPU ticks in {IDLE_SECONDS} s idle (woken: {woken})")
        if not woken:
            return
        print(f"woken in {IDLE_SECONDS} s idle, with no CPU time: {woken}")
    raise Failure(f"woken in each of {IDLE_TRIES} stretches of {IDLE_SECONDS} s idle, the last: {woken}")


def storm(desktop, fervolino):
    rng = random.Random(SEED)
    started = time.monotonic()
    program = fervolino.start(desktop)
    main_window = MainWindow(desktop)
    aside = main_window.left + CLIENT_WIDTH + 20

    def clear_the_view():
        """Without a window manager every window opens over the main window: move the
        others aside, as a user would."""
        for title in (REWARD_TITLE, ABOUT_TITLE):
            for window in desktop.windows(title):
                if desktop.geometry(window)[0] < aside:
                    desktop.move(window, aside, 0)

    time.sleep(0.5)
    resident_before = resident_kib(program.pid)
    events = helps = abouts = 0
    while (events + BATCH <= MAX_EVENTS
           and time.monotonic() - started < MAX_SECONDS - MARGIN_SECONDS):
        expect(program.poll() is None, f"the program ended after {events} events")
        roll = rng.random()
        if roll < 0.04:
            desktop.focus(main_window.window)
            desktop.keys("ctrl+h")
            box = desktop.wait_for(BOX_TITLE)[0]
            desktop.focus(box)
            desktop.keys("Return")
            desktop.wait_for(BOX_TITLE, count=0)
            events += 2
            helps += 1
        elif roll < 0.07:
            desktop.focus(main_window.window)
            desktop.keys("ctrl+s")
            desktop.wait_for(ABOUT_TITLE)
            events += 1
            abouts += 1
        else:
            moves = []
            for _ in range(BATCH):
                x = main_window.left + rng.randrange(CLIENT_WIDTH)
                y = main_window.top + rng.randrange(CLIENT_HEIGHT)
                # xdotool's chained "click" waits 100 ms after each; a press and a release
                # ten milliseconds apart are a click all the same.
                moves += ["mousemove", str(x), str(y), "mousedown", "1", "sleep", "0.005",
                          "mouseup", "1", "sleep", "0.005"]
            desktop.xdotool(*moves)
            desktop.pointer = None
            events += BATCH
        clear_the_view()
    print(f"storm: {events} events in {time.monotonic() - started:.1f} s, "
          f"{helps} times Ctrl+H, {abouts} times Ctrl+S")

    time.sleep(0.5)
    clear_the_view()
    expect(program.poll() is None, "the program did not survive the storm")
    expect(not desktop.windows(BOX_TITLE), "a message box is left up")
    showing = main_window.buttons_showing(desktop.shot())
    expect(len(showing) == 1, f"photo buttons showing in {showing}")
    grown = resident_kib(program.pid) - resident_before
    # AddressSanitizer keeps freed memory in quarantine: resident size means nothing there.
    if "ASAN_OPTIONS" not in os.environ:
        expect(grown < 15 * 1024, f"resident memory grew by {grown} KiB")
    idle(program.pid, desktop.server.pid)
    print(f"alive, one photo button showing in {showing[0]}, resident memory grown by "
          f"{grown} KiB, no CPU time and no wakeup in {IDLE_SECONDS} s idle")


if __name__ == "__main__":
    sys.exit(run(storm, sys.argv[1:]))
