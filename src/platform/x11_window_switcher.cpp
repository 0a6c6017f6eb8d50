/*
 * Brings another program's window forward by asking the X11 window manager. activateFirst reads
 * the list of client windows from the root window, fetches the WM_CLASS strings of each, and sends
 * an activation request for the first match in the caller's class order. The connection is
 * borrowed from Qt and is not closed here, while the replies received on it are freed here. Built
 * without XCB, the switcher just returns false.
 */
#include "platform/x11_window_switcher.h"

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>

#ifdef CELDO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

// The order is the preference: activateFirst takes an earlier name over a later one wherever their
// windows stand in the client list. Names are compared exactly, so each spelling in a different
// letter case needs its own entry.
std::vector<std::string> switchTargetClasses()
{
    return {"TelvaMainWin", "ExploreWClass", "org.gnome.Nautilus",
            "Nautilus",     "nautilus",      "dolphin",
            "Thunar",       "thunar",        "Pcmanfm",
            "pcmanfm",      "Nemo",          "nemo",
            "Caja",         "caja"};
}

#ifdef CELDO_HAVE_XCB
namespace {

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    // The 1 asks for an existing atom only: a name that no client has interned yields
    // XCB_ATOM_NONE instead of being created.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        c, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

std::vector<xcb_window_t> clientList(xcb_connection_t *c, xcb_window_t root)
{
    std::vector<xcb_window_t> windows;
    const xcb_atom_t atom = internAtom(c, "_NET_CLIENT_LIST");
    if (atom == XCB_ATOM_NONE)
        return windows;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0,
                                                              1 << 16);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return windows;
    // The value is read as an array of 32-bit ids, so a property of another type or format is
    // passed over. Its length comes in bytes, hence the division by 4.
    if (reply->type == XCB_ATOM_WINDOW && reply->format == 32) {
        const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        windows.assign(ids, ids + n);
    }
    // The value lies inside the reply, so it may be freed only after the ids have been copied out.
    std::free(reply);
    return windows;
}

// WM_CLASS holds two NUL-terminated strings: the instance name, then the class name.
std::vector<std::string> windowClass(xcb_connection_t *c, xcb_window_t window)
{
    std::vector<std::string> names;
    // The length 256 counts 32-bit units, so up to 1024 bytes are fetched.
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS,
                                                              XCB_ATOM_STRING, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return names;
    const char *data = static_cast<const char *>(xcb_get_property_value(reply));
    const int len = xcb_get_property_value_length(reply);
    int start = 0;
    for (int i = 0; i <= len; ++i) {
        // Testing i == len first keeps data[len] from being read and also ends a last string that
        // has no NUL. For "dolphin", NUL, "Dolphin", NUL (len 16), names are cut at i = 7 and i =
        // 15; at 16 nothing is left to add.
        if (i == len || data[i] == '\0') {
            if (i > start)
                names.emplace_back(data + start, static_cast<std::size_t>(i - start));
            start = i + 1;
        }
    }
    std::free(reply);
    return names;
}

} // namespace
#endif

bool X11WindowSwitcher::activateFirst(const std::vector<std::string> &classes)
{
#ifdef CELDO_HAVE_XCB
    // Null when Qt runs on a platform other than X11, such as Wayland; the switch then fails
    // quietly.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return false;
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return false;
    const xcb_window_t root = screens.data->root;

    const std::vector<xcb_window_t> windows = clientList(c, root);
    // Runs parallel to windows: a window whose class cannot be read still gets an empty entry, so
    // index i means the same window in both.
    std::vector<std::vector<std::string>> names;
    names.reserve(windows.size());
    for (xcb_window_t w : windows)
        names.push_back(windowClass(c, w));

    // The classes in their order of preference, each looked for among all windows.
    for (const std::string &wanted : classes) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            bool match = false;
            for (const std::string &name : names[i])
                match = match || name == wanted;
            if (!match)
                continue;
            const xcb_atom_t active = internAtom(c, "_NET_ACTIVE_WINDOW");
            if (active == XCB_ATOM_NONE)
                return false;
            xcb_client_message_event_t event;
            std::memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            // Names the window to activate; the event itself goes to the root window, where the
            // window manager listens through the two substructure masks.
            event.window = windows[i];
            event.type = active;
            event.data.data32[0] = 2; // the request comes from a pager-like tool: honour it
            event.data.data32[1] = XCB_CURRENT_TIME;
            event.data.data32[2] = XCB_WINDOW_NONE;
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT
                               | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&event));
            // XCB buffers requests, so without the flush the message could sit unsent. True means
            // that the request went out, not that the window manager followed it.
            xcb_flush(c);
            return true;
        }
    }
    return false;
#else
    (void)classes;
    return false;
#endif
}
