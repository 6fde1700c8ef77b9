/*
 * Asks the X server whether a compositing manager owns the selection for the default screen.
 * Without an X11 connection the answer is yes.
 */
#include "ticker/X11Compositor.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The screen number of $DISPLAY ("host:0.1" is screen 1; none is screen 0).
int DefaultScreen() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    const std::string text = display;
    const auto colon = text.rfind(':');
    // The dot is searched for from the last colon on, so dots in a host name are skipped;
    // "localhost:10" has no dot and gives screen 0.
    const auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
}

}  // namespace

bool CompositorRunning() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return true;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen());
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;  // nobody ever claimed it
    const xcb_get_selection_owner_cookie_t ownerCookie =
        xcb_get_selection_owner(connection, atom->atom);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
    // A failed reply counts as no compositor running.
    return owner && owner->owner != XCB_WINDOW_NONE;
}
