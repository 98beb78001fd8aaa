"""The page in a browser on the end-to-end tests' desktop, as a person opens a link: its folder
served as a careful host serves it (serve.mjs), and Firefox or WebKitGTK's MiniBrowser started on
its address, on the desktop's display and in its session (tests/e2e/launcher.py loads this module
for `--page ENGINE SITE`)."""

import glob
import json
import os
import re
import shutil
import subprocess
import tempfile

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "web",
                     "export", "serve.mjs")
# A new profile's first run, and every connection of Firefox's own, which this machine's closed
# network refuses.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.startup.page": 0,
    "browser.startup.firstrunSkipsHomepage": True,
    "startup.homepage_welcome_url": "",
    "datareporting.policy.firstRunURL": "",
    "browser.newtabpage.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "browser.safebrowsing.update.enabled": False,
}


def firefox():
    found = os.environ.get("FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
    if not found:
        raise RuntimeError("neither firefox-esr nor firefox is on the PATH")
    return found


def minibrowser():
    found = os.environ.get("WEBKIT_MINIBROWSER") or next(
        iter(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")), None)
    if not found:
        raise RuntimeError("WebKitGTK's MiniBrowser is not installed (webkit2gtk-driver)")
    return found


class Page:
    """The page in the browser of an engine ("firefox", "webkit"). The browser keeps its window
    to itself, with no window manager, so that the page's keys are its own: on a desktop Alt+Space
    would open the window manager's menu of the browser's window, not the page's."""

    window_manager = False

    def __init__(self, engine, site):
        self.engine, self.site = engine, os.path.abspath(site)
        self.server = None
        self.profile = tempfile.mkdtemp(prefix="fervolino-browser-")

    def start(self, desktop, scale=1.0, arguments=()):
        self.server = subprocess.Popen(["node", SERVE, self.site, "0"], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True)
        url = re.search(r"http://\S+/", self.server.stdout.readline())
        if url is None:
            raise RuntimeError(f"serve.mjs did not serve {self.site}")
        if self.engine == "firefox":
            with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
                for name, value in FIREFOX_PREFERENCES.items():
                    prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
            command = [firefox(), "--no-remote", "--new-instance", "--profile", self.profile]
        else:
            command = [minibrowser()]
        return desktop.start([*command, url.group(0)], {"HOME": self.profile})

    def keep_running(self, desktop):
        pass

    def finish(self):
        if self.server is not None and self.server.poll() is None:
            self.server.kill()
            self.server.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
