// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillane {

class MainWindow;

// Turns SIGTERM, SIGINT, SIGHUP and SIGQUIT into the end of the program as a close of the
// window ends it: a running operation stops at its next yield, a dialog open over the window
// closes, and the exit backup and the settings are written.
void closeOnTerminationSignals(MainWindow& window);

}  // namespace quillane
