// The tables of the program with their column order, which is part of the file
// format (screens read and write most columns by ordinal), and a way to make the two data
// files empty, for tests and benchmarks that need real files. The tables are defined once,
// in jet/schemas/*.json, from which the build also makes the shipped empty files.
#pragma once

#include <QString>
#include <optional>

#include "jet/database.h"

namespace store {

jet::TableSchema DataCariTable();     // in DataCari.Mdb
jet::TableSchema DataStokTable();     // in DataStok.Mdb
jet::TableSchema StokHareketTable();  // in DataStok.Mdb, StokKod last (ordinal 8)
jet::TableSchema CariHareketTable();  // in DataCari.Mdb

// The table a save adds to a file that lacks it (a shop's file made before the table
// existed), for `table` named in any letter case: CariHareket. Nothing for the others, whose
// absence makes a file unreadable.
std::optional<jet::TableSchema> TableAddedBySave(const QString& table);

// Creates DataCari.Mdb and DataStok.Mdb in `folder` with empty tables; a file that
// already exists under that name, in any letter case, is left alone.
jet::Status CreateDataFiles(const QString& folder);

}  // namespace store
