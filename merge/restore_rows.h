// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quillane {

class Feedback;
class RowTable;

// Undoes the latest merge on the selected rows (or all rows) in one batched update: replaced
// texts come back, added rows go, statuses are cleared. Ends with a beep and
// "復元：<visited rows>".
void restoreRows(RowTable& table, bool all, Feedback& feedback);

}  // namespace quillane
