// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "files/str_file.h"

namespace quillane {

// Text written piece by piece and handed to a sink in blocks of about a megabyte, so that a
// million rows never stand in memory twice.
class TextBlocks {
public:
    explicit TextBlocks(const StrTextSink& write) : m_write(write) { m_text.reserve(kBlockSize + 4096); }

    // Where the next piece is appended.
    std::string& text() { return m_text; }
    // After a piece: hands the text over once it fills a block.
    void pieceDone()
    {
        if (m_text.size() >= kBlockSize) {
            m_write(m_text);
            m_text.clear();
        }
    }
    // Hands over what is left.
    void finish()
    {
        m_write(m_text);
        m_text.clear();
    }

private:
    static constexpr std::size_t kBlockSize = 1 << 20;

    const StrTextSink& m_write;
    std::string m_text;
};

}  // namespace quillane
