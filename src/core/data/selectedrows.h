#pragma once

#include "core/data/dberror.h"
#include "core/data/rowcursor.h"
#include "core/data/storedrow.h"

#include <memory>

/// A running select (Database::select): forward only. On a data file its read lock
/// lasts until it is finished, reaches its end or goes out of scope, so it must not
/// be kept once the action is done: an unfinished select makes other copies' writes wait.
class SelectedRows : public StoredRow {
public:
    SelectedRows() = default;
    ~SelectedRows() { finish(); }
    SelectedRows(const SelectedRows &) = delete;
    SelectedRows &operator=(const SelectedRows &) = delete;

    /// Moves to the next record; false at the end or on a failure (see error()).
    bool next();
    /// The failure that ended the rows, if any.
    DbError error() const { return m_error; }
    /// Gives the statement back; the read lock goes with it.
    void finish();

private:
    friend class Database;
    void start(std::unique_ptr<RowCursor> cursor);
    void fail(const DbError &error) { m_error = error; }

    std::unique_ptr<RowCursor> m_cursor;
    DbError m_error;
    bool m_done = false;
};
