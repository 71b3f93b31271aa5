// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/po_reader.h"

#include <fcntl.h>
#include <gettext-po.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "exchange/charset_decoder.h"
#include "exchange/entry_encoder.h"
#include "files/str_file.h"
#include "platform/failure.h"
#include "platform/feedback.h"
#include "platform/file_access.h"
#include "platform/file_descriptor.h"
#include "platform/memory_check.h"

namespace quillane {

namespace {

// The library ends the process when an allocation fails, so the memory a file needs is checked
// before it is handed over. Measured with gettext 0.21: a message costs about 340 bytes beside
// its strings (300,000 one-character messages), and a string up to three times its length
// while it is read (one msgstr of 50 MB); a million Japanese messages of 158 bytes each took
// 627 MB. Every message has a msgstr, so counting the word bounds the messages.
constexpr std::size_t kBytesPerMessage = 512;
constexpr std::size_t kBytesPerFileByte = 3;
constexpr std::string_view kMsgstr = "msgstr";

// How many times "msgstr" stands in the file, read in blocks as the library will read it
// (all of it: a Ctrl+Z ends nothing here).
std::size_t msgstrCount(const std::string& path)
{
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        throw openFailure(path, errno);
    }
    std::size_t count = 0;
    std::string block(1 << 20, '\0');
    std::size_t kept = 0;  // the end of the last block, which may hold the start of the word
    for (;;) {
        const ssize_t got = ::read(file.get(), block.data() + kept, block.size() - kept);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw Failure(fileErrorMessage(errno));
        }
        if (got == 0) {
            return count;
        }
        const std::string_view bytes(block.data(), kept + static_cast<std::size_t>(got));
        for (std::size_t at = bytes.find(kMsgstr); at != std::string_view::npos;
             at = bytes.find(kMsgstr, at + 1)) {
            ++count;
        }
        kept = std::min(bytes.size(), kMsgstr.size() - 1);
        std::memmove(block.data(), bytes.data() + bytes.size() - kept, kept);
    }
}

// The library keeps its reading state in globals, and its error callbacks take no argument of
// ours: one PO file is read at a time, and the callbacks reach the reading through this.
std::mutex readingOne;
std::optional<Failure>* firstError = nullptr;

void reportError(int severity, std::size_t line, const char* text)
{
    if (severity == PO_SEVERITY_WARNING) {
        return;
    }
    Failure failure = poSyntaxFailure(line == static_cast<std::size_t>(-1) ? 0 : line, trimBlanks(text));
    if (severity == PO_SEVERITY_FATAL_ERROR) {
        throw failure;  // the library's frames have unwind tables; it must not be returned to
    }
    if (!firstError->has_value()) {
        firstError->emplace(std::move(failure));
    }
}

void onError(int severity, po_message_t, const char*, std::size_t line, std::size_t, int, const char* text)
{
    reportError(severity, line, text);
}

void onTwoMessageError(int severity, po_message_t, const char*, std::size_t line, std::size_t, int,
                       const char* text, po_message_t, const char*, std::size_t, std::size_t, int,
                       const char*)
{
    reportError(severity, line, text);
}

const po_xerror_handler kErrorHandler = {onError, onTwoMessageError};

struct PoFileFree {
    void operator()(po_file* file) const { po_file_free(file); }
};
struct IteratorFree {
    void operator()(struct po_message_iterator* iterator) const { po_message_iterator_free(iterator); }
};
struct CharFree {
    void operator()(char* text) const { std::free(text); }
};

std::unique_ptr<po_file, PoFileFree> parse(const std::string& path)
{
    ensureMemoryFor(kBytesPerFileByte * storedFileSize(path) + kBytesPerMessage * msgstrCount(path));
    const std::lock_guard lock(readingOne);
    std::optional<Failure> error;
    firstError = &error;
    std::unique_ptr<po_file, PoFileFree> file;
    try {
        file.reset(po_file_read(path.c_str(), &kErrorHandler));
    } catch (...) {
        firstError = nullptr;
        throw;
    }
    firstError = nullptr;
    if (error) {
        throw *error;
    }
    if (!file) {
        throw openFailure(path, errno);
    }
    return file;
}

// The charset the header names; UTF-8 when it names none (or the template's "CHARSET").
std::string charsetOf(po_file_t file)
{
    // The header comes as a copy of its own (gettext 0.21), though declared const.
    const std::unique_ptr<char, CharFree> header(const_cast<char*>(po_file_domain_header(file, nullptr)));
    const std::unique_ptr<char, CharFree> contentType(
        header != nullptr ? po_header_field(header.get(), "Content-Type") : nullptr);
    if (!contentType) {
        return "UTF-8";
    }
    const std::string_view field(contentType.get());
    const std::size_t at = field.find("charset=");
    if (at == std::string_view::npos) {
        return "UTF-8";
    }
    std::string_view charset = field.substr(at + 8);
    charset = charset.substr(0, charset.find_first_of(" \t;"));
    return charset.empty() || charset == "CHARSET" ? "UTF-8" : std::string(charset);
}

// An ID that does not decode, named by its ASCII characters, "?" standing for every other byte.
std::string asciiOf(std::string_view bytes)
{
    std::string ascii(bytes);
    for (char& c : ascii) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '?';
        }
    }
    return ascii;
}

bool isUtf8(std::string_view charset)
{
    return charset == "UTF-8" || charset == "utf-8" || charset == "UTF8" || charset == "utf8";
}

// The ID and text of a message that is translated, or nothing.
std::optional<std::pair<const char*, const char*>> translatedEntry(po_message_t message)
{
    const char* context = po_message_msgctxt(message);
    const char* id = po_message_msgid(message);
    const bool isHeader = context == nullptr && *id == '\0';
    if (isHeader || po_message_is_obsolete(message) != 0 || po_message_is_fuzzy(message) != 0) {
        return std::nullopt;
    }
    const char* text = po_message_msgid_plural(message) != nullptr ? po_message_msgstr_plural(message, 0)
                                                                   : po_message_msgstr(message);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::make_pair(context != nullptr ? context : id, text);
}

}  // namespace

void readPoFile(const std::string& path, EntryList& list, const CodePage& codePage, Feedback& feedback)
{
    const auto file = parse(path);
    const std::string charset = charsetOf(file.get());
    std::optional<CharsetDecoder> decoder;
    if (!isUtf8(charset)) {
        decoder.emplace(charset);
    }
    EntryEncoder encoder(codePage, list);
    std::string id;
    std::string text;
    for (const char* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain) {
        const std::unique_ptr<struct po_message_iterator, IteratorFree> messages(
            po_message_iterator(file.get(), *domain));
        while (const po_message_t message = po_next_message(messages.get())) {
            const auto entry = translatedEntry(message);
            if (!entry) {
                continue;
            }
            if (!decoder) {
                encoder.append(entry->first, entry->second);
                feedback.yield();
                continue;
            }
            if (!decoder->toUtf8(entry->first, id)) {
                throw undecodableTextFailure(asciiOf(entry->first), charset);
            }
            if (!decoder->toUtf8(entry->second, text)) {
                throw undecodableTextFailure(id, charset);
            }
            encoder.append(id, text);
            feedback.yield();
        }
    }
}

}  // namespace quillane
