// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/failure.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/file_access.h"

namespace quillane {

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
            while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) {
                text.pop_back();
            }
            return text;
        }
    }
}

Failure openFailure(const std::string& path, int error)
{
    const std::string fullPath = absolutePath(path);
    return Failure("ファイル \"" + fullPath + "\" は開けません。" + systemErrorText(error), fullPath);
}

std::string failureMessage(const std::exception& caught)
{
    if (dynamic_cast<const std::bad_alloc*>(&caught) != nullptr) {
        return kOutOfMemoryMessage;
    }
    return caught.what();
}

std::string failureReportText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace quillane
