// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/finding_text.h"

#include <QTextDocument>

namespace quillane {

namespace {

QString checkCaption(Check check)
{
    switch (check) {
        case Check::Format:
            return QStringLiteral("書式");
        case Check::Escape:
            return QStringLiteral("エスケープ");
        case Check::Accelerator:
            return QStringLiteral("アクセラレータ");
        case Check::Blank:
            return QStringLiteral("前後の空白");
    }
    return {};
}

// "なくなった %s %d": the tokens after what happened to them.
QString tokenList(const QString& happened, const std::vector<std::string>& tokens)
{
    QStringList words = {happened};
    for (const std::string& token : tokens) {
        words << QString::fromStdString(token);
    }
    return words.join(u' ');
}

// What differs, when the detail is a word: the order, or the ends that gained or lost blanks.
QString detailWords(const std::string& detail)
{
    if (detail == "order") {
        return QStringLiteral("順序が変わった");
    }
    QStringList ends;
    for (const QString& end : QString::fromStdString(detail).split(u' ')) {
        ends << (end == u"leading" ? QStringLiteral("先頭") : QStringLiteral("末尾"));
    }
    return ends.join(u'と');
}

}  // namespace

QString findingText(const Finding& finding)
{
    QStringList parts;
    if (!finding.gone.empty()) {
        parts << tokenList(QStringLiteral("なくなった"), finding.gone);
    }
    if (!finding.added.empty()) {
        parts << tokenList(QStringLiteral("増えた"), finding.added);
    }
    if (parts.isEmpty()) {
        parts << detailWords(finding.detail);
    }
    return checkCaption(finding.check) + u'：' + parts.join(u'、');
}

QString plainToolTip(const QStringList& lines)
{
    const QString text = lines.join(u'\n');
    // A tooltip whose first line looks like a tag is taken for HTML; a placeholder such as
    // "{0:<b>}" must show as it is.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

}  // namespace quillane
