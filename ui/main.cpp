// SPDX-License-Identifier: GPL-3.0-or-later
// quillane: the window for maintaining STR string tables.

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>
#include <exception>

#include "platform/failure.h"
#include "startup/malloc_tuning.h"
#include "ui/failure_report.h"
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

    // Before the window is shown (its settings read, say) no failure box can be answered.
    try {
        quillane::MainWindow window(quillane::WindowSetup::forProgram());
        return application.run(window);
    } catch (const std::exception& failure) {
        quillane::printFailure(
            QString::fromStdString(quillane::failureReportText(quillane::failureMessage(failure))));
    }
    return 1;
}
