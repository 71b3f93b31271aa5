// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "table/row.h"
#include "table/sort_key.h"

namespace quillane {

// Told when the outermost batched update of a row table begins and ends, so that a view can
// stop drawing and then refresh once.
class RowTableObserver {
public:
    virtual ~RowTableObserver() = default;
    virtual void tableUpdateBegins() = 0;
    virtual void tableUpdateEnds() = 0;
};

// The rows in display order (position 0 is the top row), each with its own selected flag.
class RowTable {
public:
    explicit RowTable(const CodePage& codePage) : m_statusWords(encodeStatusWords(codePage)) {}

    const StatusWords& statusWords() const { return m_statusWords; }
    std::size_t count() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    Row& at(std::size_t position) { return m_rows[position]; }
    const Row& at(std::size_t position) const { return m_rows[position]; }
    const std::vector<Row>& rows() const { return m_rows; }

    // A new unselected row at the end, numbered with the row count including it. Fails while
    // a reservation holds the rows in place and its room is used up.
    Row& append(std::string id, std::string text, RowStatus status = RowStatus::None);
    void reserve(std::size_t n) { m_rows.reserve(n); }

    // Room for `extra` more rows, made at once; while the reservation lives, the rows stay
    // where they are in memory, so that another thread may read them: an append beyond the
    // room fails instead of moving them.
    class Reservation;
    Reservation reserveInPlace(std::size_t extra);

    // The two deletions a user asks for, each in one batched update.
    void deleteAll();
    void deleteSelected();

    std::size_t selectedCount() const;

    // By position after a sort, the position its row had before; empty when no row moved.
    using Sources = std::vector<std::uint32_t>;

    // Reorders the rows by compareRows with `key`; the key of the header clicks is not touched.
    // Returns where each row came from, so that the sort can be undone.
    Sources sortByKey(SortKey key);
    // Puts every row back where it was before the sort that gave `sources`, using them up; the
    // table has the rows it had then. Never allocates.
    void undoSort(Sources& sources) noexcept;

    // Removes the rows from `position` on. Never allocates.
    void removeRowsFrom(std::size_t position) noexcept;

    // A click on the header of `column`: sorts by it ascending, or in the opposite direction
    // of the previous click when that was on the same header; in one batched update.
    void clickColumn(Column column);

    // A counted bracket; the observer hears the outermost begin and end. Whatever changes the
    // rows as a whole opens it around its own work: the operations (load, merge, restore) and
    // the commands above (deletions, column clicks). Their callers open none; the steps they
    // are made of (append, at, swapRows, sortByKey) open none either.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }
    void setObserver(RowTableObserver* observer) { m_observer = observer; }

    // Exchanges the rows only (a load builds its rows aside and swaps them in on success).
    void swapRows(std::vector<Row>& rows) noexcept { m_rows.swap(rows); }

private:
    StatusWords m_statusWords;
    std::vector<Row> m_rows;
    std::optional<SortKey> m_clickedKey;  // none before the first header click
    int m_updateDepth = 0;
    RowTableObserver* m_observer = nullptr;
    bool m_heldInPlace = false;
};

class RowTable::Reservation {
public:
    Reservation(Reservation&& other) noexcept : m_table(std::exchange(other.m_table, nullptr)) {}
    Reservation& operator=(Reservation&&) = delete;
    ~Reservation()
    {
        if (m_table != nullptr) {
            m_table->m_heldInPlace = false;
        }
    }

private:
    friend class RowTable;
    explicit Reservation(RowTable* table) : m_table(table) {}

    RowTable* m_table;
};

// Keeps a batched update open for a scope, so that it also ends on a failure.
class BatchedUpdate {
public:
    explicit BatchedUpdate(RowTable& table) : m_table(table) { m_table.beginUpdate(); }
    ~BatchedUpdate() { m_table.endUpdate(); }
    BatchedUpdate(const BatchedUpdate&) = delete;
    BatchedUpdate& operator=(const BatchedUpdate&) = delete;

private:
    RowTable& m_table;
};

}  // namespace quillane
