#!/usr/bin/env python3
"""Start-up time, peak memory and idle activity of fervolino against a baseline Qt window, measured
in one run on one private X server, the two programs started in turn.
Usage: startup.py FERVOLINO BASELINE [RUNS]"""

import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import Desktop  # noqa: E402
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


def measure(desktop, argv, title, idle_seconds):
    desktop.x.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    desktop.x.sync()
    while desktop.x.pending_events():
        desktop.x.next_event()
    started = time.monotonic()
    program = desktop.start(argv)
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


def main(fervolino, baseline, runs):
    desktop = Desktop()
    results = {"fervolino": [], "baseline": []}
    try:
        for run in range(runs):
            # Alternate which goes first, so that neither always finds the caches warm.
            order = [("fervolino", [fervolino], "Fervolino 1.0"),
                     ("baseline", [baseline], "Baseline")]
            if run % 2:
                order.reverse()
            for name, argv, title in order:
                results[name].append(measure(desktop, argv, title, 2.0 if run == 0 else 0.2))
    finally:
        desktop.stop()

    def median(name, index):
        return statistics.median(r[index] for r in results[name])

    start_f, start_b = median("fervolino", 0), median("baseline", 0)
    rss_f, rss_b = max(r[1] for r in results["fervolino"]), max(r[1] for r in results["baseline"])
    idle = results["fervolino"][0]
    print(f"runs: {runs} each, alternating")
    print(f"start-up to main window mapped (median): fervolino {start_f * 1000:.1f} ms, "
          f"baseline {start_b * 1000:.1f} ms, ratio {start_f / start_b:.2f}")
    print(f"peak RSS: fervolino {rss_f / 1024:.1f} MiB, baseline {rss_b / 1024:.1f} MiB, "
          f"ratio {rss_f / rss_b:.2f}")
    print(f"idle for 2 s: fervolino {idle[2]} CPU ticks, {idle[3]} context switches; "
          f"baseline {results['baseline'][0][2]} CPU ticks, "
          f"{results['baseline'][0][3]} context switches")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 20)
