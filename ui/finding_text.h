// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "review/text_checks.h"

namespace quillane {

// A finding in the window's words, the check's name and what differs: "書式：なくなった %s、増えた
// %d", "書式：順序が変わった", "前後の空白：先頭と末尾".
QString findingText(const Finding& finding);

// A tooltip of these lines that shows them as they are: plain text, or HTML where Qt would take
// the text for HTML.
QString plainToolTip(const QStringList& lines);

}  // namespace quillane
