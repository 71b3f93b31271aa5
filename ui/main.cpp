// SPDX-License-Identifier: GPL-3.0-or-later
// quillane: the window for maintaining STR string tables.

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>

#include "startup/malloc_tuning.h"
#include "ui/japanese_fonts.h"
#include "ui/main_window.h"
#include "ui/window_application.h"

int main(int argc, char** argv)
{
    quillane::tuneMalloc();
    // A write into a pipe whose reader has gone fails with its message instead of ending the
    // program without its exit backup.
    std::signal(SIGPIPE, SIG_IGN);
    quillane::WindowApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QUILLANE_VERSION));
    // Message boxes and dialogs take the application's font, not the window's.
    QApplication::setFont(quillane::withJapaneseFallback(QApplication::font()));
    // The desktop entry and the icon that the package installs, so that the desktop groups the
    // window under its menu entry.
    QApplication::setDesktopFileName(QStringLiteral("quillane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillane")));

    // Every text of the window is Japanese; Qt's own (dialog buttons, file dialog) too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&qtTexts);
    }

    quillane::MainWindow window(quillane::WindowSetup::forProgram());
    return application.run(window);
}
