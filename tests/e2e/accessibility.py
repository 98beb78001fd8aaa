"""The Linux accessibility bus as a screen reader reaches it: a connection of its own, for actions
done without waiting for their answer, since a program answers an action that puts up a modal box
only once the box is gone. For the screen-reader tests of the desktop build and of the page."""

from gi.repository import Atspi, Gio, GLib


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


def act(bus, accessible, index):
    """Does an accessible's action of this index, without waiting for its answer."""
    bus.call(accessible.app.bus_name, accessible.path, "org.a11y.atspi.Action", "DoAction",
             GLib.Variant("(i)", (index,)), None, Gio.DBusCallFlags.NONE, -1, None, None, None)
