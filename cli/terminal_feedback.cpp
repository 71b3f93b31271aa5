// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_feedback.h"

#include <unistd.h>

#include <cstdio>

#include "platform/code_page.h"

namespace quillane {

namespace {

// Keeps the latest status and progress counts and draws them as one line on stderr that overwrites
// itself. The setters only store values; drawing happens in yield, so work that never yields shows
// nothing. yield draws only on a terminal, between showProgress and hideProgress, and once the
// interval has passed. clearLine erases what was drawn, on hiding and on destruction.
constexpr auto kDrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

}  // namespace

std::string terminalText(std::string_view utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // C1 characters are the two bytes C2 80 to C2 9F in UTF-8. The pair becomes one "?", while
        // C2 A9 is kept.
        const bool isC1 = byte == 0xC2 && i + 1 < utf8.size() &&
                          static_cast<unsigned char>(utf8[i + 1]) <= 0x9F &&
                          static_cast<unsigned char>(utf8[i + 1]) >= 0x80;
        if (byte < 0x20 || byte == 0x7F || isC1) {
            shown += '?';
            i += isC1 ? 1 : 0;
        } else {
            shown += utf8[i];
        }
    }
    return shown;
}

TerminalFeedback::TerminalFeedback(const CodePage& codePage)
    : m_codePage(codePage), m_isTerminal(::isatty(STDERR_FILENO) == 1)
{
}

TerminalFeedback::~TerminalFeedback()
{
    clearLine();
}

std::string TerminalFeedback::status() const
{
    return m_label + m_codePage.toUtf8(m_item);
}

void TerminalFeedback::setStatus(std::string_view label, std::string_view item)
{
    m_label.assign(label);
    m_item.assign(item);
}

void TerminalFeedback::showProgress()
{
    m_progressVisible = true;
    // The first drawing waits a full interval, so short work shows no bar.
    m_nextDraw = std::chrono::steady_clock::now() + kDrawInterval;
}

void TerminalFeedback::hideProgress()
{
    m_progressVisible = false;
    clearLine();
}

void TerminalFeedback::yield()
{
    if (!m_isTerminal || !m_progressVisible) {
        return;
    }
    // The clock is read once per 1024 calls: a yield comes once per row.
    if ((++m_yields & 1023) != 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_nextDraw) {
        m_nextDraw = now + kDrawInterval;
        draw();
    }
}

void TerminalFeedback::draw()
{
    // A maximum of 0 or less becomes 1 to avoid dividing by zero, and the position stops at the
    // maximum. 50 of 200 gives 50 * 30 / 200 = 7 marks and 25%.
    const long long maximum = m_maximum > 0 ? m_maximum : 1;
    const long long position = m_position < maximum ? m_position : maximum;
    const int filled = static_cast<int>(position * kBarWidth / maximum);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '.');
    const std::string item = terminalText(m_codePage.toUtf8(m_item.substr(0, 40)));
    std::fprintf(stderr, "\r\033[K[%s] %3lld%% %s%s", bar.c_str(), position * 100 / maximum, m_label.c_str(),
                 item.c_str());
    std::fflush(stderr);
    m_drawn = true;
}

void TerminalFeedback::clearLine()
{
    // m_drawn is set only by draw, so no escape sequence reaches a stderr that is not a terminal.
    if (m_drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_drawn = false;
    }
}

}  // namespace quillane
