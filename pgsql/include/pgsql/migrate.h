// Moving a shop's data between its .mdb files and the database server (pelvora-mdb migrate).
// Into the server: the program's tables of one .mdb file, copied in one transaction, refused
// whole when one of them already holds rows on the server or the file's table has a column
// the program's has not (nothing would be left behind unsaid). Out of it: every data file of
// the program (DataCari.Mdb, DataStok.Mdb) written new into a folder from one moment of the
// database, never over a file that is there. The .mdb files are written by the engine, so
// every .mdb reader reads them as it reads the program's own.
#pragma once

#include <string>
#include <vector>

#include "jet/status.h"

namespace pgsql {

// What was copied, a line per table ("DataStok: 2000 satır"), and what was not.
struct MigrateReport {
  std::vector<std::string> lines;
};

// InvalidArgument or Constraint when the data are refused (tables already holding rows, an
// unknown column, a value the server's column does not take); other codes when the file, the
// server or the folder stood in the way. Nothing is changed on a failure.
jet::Result<MigrateReport> MigrateIntoServer(const std::string& mdbPath,
                                             const std::string& conninfo);
jet::Result<MigrateReport> MigrateToFolder(const std::string& conninfo, const std::string& folder);

}  // namespace pgsql
