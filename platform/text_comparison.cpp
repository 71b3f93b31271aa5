// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_comparison.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <functional>

#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/icu_memory.h"

namespace quillane {

namespace {

constexpr std::size_t kStepsPerYield = 4096;

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::u16string foldCase(const std::u16string& text)
{
    std::u16string folded(text.size() * 3 + 1, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), text.data(),
                                         static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &error);
    folded.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    return folded;
}

std::uint64_t newIdentity()
{
    static std::atomic<std::uint64_t> made{0};
    return ++made;
}

}  // namespace

TextComparison::TextComparison(const CodePage& codePage, const std::string& locale)
    : m_codePage(codePage), m_identity(newIdentity())
{
    UErrorCode error = U_ZERO_ERROR;
    if (locale.empty()) {
        // ICU takes its default locale from the environment at its first use, and crashes
        // when it cannot allocate it there; set here, the failure is told.
        uloc_setDefault(nullptr, &error);
        throwIfOutOfMemory(error);
    }
    m_collator = ucol_open(locale.empty() ? uloc_getDefault() : locale.c_str(), &error);
    throwIfOutOfMemory(error);
    if (U_FAILURE(error)) {
        throw Failure("照合順序を用意できません");
    }
    ucol_setStrength(m_collator, UCOL_TERTIARY);
    if (m_codePage.isAsciiCompatible()) {
        m_ranks = AsciiRanks(m_collator);
    }
}

TextComparison::~TextComparison()
{
    ucol_close(m_collator);
}

void TextComparison::appendFoldKey(std::string_view text, std::string& out) const
{
    // IDs are nearly always ASCII: lower-case them in one pass over a buffer of their size,
    // noting on the way whether any byte was not ASCII after all.
    if (m_codePage.isAsciiCompatible()) {
        const std::size_t start = out.size();
        out.resize(start + text.size());
        char* folded = out.data() + start;
        unsigned char seen = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            seen |= static_cast<unsigned char>(text[i]);
            folded[i] = asciiLower(text[i]);
        }
        if (seen < 0x80) {
            return;
        }
        out.resize(start);
    }
    out += utf16ToUtf8(foldCase(m_codePage.decode(text)));
}

std::string TextComparison::foldKey(std::string_view text) const
{
    std::string key;
    appendFoldKey(text, key);
    return key;
}

bool TextComparison::equalIgnoringCase(std::string_view a, std::string_view b) const
{
    return foldKey(a) == foldKey(b);
}

int TextComparison::compare(std::string_view a, std::string_view b) const
{
    return compareFolded(foldKey(a), foldKey(b));
}

/*
 * Sorting lines, and why the order is that of compare().
 *
 * compare() orders texts by the collator on their case-folded forms, ties broken by the folded
 * bytes, and collationKey() turns a text into bytes that order the same way. Making such a key
 * costs a conversion and a pass of the collator: a key for every line makes a sort three times
 * as slow. But lines begin with ASCII IDs, and most pairs of lines differ inside them; the rank
 * table (AsciiRanks) settles those pairs without the collator.
 *
 * - It ranks the printable ASCII characters by their primary weights, and does so only when
 *   each is a collation unit of its own: it has primary weights, no other one's weights begin
 *   with its weights, and each pair of them collates as the one's weights followed by the
 *   other's. A letter ranks as its lower case, which is what folding makes of it.
 * - A text's ranked prefix is its leading run of ranked characters, less the last one, which a
 *   character that follows might combine with. These bytes are ASCII from the text's start, so
 *   they are whole characters in an ASCII-compatible code page, and folding changes only the
 *   case of the letters among them.
 * - Take two texts whose ranks agree before position i and differ at i, with i inside both
 *   ranked prefixes. Before i their primary weights are the same; at i each has the weights of
 *   its own character, and neither of those begins the other, so the primary weights first
 *   differ there and the smaller rank has the smaller ones. The collator compares primary
 *   weights first, so it orders the texts as their ranks at i do, and so does compare().
 * - Otherwise the ranks do not decide, and the collation keys do. Each text gets its key once,
 *   when a comparison first needs it.
 *
 * The key builder gives each line a key that holds its position, the length of its ranked
 * prefix and the ranks of its first 32 characters, eight to a number, the first character the
 * most significant and 0 past the ranked prefix. Comparing two such numbers compares the ranks
 * in order, and their first differing byte is position i; so most comparisons read the two keys
 * only, not the lines, which lie all over memory. The comparison reads the lines' ranks past
 * those 32 characters, and asks for collation keys when the ranks do not decide.
 */

namespace {

constexpr std::size_t kHeadNumbers = 4;
constexpr std::size_t kHeadLength = 8 * kHeadNumbers;

struct LineKey {
    std::array<std::uint64_t, kHeadNumbers> head;  // the ranks of the first kHeadLength characters
    std::uint32_t ranked;                          // capped: a smaller length only asks the collator more
    std::uint32_t position;
};

// Lets `feedback` yield now and then from a long loop.
class Ticker {
public:
    explicit Ticker(Feedback* feedback) : m_feedback(feedback) {}
    void tick()
    {
        if (m_feedback != nullptr && ++m_steps % kStepsPerYield == 0) {
            m_feedback->yield();
        }
    }

private:
    Feedback* m_feedback;
    std::size_t m_steps = 0;
};

std::vector<LineKey> makeLineKeys(const std::vector<std::string_view>& texts, const AsciiRanks& ranks,
                                  Ticker& ticker)
{
    std::vector<LineKey> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        LineKey& key = keys[i];
        const std::size_t ranked = ranks.rankedPrefix(texts[i]);
        key.ranked = static_cast<std::uint32_t>(std::min<std::size_t>(ranked, UINT32_MAX));
        key.position = static_cast<std::uint32_t>(i);
        for (std::size_t at = 0; at < kHeadLength; ++at) {
            std::uint64_t& number = key.head[at / 8];
            number = number << 8 | (at < ranked ? ranks.rank(texts[i][at]) : 0u);
        }
        ticker.tick();
    }
    return keys;
}

// The order of compare() on line keys.
class LineKeyOrder {
public:
    LineKeyOrder(const TextComparison& comparison, const AsciiRanks& ranks,
                 const std::vector<std::string_view>& texts, Ticker& ticker)
        : m_comparison(comparison),
          m_ranks(ranks),
          m_texts(texts),
          m_ticker(ticker),
          m_collationKeys(texts.size())
    {
    }

    bool operator()(const LineKey& a, const LineKey& b)
    {
        m_ticker.tick();
        const std::size_t common = std::min(a.ranked, b.ranked);
        for (std::size_t part = 0; part < kHeadNumbers; ++part) {
            if (a.head[part] != b.head[part]) {
                const auto at =
                    8 * part + static_cast<std::size_t>(std::countl_zero(a.head[part] ^ b.head[part]) / 8);
                return at < common ? a.head[part] < b.head[part] : collationKeyOf(a) < collationKeyOf(b);
            }
        }
        const std::string_view x = m_texts[a.position];
        const std::string_view y = m_texts[b.position];
        for (std::size_t i = kHeadLength; i < common; ++i) {
            if (m_ranks.rank(x[i]) != m_ranks.rank(y[i])) {
                return m_ranks.rank(x[i]) < m_ranks.rank(y[i]);
            }
        }
        return collationKeyOf(a) < collationKeyOf(b);
    }

private:
    const std::string& collationKeyOf(const LineKey& line)
    {
        std::string& key = m_collationKeys[line.position];
        if (key.empty()) {  // not made yet: a collation key ends with a zero byte
            key = m_comparison.collationKey(m_texts[line.position]);
        }
        return key;
    }

    const TextComparison& m_comparison;
    const AsciiRanks& m_ranks;
    const std::vector<std::string_view>& m_texts;
    Ticker& m_ticker;
    std::vector<std::string> m_collationKeys;
};

}  // namespace

std::vector<std::uint32_t> TextComparison::sortedOrder(const std::vector<std::string_view>& texts,
                                                       Feedback* feedback) const
{
    Ticker ticker(feedback);
    std::vector<LineKey> keys = makeLineKeys(texts, m_ranks, ticker);
    LineKeyOrder order(*this, m_ranks, texts, ticker);
    std::sort(keys.begin(), keys.end(), std::ref(order));  // one order, with one store of collation keys
    std::vector<std::uint32_t> positions;
    positions.reserve(keys.size());
    for (const LineKey& key : keys) {
        positions.push_back(key.position);
    }
    return positions;
}

std::string TextComparison::collationKey(std::string_view text) const
{
    const std::string folded = foldKey(text);
    std::u16string utf16(folded.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()), &length,
                  folded.data(), static_cast<int32_t>(folded.size()), &error);
    std::string key(2 * folded.size() + 16, '\0');
    for (;;) {
        const int32_t size =
            ucol_getSortKey(m_collator, reinterpret_cast<const UChar*>(utf16.data()), length,
                            reinterpret_cast<std::uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        if (size == 0) {
            throw std::bad_alloc();  // a key has at least its final zero byte: ICU ran out of memory
        }
        if (static_cast<std::size_t>(size) <= key.size()) {
            key.resize(static_cast<std::size_t>(size));  // its last byte is its only zero byte
            break;
        }
        key.resize(static_cast<std::size_t>(size));
    }
    return key + folded;
}

int TextComparison::compareFolded(std::string_view a, std::string_view b) const
{
    UErrorCode error = U_ZERO_ERROR;
    const UCollationResult order = ucol_strcollUTF8(m_collator, a.data(), static_cast<int32_t>(a.size()),
                                                    b.data(), static_cast<int32_t>(b.size()), &error);
    throwIfOutOfMemory(error);  // not "equal", which would order by the bytes
    switch (order) {
        case UCOL_LESS:
            return -1;
        case UCOL_GREATER:
            return 1;
        case UCOL_EQUAL:
            break;
    }
    return a.compare(b);  // UTF-8 bytes order as their code points do
}

}  // namespace quillane
