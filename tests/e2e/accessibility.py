"""The Linux accessibility bus as a screen reader reaches it: a connection of its own, for actions
done without waiting for their answer, since a program answers an action that puts up a modal box
only once the box is gone. For the screen-reader tests of the desktop build and of the page."""

import os
import shutil
import subprocess
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The configuration of a test's D-Bus session: the accessibility bus and nothing else on it.
SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "session", "session.conf")


def in_session(argv, env, timeout):
    """Runs a command in a D-Bus session of its own, with a runtime folder of its own, so that side
    by side no two tests share a bus; its exit status. `env` names no session."""
    runtime = tempfile.mkdtemp(prefix="fervolino-session-")
    os.chmod(runtime, 0o700)
    env = {k: v for k, v in env.items() if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
    try:
        return subprocess.run(["dbus-run-session", f"--config-file={SESSION}", "--", *argv],
                              env={**env, "XDG_RUNTIME_DIR": runtime}, timeout=timeout).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def role(accessible):
    """An accessible's role by the name that at-spi2-core 2.46 (Debian 12) gives it, on every
    release: from 2.50 on, a push button is named "button"."""
    if accessible.getRole() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return accessible.getRoleName()


def connect():
    """A connection to the session's accessibility bus."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1,
                                None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


# The category of a locale that names the language of a program's messages (AT-SPI's LocaleType).
MESSAGES = 0


def language(bus, program):
    """The language that a program's texts are said to be in on the accessibility bus, as BCP 47
    names it ("pt-BR"): a toolkit's locale for its messages, or the language of a page that it
    shows, or None; the program by its process."""
    import pyatspi
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != program.pid:
            continue
        pages = [node for node in descendants(application)
                 if node.getRole() == Atspi.Role.DOCUMENT_WEB]
        if pages:
            return pages[0].get_object_locale() or None
        locale = bus.call_sync(application.app.bus_name if application.app else None,
                               application.path, "org.a11y.atspi.Application", "GetLocale",
                               GLib.Variant("(u)", (MESSAGES,)), GLib.VariantType("(s)"),
                               Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        return locale.split(".")[0].replace("_", "-") or None
    return None


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def act(bus, accessible, index):
    """Does an accessible's action of this index, without waiting for its answer."""
    bus.call(accessible.app.bus_name, accessible.path, "org.a11y.atspi.Action", "DoAction",
             GLib.Variant("(i)", (index,)), None, Gio.DBusCallFlags.NONE, -1, None, None, None)
