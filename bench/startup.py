#!/usr/bin/env python3
"""Start-up time, peak memory and idle activity of fervolino against a baseline window of the same
platform, measured in one run on one private X server, the two programs started in turn.
Usage: startup.py [--wine PREFIX] FERVOLINO BASELINE [RUNS]
With --wine, both are Windows programs, run under Wine in that prefix with its server kept running
between the runs, so that each start measures the program and not Wine's own start."""

import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import MAIN_TITLE, Desktop  # noqa: E402
import launcher  # noqa: E402
from Xlib import X  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def wait_for_map(desktop, title, started, timeout=20.0):
    """Seconds from `started` to the MapNotify of a top-level window titled `title`."""
    x = desktop.x
    deadline = started + timeout
    while time.monotonic() < deadline:
        while x.pending_events():
            event = x.next_event()
            if event.type == X.MapNotify:
                at = time.monotonic()
                try:
                    name = event.window.get_wm_name()
                except Exception:
                    continue
                if name == title:
                    return at - started
        select.select([x.fileno()], [], [], 0.05)
    raise RuntimeError(f"no window {title!r} mapped")


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if "ctxt_switches" in line:
                    total += int(line.split()[1])
    return total


def measure(desktop, program, title, idle_seconds):
    desktop.x.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    desktop.x.sync()
    while desktop.x.pending_events():
        desktop.x.next_event()
    started = time.monotonic()
    program = desktop.start(program.command, program.env)
    mapped = wait_for_map(desktop, title, started)
    time.sleep(0.5)
    peak = status(program.pid, "VmHWM")
    ticks, wakeups = cpu_ticks(program.pid), switches(program.pid)
    time.sleep(idle_seconds)
    idle_ticks = cpu_ticks(program.pid) - ticks
    idle_wakeups = switches(program.pid) - wakeups
    program.terminate()
    program.wait()
    desktop.programs.remove(program)
    return mapped, peak, idle_ticks, idle_wakeups


def main(arguments):
    fervolino, rest = launcher.from_arguments(arguments)
    baseline = fervolino.for_program(rest[0])
    runs = int(rest[1]) if len(rest) > 1 else 20
    desktop = Desktop()
    results = {"fervolino": [], "baseline": []}
    try:
        # Wine's server and its services start with the first program of a prefix: start them
        # before measuring, and keep them up; one start of each, not counted, warms both up.
        fervolino.keep_running(desktop)
        for program, title in ((fervolino, MAIN_TITLE), (baseline, "Baseline")):
            measure(desktop, program, title, 0)
        for run in range(runs):
            # Alternate which goes first, so that neither always finds the caches warm.
            order = [("fervolino", fervolino, MAIN_TITLE), ("baseline", baseline, "Baseline")]
            if run % 2:
                order.reverse()
            for name, program, title in order:
                results[name].append(measure(desktop, program, title, 2.0 if run == 0 else 0.2))
    finally:
        desktop.stop()
        fervolino.finish()

    def median(name, index):
        return statistics.median(r[index] for r in results[name])

    start_f, start_b = median("fervolino", 0), median("baseline", 0)
    rss_f, rss_b = max(r[1] for r in results["fervolino"]), max(r[1] for r in results["baseline"])
    idle = results["fervolino"][0]
    print(f"{type(fervolino).__name__}: {runs} runs each, alternating")
    print(f"start-up to main window mapped (median): fervolino {start_f * 1000:.1f} ms, "
          f"baseline {start_b * 1000:.1f} ms, ratio {start_f / start_b:.2f}")
    print(f"peak RSS: fervolino {rss_f / 1024:.1f} MiB, baseline {rss_b / 1024:.1f} MiB, "
          f"ratio {rss_f / rss_b:.2f}")
    print(f"idle for 2 s: fervolino {idle[2]} CPU ticks, {idle[3]} context switches; "
          f"baseline {results['baseline'][0][2]} CPU ticks, "
          f"{results['baseline'][0][3]} context switches")


if __name__ == "__main__":
    main(sys.argv[1:])
