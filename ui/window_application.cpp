// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_application.h"

#include <cstdlib>
#include <utility>

#include "platform/failure.h"
#include "ui/drop_as_copy_filter.h"
#include "ui/failure_report.h"
#include "ui/main_window.h"
#include "ui/termination_signals.h"

namespace quillane {

namespace {

// The window of the running event loop, for the exit handler.
MainWindow* g_runningWindow = nullptr;

void writeExitFilesOfRunningWindow()
{
    // The pointer is cleared before the call, so a second run of the handler finds null and does
    // nothing.
    if (MainWindow* window = std::exchange(g_runningWindow, nullptr)) {
        window->endWithoutWindow();
    }
}

}  // namespace

WindowApplication::WindowApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The offscreen platform answers to the X interface too, without a connection to X.
    auto* x11 = nativeInterface<QNativeInterface::QX11Application>();
    if (platformName() == QLatin1String("xcb") && x11) {
        m_dropAsCopy = std::make_unique<DropAsCopyFilter>(x11->connection());
        // Qt doesn't take ownership of the filter; m_dropAsCopy keeps it alive while events
        // arrive.
        installNativeEventFilter(m_dropAsCopy.get());
    }
}

// Defined here because unique_ptr needs the complete DropAsCopyFilter to delete it, and the header
// only declares it.
WindowApplication::~WindowApplication() = default;

int WindowApplication::run(MainWindow& window)
{
    m_window = &window;
    closeOnTerminationSignals(window);
    g_runningWindow = &window;
    // If exit is called inside exec(), the lines after exec() never run, so g_runningWindow is
    // still set when this handler runs.
    std::atexit(writeExitFilesOfRunningWindow);
    window.show();
    const int status = exec();
    // After a normal return the exit handler must find null, since the window may be destroyed by
    // then.
    g_runningWindow = nullptr;
    m_window = nullptr;
    return status;
}

bool WindowApplication::notify(QObject* receiver, QEvent* event)
{
    // Exceptions are stopped here, before they can unwind through Qt's event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        if (m_window) {
            m_window->reportFailure(failureMessage(failure));
        } else {
            printFailure(QString::fromStdString(failureReportText(failureMessage(failure))));
        }
    }
    return false;
}

}  // namespace quillane
