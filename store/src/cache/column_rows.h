// The rows of a table that hold one text in one column, without reading the table: through
// an index of the file on that column alone when it has one, else through a
// text → rows map of the column made by one scan of the table, kept per file and column,
// kept current with this program's commits as the views are (table_views.h), and made
// again after another program's change.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "jet/database.h"
#include "table_views.h"

namespace store {

// The ids, in row id order (page, then slot: the order rows are stored in), of the rows whose
// column `column` (of `columns`, the table's) shows exactly `text` (store::ValueText), no value
// never matching.
jet::Result<std::vector<jet::RowId>> RowIdsHolding(jet::Database& db, const std::string& table,
                                                   const std::vector<jet::Column>& columns,
                                                   int column, const QString& text);

// Drops the file's maps (a row a map named was not there: it is older than its stamp says).
void ForgetColumnRows(const std::string& path);

// A commit of this program (see ApplyCommit): the maps of `path` current at its starting
// stamp take its rows and move on; the others are forgotten.
void ApplyCommitToColumnRows(const std::string& path,
                             const std::optional<jet::CommitStamps>& stamps,
                             const std::vector<CommittedRow>& rows);

}  // namespace store
