// The three tables of the program with their column order, which is part of the file
// format (screens read and write most columns by ordinal), and a way to make the two data
// files empty, for tests and benchmarks that need real files. The tables are defined once,
// in jet/schemas/*.json, from which the build also makes the shipped empty files.
#pragma once

#include <QString>

#include "jet/database.h"

namespace store {

jet::TableSchema DataCariTable();     // in DataCari.Mdb
jet::TableSchema DataStokTable();     // in DataStok.Mdb
jet::TableSchema StokHareketTable();  // in DataStok.Mdb, StokKod last (ordinal 8)

// Creates DataCari.Mdb and DataStok.Mdb in `folder` with empty tables; a file that
// already exists under that name, in any letter case, is left alone.
jet::Status CreateDataFiles(const QString& folder);

}  // namespace store
