// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <memory>

namespace quillane {

class DropAsCopyFilter;
class MainWindow;

// The application of the window program. It runs the main window to the end of the program
// and sees that the program ends as a close of the window ends it, whichever way it ends: a
// termination signal closes the window, an exit that skips the window's destruction (the
// display connection broke: Qt then calls exit) still writes the exit backup and the
// settings, and a failure that leaves an event handler is reported as a command's failure is,
// after which the event loop goes on. Under X, every drop on the window proposes a copy
// (DropAsCopyFilter).
class WindowApplication : public QApplication {
    Q_OBJECT
public:
    WindowApplication(int& argc, char** argv);
    ~WindowApplication() override;

    // Shows the window and runs the event loop; the exit status.
    int run(MainWindow& window);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    MainWindow* m_window = nullptr;
    std::unique_ptr<DropAsCopyFilter> m_dropAsCopy;  // under X only
};

}  // namespace quillane
