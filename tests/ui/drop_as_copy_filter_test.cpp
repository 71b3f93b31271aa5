// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite of one X event that makes every drag under X propose a copy, on messages made
// here: no X server is needed.

#include <QByteArray>
#include <QTest>

#include <cstdint>

#include "ui/drop_as_copy_filter.h"

using quillane::XdndAtoms;

namespace {

// Atom numbers as an X server might hand them out.
constexpr xcb_atom_t kPosition = 301;
constexpr xcb_atom_t kActionCopy = 302;
constexpr xcb_atom_t kActionMove = 303;
constexpr xcb_atom_t kActionLink = 304;
constexpr xcb_atom_t kActionAsk = 305;
constexpr xcb_atom_t kEnter = 306;

constexpr std::uint8_t kSentByAClient = 0x80;

QByteArray bytesOf(const xcb_client_message_event_t& event)
{
    return QByteArray(reinterpret_cast<const char*>(&event), sizeof event);
}

}  // namespace

class DropAsCopyFilterTest : public QObject {
    Q_OBJECT
private slots:
    void proposeCopy_data()
    {
        QTest::addColumn<int>("responseType");
        QTest::addColumn<xcb_atom_t>("messageType");
        QTest::addColumn<int>("format");
        QTest::addColumn<xcb_atom_t>("proposed");
        QTest::addColumn<xcb_atom_t>("passedOn");
        QTest::newRow("a move proposed")
            << int{XCB_CLIENT_MESSAGE} << kPosition << 32 << kActionMove << kActionCopy;
        QTest::newRow("a link proposed by another client")
            << (XCB_CLIENT_MESSAGE | kSentByAClient) << kPosition << 32 << kActionLink << kActionCopy;
        QTest::newRow("the user to be asked")
            << int{XCB_CLIENT_MESSAGE} << kPosition << 32 << kActionAsk << kActionCopy;
        QTest::newRow("another XDND message")
            << int{XCB_CLIENT_MESSAGE} << kEnter << 32 << kActionMove << kActionMove;
        QTest::newRow("a position in bytes, not words")
            << int{XCB_CLIENT_MESSAGE} << kPosition << 8 << kActionMove << kActionMove;
        // A property event names its property where a client message names its type.
        QTest::newRow("a change of a property that has the position's atom")
            << int{XCB_PROPERTY_NOTIFY} << kPosition << 32 << kActionMove << kActionMove;
    }

    void proposeCopy()
    {
        QFETCH(int, responseType);
        QFETCH(xcb_atom_t, messageType);
        QFETCH(int, format);
        QFETCH(xcb_atom_t, proposed);
        QFETCH(xcb_atom_t, passedOn);
        xcb_client_message_event_t event{};
        event.response_type = static_cast<std::uint8_t>(responseType);
        event.format = static_cast<std::uint8_t>(format);
        event.sequence = 7;
        event.window = 0x400006;
        event.type = messageType;
        event.data.data32[0] = 0x600001;             // the source's window
        event.data.data32[2] = (320u << 16) | 240u;  // where the pointer is
        event.data.data32[3] = 123456;               // the time
        event.data.data32[4] = proposed;
        xcb_client_message_event_t expected = event;
        expected.data.data32[4] = passedOn;

        quillane::proposeCopy(reinterpret_cast<xcb_generic_event_t&>(event),
                              XdndAtoms{kPosition, kActionCopy});
        QCOMPARE(bytesOf(event), bytesOf(expected));
    }
};

QTEST_APPLESS_MAIN(DropAsCopyFilterTest)
#include "drop_as_copy_filter_test.moc"
