// The one place a stored table definition changes after Create made it: what follows the rows
// (the row count, each real index's unique-entry count) and what a compact carries over from
// the file it copies (the next AutoNumber, each column's AutoNumber marks and text
// compression). Each edit reads the definition's first page through the pager, refuses a page
// that is no definition, and writes it back, so a savepoint or a rollback takes the edit back
// with the rest of its operation. `def` is kept equal to what is stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/pager.h"
#include "page/table_def.h"

namespace jet {

// Moves the row count by `delta`, never below zero.
Status AdjustRowCount(Pager& pager, TableDef& def, int delta);

// Real index `real`'s unique-entry count: one more (a key no other entry holds went in), or
// set whole (the distinct keys of an index built at once).
Status AddUniqueEntry(Pager& pager, const TableDef& def, size_t real);
Status SetUniqueEntries(Pager& pager, const TableDef& def, size_t real, uint32_t count);

// Gives `to` the next AutoNumber of `from` and, column by column in order, `from`'s AutoNumber
// marks (a long counted up, a GUID made at random) and text compression: what Create leaves at
// the engine's defaults. Columns whose blocks lie past the first page keep the defaults.
Status CopyColumnMarks(Pager& pager, const TableDef& from, TableDef& to);

}  // namespace jet
