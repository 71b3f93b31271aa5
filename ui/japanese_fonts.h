// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace quillane {

// `font` with the Japanese font to take the glyphs it lacks from named explicitly: kanji then do
// not depend on the order of the system's font fallbacks.
QFont withJapaneseFallback(QFont font);

// A font the window asks for by name and pixel size, with the Japanese fallback.
QFont requestedFont(const QString& family, int pixelSize);

}  // namespace quillane
