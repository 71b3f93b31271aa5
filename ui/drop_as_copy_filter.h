// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

namespace quillane {

// The atoms that name an XDND position message and the copy action on one X display.
struct XdndAtoms {
    xcb_atom_t position;
    xcb_atom_t copyAction;
};

// Makes an XDND position message propose a copy, whatever action its source proposed. Every
// other event stays as it is.
void proposeCopy(xcb_generic_event_t& event, const XdndAtoms& atoms);

// Under X, makes every drag over the application's windows propose a copy before Qt reads it.
// A file manager proposes a move on Shift+drag, often without listing any other action, and
// deletes the file it dropped once the drop is answered with a move. Qt lets a window answer
// only with an action that the source offers or proposes, so a window could only refuse such a
// drop. XDND allows a target to answer a copy to any proposal: with the copy proposed here, Qt
// offers the window a copy, and its answers to the source say copy.
// When several position messages wait in Qt's queue, Qt takes the latest straight from the
// queue, past this filter. A source that waits for each answer before it moves on, as XDND asks,
// leaves no such queue; where one does, the window still never answers with a move.
class DropAsCopyFilter : public QAbstractNativeEventFilter {
public:
    // Interns the atoms once, through the application's connection to the X server.
    explicit DropAsCopyFilter(xcb_connection_t* connection);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    XdndAtoms m_atoms;
};

}  // namespace quillane
