#pragma once

class QWidget;

namespace quillane {

// Turns SIGTERM, SIGINT and SIGHUP into a close of the window (and of a dialog open over it),
// so that a program ended from outside still ends as a close does: the running operation
// finishes and the exit backup is written.
void closeOnTerminationSignals(QWidget& window);

}  // namespace quillane
