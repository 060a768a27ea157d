// A record's own saves on the server, by the rules of the .mdb path: an insert gives the
// row's lasting id; an edit writes only the columns it changed and is refused with the
// .mdb path's message when another till changed one of them since the row was read (its
// other columns keep what the other till wrote); an addition to a total goes onto the value
// as stored at that moment, no value counting as 0. One statement each: alone it commits,
// inside the caller's transaction it joins it.
#pragma once

#include <map>
#include <vector>

#include "jet/database.h"
#include "jet/status.h"
#include "pgsql/connection.h"

namespace pgsql {

inline constexpr char kChangedElsewhere[] = "Bu kayıt başka bir yerde değiştirildi; yeniden seçin.";
inline constexpr char kDeletedElsewhere[] = "Kayıt silinmiş.";

jet::Result<jet::RowId> InsertRow(Connection& connection, const jet::TableSchema& table,
                                  const std::vector<jet::Value>& values);

struct RowEdit {
  jet::RowId id;
  std::vector<jet::Value> read;        // the row as the set read it
  std::vector<jet::Value> values;      // as the edit leaves it
  std::map<size_t, double> additions;  // column → amount added to the stored value
};
// The row as written. Constraint with kChangedElsewhere, or NotFound with kDeletedElsewhere.
jet::Result<std::vector<jet::Value>> UpdateRow(Connection& connection,
                                               const jet::TableSchema& table, const RowEdit& edit);
// NotFound with kDeletedElsewhere when the row is gone already.
jet::Status DeleteRow(Connection& connection, const jet::TableSchema& table, jet::RowId id);

}  // namespace pgsql
