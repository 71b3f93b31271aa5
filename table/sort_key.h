// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "table/column.h"

namespace quillane {

enum class SortDirection : std::uint8_t { Ascending, Descending };

// What the rows are sorted by: a column's texts, in a direction.
struct SortKey {
    Column column = Column::RowNumber;
    SortDirection direction = SortDirection::Ascending;

    bool operator==(const SortKey&) const = default;
};

inline SortDirection opposite(SortDirection direction)
{
    return direction == SortDirection::Ascending ? SortDirection::Descending : SortDirection::Ascending;
}

}  // namespace quillane
