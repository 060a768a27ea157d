// The program's tables on the database server: the same tables, column names and types as
// in the .mdb files, read from the one definition, jet/schemas/*.json (built in), so a table
// or column added there appears on the server too. Each table gets two columns of its own
// beside the program's: `pelvora_id` (the row's lasting identity) and `pelvora_surum` (the
// change count at the row's last insert or edit, from the table's counter in
// `pelvora_sayac`); a deleted row leaves its id and count in `pelvora_silinen`. Triggers keep
// them, whoever writes, so a till asks only for the rows changed since it last read
// (changes.h). `pelvora_kayit` holds the id of every save, written in the save's own
// transaction, so a save whose reply was lost can be looked up (sale.h).
#pragma once

#include <string>
#include <vector>

#include "jet/schema.h"
#include "jet/status.h"
#include "pgsql/connection.h"

namespace pgsql {

// The tables of one data file: "DataCari" (DataCari.Mdb) and its tables.
struct ProgramFile {
  std::string name;
  std::vector<jet::TableSchema> tables;
};

// Every data file of the program with its tables, as jet/schemas/*.json define them.
const std::vector<ProgramFile>& ProgramFiles();
// The program's table of that name, letter case ignored; nullptr when none.
const jet::TableSchema* FindProgramTable(const std::string& name);

// Creates what is missing of the program's tables (columns added to a table that lacks
// them), their indexes, counters and triggers, in one transaction; what exists is kept with
// its rows. Several tills starting at once on an empty database wait for each other.
jet::Status CreateProgramTables(Connection& connection);

}  // namespace pgsql
