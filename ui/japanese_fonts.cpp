// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/japanese_fonts.h"

#include <QStringList>

namespace quillane {

QFont withJapaneseFallback(QFont font)
{
    // The font's own family comes first, so the Japanese one supplies only missing glyphs.
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK JP")});
    return font;
}

QFont requestedFont(const QString& family, int pixelSize)
{
    QFont font(family);
    // Pixels, unlike points, do not scale with the screen's DPI.
    font.setPixelSize(pixelSize);
    return withJapaneseFallback(font);
}

}  // namespace quillane
