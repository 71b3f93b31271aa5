// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/drop_as_copy_filter.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace quillane {

namespace {

xcb_atom_t internedAtom(xcb_connection_t* connection, std::string_view name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void proposeCopy(xcb_generic_event_t& event, const XdndAtoms& atoms)
{
    // The top bit of the type marks an event that another client sent, as XDND's messages are.
    if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return;
    }
    auto& message = reinterpret_cast<xcb_client_message_event_t&>(event);
    // The fifth word of a position message is the action that the source proposes.
    if (message.type == atoms.position && message.format == 32) {
        message.data.data32[4] = atoms.copyAction;
    }
}

DropAsCopyFilter::DropAsCopyFilter(xcb_connection_t* connection)
    : m_atoms{internedAtom(connection, "XdndPosition"), internedAtom(connection, "XdndActionCopy")}
{
}

bool DropAsCopyFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType == "xcb_generic_event_t") {
        proposeCopy(*static_cast<xcb_generic_event_t*>(message), m_atoms);
    }
    // Qt handles the event as it comes out of here, rewritten or not.
    return false;
}

}  // namespace quillane
