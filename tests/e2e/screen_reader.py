"""Orca, the screen reader, as the tests hear it: started in the D-Bus session and on the display of
a test, with preferences of its own, and what it says read from its debug output, an utterance a
line, as it says it. No speech server is started, so its speech goes nowhere: Orca records each
utterance all the same. For the Linux build and the page alike (hearing.py).
Run as `orca.py --run LOG`, it is Orca's own launcher, its debug output kept to what it says and
written a line at a time, as it comes: Orca's launcher writes its debug file in blocks."""

import json
import os
import re
import runpy
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# What Orca says, in its debug output: "SPEECH OUTPUT: 'text'", then its voice, if any.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:\{.*\}|\[.*\]|None)?\s*$")
# Orca 48's race, in its debug output: a browser tells of the removal of the control that Orca is
# on before it tells of the focus on the next one, which came with it; Orca, handling the removal
# first, puts its place on the next control quietly, and then takes the focus on it for old news
# and says nothing.
RACE = ("Removed child is locus of focus", "Setting locus of focus to existing locus of focus")
READY = "Screen reader on."
# Orca's preferences, those of a new user but for key echo, which would say every key pressed.
PREFERENCES = {"general": {"enableKeyEcho": False},
               "profiles": {"default": {"profile": ["Default", "default"]}},
               "keybindings": {}, "pronunciations": {}}


class Heard(Exception):
    pass


def version():
    """Orca's version, as (major, minor)."""
    said = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"(\d+)\.(\d+)", said)
    return (int(found.group(1)), int(found.group(2))) if found else (0, 0)


class Orca:
    """Orca running in this process's session: what it has said, and waits for what it says next."""

    def __init__(self, env, timeout=60.0):
        self.home = tempfile.mkdtemp(prefix="fervolino-orca-")
        self.log = os.path.join(self.home, "speech.log")
        prefs = os.path.join(self.home, "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as settings:
            json.dump(PREFERENCES, settings)
        open(self.log, "w").close()
        env = {**env, "HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
               "XDG_DATA_HOME": self.home, "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
               # Orca's speech goes nowhere: no speech server is started for it, here or on
               # the machine.
               "SPEECHD_CMD": "/bin/false", "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(
                   self.home, "no-speech-server")}
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.abspath(__file__), "--run", self.log, prefs], env=env,
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.home, "stderr"), "w"))
        self.said = []
        self.races = []  # where in what is said each race came
        self.read = 0
        self.wait([READY], timeout=timeout)

    def utterances(self):
        """Everything said so far, in order."""
        with open(self.log, encoding="utf-8", errors="replace") as log:
            log.seek(self.read)
            while True:
                line = log.readline()
                if not line.endswith("\n"):
                    break
                self.read = log.tell()
                match = SPOKEN.search(line)
                if match:
                    self.said.append(match.group(1).strip())
                elif line.startswith(RACE[1]):
                    self.races.append(len(self.said))
        if self.process.poll() is not None:
            raise Heard(f"Orca ended with status {self.process.returncode}: {self.stderr()}")
        return self.said

    def stderr(self):
        with open(os.path.join(self.home, "stderr"), encoding="utf-8", errors="replace") as err:
            return " ".join(err.read().split()[-40:])

    def mark(self):
        """Where what is said next begins."""
        return len(self.utterances())

    def raced(self, since):
        """Whether Orca lost a focus to its race (RACE) from `since` on, saying nothing of it."""
        self.utterances()
        return any(at >= since for at in self.races) and len(self.said) == since

    def wait(self, texts, since=0, forbidden=(), timeout=30.0, quiet=0.5, race=False):
        """What Orca says from `since` on, once it has said every text of `texts` (or, for a
        tuple, any of its texts), each within an utterance, and then nothing for `quiet` seconds;
        it fails on silence, and on any text of `forbidden` said from `since` on. Where `race`
        is allowed, a silence that Orca's race made ends the wait, with nothing said (None)."""
        def heard(text, said):
            return any(one in line for one in (text if isinstance(text, tuple) else (text,))
                       for line in said)

        deadline = time.monotonic() + timeout
        while True:
            said = self.utterances()[since:]
            missing = [text for text in texts if not heard(text, said)]
            if not missing:
                break
            if race and self.raced(since):
                return None
            if time.monotonic() > deadline:
                raise Heard(f"Orca did not say {missing!r}; it said {said!r}")
            time.sleep(0.05)
        # What follows at once belongs to the same step.
        count, settled = len(self.said), time.monotonic()
        while time.monotonic() - settled < quiet:
            time.sleep(0.05)
            if len(self.utterances()) != count:
                count, settled = len(self.said), time.monotonic()
        said = self.said[since:]
        wrong = [text for text in forbidden if any(text in line for line in said)]
        if wrong:
            raise Heard(f"Orca said {wrong!r}, which does not show; it said {said!r}")
        return said

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class SpeechLog:
    """Orca's debug output, kept to what it says, each line written as it comes."""

    # No file's name: Orca would send its reports of a crash here, which go to its stderr instead.
    name = ""

    def __init__(self, path):
        self.file = open(path, "w", encoding="utf-8")
        self.racing = False  # the race's first half seen, since the last key or utterance
        # All of it as well, where FERVOLINO_ORCA_DEBUG names a file for it, to see why Orca said
        # what it said.
        whole = os.environ.get("FERVOLINO_ORCA_DEBUG")
        self.whole = open(whole, "w", encoding="utf-8") if whole else None

    def writelines(self, lines):
        text = "".join(lines)
        if self.whole:
            self.whole.write(text)
            self.whole.flush()
        if "SPEECH OUTPUT:" in text:
            self.file.write(text.replace("\n", " ").rstrip() + "\n")
            self.file.flush()
        elif RACE[1] in text and self.racing:
            # The race's second half, after its first: noted as a line of its own.
            self.file.write(RACE[1] + "\n")
            self.file.flush()
        if RACE[0] in text:
            self.racing = True
        elif any(ends in text for ends in ("SPEECH OUTPUT:", "KEY_PRESSED_EVENT", RACE[1])):
            self.racing = False

    def write(self, text):
        self.writelines([text])

    def flush(self):
        self.file.flush()


def run(log, prefs):
    """Orca's launcher, with its debug output at the level that has what it says. Each test has an
    Orca of its own, side by side with others and with the user's: the launcher's refusal to start
    beside another Orca of the same user is left out, and the process keeps its name, so that no
    other Orca takes it for one of its own."""
    main = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"]
    main.__globals__.update(otherOrcas=lambda: [], setProcessName=lambda name: None)
    from orca import debug
    debug.debugLevel = debug.LEVEL_INFO
    debug.debugFile = SpeechLog(log)
    sys.argv = ["orca", "--user-prefs", prefs]
    return main()


if __name__ == "__main__" and sys.argv[1:2] == ["--run"]:
    sys.exit(run(sys.argv[2], sys.argv[3]))
