// quillane: the window for maintaining STR string tables.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "startup/malloc_tuning.h"
#include "ui/main_window.h"
#include "ui/termination_signals.h"

int main(int argc, char** argv)
{
    quillane::tuneMalloc();
    QApplication application(argc, argv);

    // Every text of the window is Japanese; Qt's own (dialog buttons, file dialog) too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    quillane::TfmMain fmMain(quillane::WindowSetup::forProgram());
    quillane::closeOnTerminationSignals(fmMain);
    fmMain.show();
    return application.exec();
}
