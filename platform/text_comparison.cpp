#include "platform/text_comparison.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <numeric>
#include <unordered_map>

#include "platform/byte_run.h"
#include "platform/code_page.h"
#include "platform/failure.h"
#include "platform/feedback.h"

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

}  // namespace

TextComparison::TextComparison(const CodePage& codePage, const std::string& locale) : m_codePage(codePage)
{
    UErrorCode error = U_ZERO_ERROR;
    m_collator = ucol_open(locale.empty() ? uloc_getDefault() : locale.c_str(), &error);
    if (U_FAILURE(error)) {
        throw Failure("照合順序を用意できません");
    }
    ucol_setStrength(m_collator, UCOL_TERTIARY);
    rankAsciiCharacters();
}

namespace {

// The primary weights of the collation elements of a text, in order, into `weights`, with
// an iterator reused from text to text (a few thousand texts are asked about).
void primaryWeights(UCollationElements* elements, std::u16string_view text, std::vector<int32_t>& weights)
{
    weights.clear();
    UErrorCode error = U_ZERO_ERROR;
    ucol_setText(elements, text.data(), static_cast<int32_t>(text.size()), &error);
    for (int32_t order = ucol_next(elements, &error); U_SUCCESS(error) && order != UCOL_NULLORDER;
         order = ucol_next(elements, &error)) {
        if (ucol_primaryOrder(order) != 0) {
            weights.push_back(ucol_primaryOrder(order));
        }
    }
    if (U_FAILURE(error)) {
        weights.clear();
    }
}

}  // namespace

// Ranks the printable ASCII characters that fold to themselves when each has primary weights
// of its own that no other character's weights begin with, and every pair of them collates as
// its two characters one after the other. Then the first differing ranked character of two
// texts decides their order at the primary level, and so their order. Otherwise nothing is
// ranked and every comparison asks the collator.
void TextComparison::rankAsciiCharacters()
{
    if (!m_codePage.isAsciiCompatible()) {
        return;
    }
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UCollationElements, decltype(&ucol_closeElements)> elements(
        ucol_openElements(m_collator, u"", 0, &error), &ucol_closeElements);
    if (U_FAILURE(error)) {
        return;
    }
    std::vector<std::pair<std::vector<int32_t>, char16_t>> characters;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        if (c >= u'A' && c <= u'Z') {
            continue;  // folded away
        }
        std::vector<int32_t> weights;
        primaryWeights(elements.get(), std::u16string_view(&c, 1), weights);
        if (weights.empty()) {
            return;
        }
        characters.emplace_back(std::move(weights), c);
    }
    std::vector<int32_t> joined;
    for (const auto& [first, x] : characters) {
        for (const auto& [second, y] : characters) {
            const char16_t pair[] = {x, y};
            primaryWeights(elements.get(), std::u16string_view(pair, 2), joined);
            // The pair's weights must be the first character's followed by the second's.
            if (joined.size() != first.size() + second.size() ||
                !std::equal(first.begin(), first.end(), joined.begin()) ||
                !std::equal(second.begin(), second.end(), joined.begin() + static_cast<std::ptrdiff_t>(first.size()))) {
                return;
            }
            const bool isPrefix = first.size() < second.size() && std::equal(first.begin(), first.end(), second.begin());
            if (isPrefix) {
                return;
            }
        }
    }
    std::sort(characters.begin(), characters.end());
    std::uint8_t rank = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == 0 || characters[i].first != characters[i - 1].first) {
            ++rank;
        }
        m_asciiRank[characters[i].second] = rank;
        if (characters[i].second >= u'a' && characters[i].second <= u'z') {
            m_asciiRank[characters[i].second - (u'a' - u'A')] = rank;  // letter case is ignored
        }
    }
    m_printableRanked = std::all_of(m_asciiRank.begin() + 0x20, m_asciiRank.begin() + 0x7F,
                                    [](std::uint8_t ranking) { return ranking != 0; });
}

std::size_t TextComparison::rankedPrefix(std::string_view text) const
{
    std::size_t length = 0;
    if (m_printableRanked) {
        length = endOfByteRun(text, 0, 0x20, 0x7E);  // from a blank to "~"
    } else {
        while (length < text.size() && static_cast<unsigned char>(text[length]) < 0x80 &&
               m_asciiRank[static_cast<unsigned char>(text[length])] != 0) {
            ++length;
        }
    }
    // A character that follows may combine with the last ranked one.
    return length == text.size() || length == 0 ? length : length - 1;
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

std::vector<std::uint32_t> TextComparison::sortedOrder(const std::vector<std::string_view>& texts,
                                                       Feedback* feedback) const
{
    std::size_t steps = 0;
    const auto tick = [&steps, feedback] {
        if (feedback != nullptr && ++steps % kStepsPerYield == 0) {
            feedback->yield();
        }
    };
    // Most comparisons are settled by the ranks of the leading ASCII characters, and most of
    // those by the ranks that ride along in each text's key (below), without reading the text.
    // Texts that the ranks do not order are compared by their collation keys.
    std::vector<std::size_t> ranked;
    ranked.reserve(texts.size());
    std::size_t shared = texts.empty() ? 0 : rankedPrefix(texts[0]);
    for (const std::string_view text : texts) {
        ranked.push_back(rankedPrefix(text));
        shared = std::min(shared, ranked.back());
        while (shared > 0 && text.substr(0, shared) != texts[0].substr(0, shared)) {
            --shared;
        }
        tick();
    }
    // Each key carries the ranks of the characters from `shared` on, eight to a number (0 past
    // the ranked prefix), and the ranked prefix's length, so that most comparisons read the
    // keys alone and not the texts, which lie all over memory.
    constexpr std::size_t kHeadNumbers = 4;
    constexpr std::size_t kHeadLength = 8 * kHeadNumbers;
    struct Key {
        std::array<std::uint64_t, kHeadNumbers> head;
        std::uint32_t ranked;  // capped: a smaller length only sends more comparisons on
        std::uint32_t position;
    };
    std::vector<Key> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Key& key = keys[i];
        key = {{}, static_cast<std::uint32_t>(std::min<std::size_t>(ranked[i], UINT32_MAX)),
               static_cast<std::uint32_t>(i)};
        // The characters from `shared` on, as far as they are ranked, then their ranks read as
        // big-endian numbers: the first character is the most significant.
        std::array<unsigned char, kHeadLength> head{};
        std::memcpy(head.data(), texts[i].data() + shared, std::min(ranked[i], shared + kHeadLength) - shared);
        for (unsigned char& c : head) {
            c = m_asciiRank[c];  // ranked characters are ASCII; the zeros past them rank 0
        }
        for (std::size_t part = 0; part < kHeadNumbers; ++part) {
            std::uint64_t number;
            std::memcpy(&number, head.data() + 8 * part, sizeof number);
            key.head[part] = std::endian::native == std::endian::little ? __builtin_bswap64(number) : number;
        }
    }
    ranked.clear();
    ranked.shrink_to_fit();
    // The texts that ranks do not order get a collation key, made once, when first needed.
    std::unordered_map<std::uint32_t, std::string> collationKeys;
    const auto collationKeyOf = [&](std::uint32_t position) -> const std::string& {
        const auto [made, isNew] = collationKeys.try_emplace(position);
        if (isNew) {
            made->second = collationKey(texts[position]);
        }
        return made->second;
    };
    const auto less = [&](const Key& a, const Key& b) {
        tick();
        const std::size_t common = std::min(a.ranked, b.ranked);
        for (std::size_t part = 0; part < kHeadNumbers; ++part) {
            if (a.head[part] != b.head[part]) {
                // The first differing rank decides when it lies inside both ranked prefixes.
                const std::size_t at =
                    shared + 8 * part + static_cast<std::size_t>(std::countl_zero(a.head[part] ^ b.head[part]) / 8);
                if (at < common) {
                    return a.head[part] < b.head[part];
                }
                break;
            }
        }
        const std::string_view x = texts[a.position];
        const std::string_view y = texts[b.position];
        for (std::size_t i = shared + kHeadLength; i < common; ++i) {
            const std::uint8_t rankX = m_asciiRank[static_cast<unsigned char>(x[i])];
            const std::uint8_t rankY = m_asciiRank[static_cast<unsigned char>(y[i])];
            if (rankX != rankY) {
                return rankX < rankY;
            }
        }
        return collationKeyOf(a.position) < collationKeyOf(b.position);
    };
    std::sort(keys.begin(), keys.end(), less);
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys) {
        order.push_back(key.position);
    }
    return order;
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
        const int32_t size = ucol_getSortKey(m_collator, reinterpret_cast<const UChar*>(utf16.data()), length,
                                             reinterpret_cast<std::uint8_t*>(key.data()),
                                             static_cast<int32_t>(key.size()));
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
    switch (ucol_strcollUTF8(m_collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &error)) {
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
