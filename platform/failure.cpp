// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/failure.h"

#include <unicode/utf8.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/file_access.h"

namespace quillane {

// Turns errno values, and the details of a row or translators' file that cannot be handled, into
// the texts the user reads. Two errno tables stand apart: the line reader and the file writer
// throw what fileErrorMessage gives, while openFailure appends systemErrorText to a message with
// the path. The builders only return a Failure, which the caller throws. Where it is caught,
// failureMessage takes the text out again and failureReportText ends it for the report.
std::string fileErrorMessage(int error)
{
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "ファイルが見つかりません";
        case ENAMETOOLONG:
        case EINVAL:
            return "ファイル名の指定が間違っています";
        case EMFILE:
        case ENFILE:
            return "オープンしたファイルが多すぎます";
        case EACCES:
        case EPERM:
        case EROFS:
            return "ファイルへのアクセスが拒否されました";
        default:
            // Keeps the number of a code without a case above. EISDIR, which openForReading sets
            // for a folder, lands here and reads "I/O エラー (21)" on Linux.
            return "I/O エラー (" + std::to_string(error) + ")";
    }
}

std::string systemErrorText(int error)
{
    switch (error) {
        case ENOENT:
            return "指定されたファイルが見つかりません";
        case ENOTDIR:
            return "指定されたパスが見つかりません";
        case EACCES:
        case EPERM:
            return "アクセスが拒否されました";
        case EISDIR:
            return "指定されたパスはフォルダーです";
        case ENODEV:
            return "指定されたパスはファイルではありません";
        case ENAMETOOLONG:
            return "ファイル名が長すぎます";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        case EIO:
            return "入出力エラーが発生しました";
        case ENOSPC:
            return "ディスクに十分な空き領域がありません";
        case EPIPE:
            return "パイプは終了しました";
        default: {
            std::string text = std::strerror(error);
            // The fixed texts above have no final period, so the library's text loses its own,
            // with trailing blanks and control characters. Without the cast, bytes of UTF-8 text
            // from 0x80 up would be negative where char is signed, and would be cut off too.
            while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) {
                text.pop_back();
            }
            return text;
        }
    }
}

Failure openFailure(const std::string& path, int error)
{
    // Made once for both the message and namedFile(), so the two agree.
    const std::string fullPath = absolutePath(path);
    return Failure("ファイル \"" + fullPath + "\" は開けません。" + systemErrorText(error), fullPath);
}

Failure unencodableCharacterFailure(std::string_view id, char32_t character, int codePage)
{
    char utf8[U8_MAX_LENGTH];
    std::size_t length = 0;
    // Appends one to four bytes without a bounds check and advances length. No terminator is
    // written, so the string below is built with the length: U+3042 gives E3 81 82 and length 3.
    U8_APPEND_UNSAFE(utf8, length, static_cast<UChar32>(character));
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(character));
    return Failure("ID \"" + std::string(id) + "\" の文字 \"" + std::string(utf8, length) + "\" (" +
                   codePoint + ") はコードページ " + std::to_string(codePage) + " で表せません");
}

Failure undecodableTextFailure(std::string_view id, std::string_view charset)
{
    return Failure("ID \"" + std::string(id) + "\" のテキストは文字セット " + std::string(charset) +
                   " として読めません");
}

Failure unknownCharsetFailure(std::string_view charset)
{
    return Failure("文字セット \"" + std::string(charset) + "\" は使えません");
}

Failure poSyntaxFailure(std::size_t line, std::string_view reason)
{
    return Failure("PO ファイルの " + std::to_string(line) + " 行目を読めません: " + std::string(reason));
}

Failure xmlSyntaxFailure(std::size_t line, std::string_view reason)
{
    return Failure("XML の " + std::to_string(line) + " 行目を読めません: " + std::string(reason));
}

Failure notXliffFailure(std::string_view element)
{
    return Failure("XLIFF ファイルではありません (最初の要素が <" + std::string(element) + "> です)");
}

Failure inlineElementFailure(std::string_view unit, std::string_view element)
{
    return Failure("ユニット \"" + std::string(unit) + "\" の訳文にインライン要素 <" + std::string(element) +
                   "> があります。その内容は読み込めません");
}

Failure entityReferenceFailure(std::size_t line, std::string_view entity)
{
    return Failure("XML の " + std::to_string(line) + " 行目の実体 &" + std::string(entity) +
                   "; は使えません。DTD の実体は展開しません");
}

Failure undecodableRowFailure(const std::string& id)
{
    return Failure("ID \"" + id + "\" のテキストに表のコードページで読めないバイトがあります");
}

Failure xmlIllegalCharacterFailure(const std::string& id, unsigned char character)
{
    // An unsigned char gives at most "U+00FF", seven bytes with the terminator.
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", character);
    return Failure("ID \"" + id + "\" のテキストに XLIFF に書けない制御文字 (" + code + ") があります");
}

std::string failureMessage(const std::exception& caught)
{
    // The pointer form gives null for other exceptions instead of throwing, and also matches types
    // derived from bad_alloc.
    if (dynamic_cast<const std::bad_alloc*>(&caught) != nullptr) {
        return kOutOfMemoryMessage;
    }
    return caught.what();
}

std::string failureReportText(const std::string& message)
{
    // back() needs a non-empty string. Compared unsigned, the last byte of "ん", 0x93, is above '.'
    // (0x2E), while ')' (0x29) is below it.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace quillane
