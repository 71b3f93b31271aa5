// SPDX-License-Identifier: GPL-3.0-or-later
// The window program, driven from inside, for the tests that watch it as a process:
//     window_process_child FOLDER TABLE DROP
// The settings file and the backup lie in FOLDER. The child loads TABLE through the open
// dialog, drops DROP on the window and lets an event handler run out of memory. Once the merge
// replaces texts in part, it prints "merging" and waits for a termination signal. Each failure
// box is printed as "box: <text>".

#include <poll.h>

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <iostream>
#include <new>

#include "ui/main_window.h"
#include "ui/window_application.h"

int main(int argc, char** argv)
{
    quillane::WindowApplication application(argc, argv);
    if (argc != 4) {
        return 2;
    }
    quillane::WindowSetup setup;
    setup.files = quillane::userFilesIn(std::string(argv[1]) + "/");
    setup.runFileDialog = [table = QString::fromLocal8Bit(argv[2])](QFileDialog&) {
        return std::optional(table);
    };
    setup.reportFailure = [](QWidget*, const QString&, const QString& text) {
        std::cout << "box: " << text.toStdString() << std::endl;
    };
    setup.yieldIntervalMs = 0;
    quillane::MainWindow window(std::move(setup));

    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromLocal8Bit(argv[3]))});
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&window, &watch] {
        if (window.findChild<QLabel*>(QStringLiteral("StsBarPanel0"))
                ->text()
                .startsWith(QStringLiteral("部分置換処理"))) {
            watch.stop();
            std::cout << "merging" << std::endl;
            // The merge goes on once the test's signal has reached the window's signal socket
            // (any thread of the process may have handled it).
            pollfd signalled{static_cast<int>(window.findChild<QSocketNotifier*>()->socket()), POLLIN, 0};
            poll(&signalled, 1, 60000);
        }
    });
    QTimer::singleShot(0, &window, [&] {
        window.findChild<QAction*>(QStringLiteral("ActFileLoadStr"))->trigger();
        const QPointF position(100, 100);
        QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent event(position, Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
        watch.start(0);
        throw std::bad_alloc();
    });
    return application.run(window);
}
