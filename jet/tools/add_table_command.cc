// pelvora-mdb add-table FILE SCHEMA.json TABLE: adds the table TABLE of SCHEMA.json (the
// form create reads), with its indexes and no rows, to FILE in one save
// (Transaction::CreateTable); silent with exit 0 when done. A table of that name in FILE,
// in any letter case, or a table SCHEMA.json lacks is refused with exit 1, FILE untouched.
#include "command.h"

namespace jet::tool {

int RunAddTable(const std::vector<std::string>& args) {
  int exitCode = kExitOk;
  const auto tables = ReadSchemaOrReport(args[1], exitCode);
  if (!tables) return exitCode;
  const TableSchema* wanted = nullptr;
  for (const TableSchema& t : *tables) {
    if (t.name == args[2]) wanted = &t;
  }
  if (!wanted) return ReportError(args[1] + " has no table " + args[2]), kExitProblems;
  auto db = OpenOrReport(args[0]);
  if (!db) return kExitError;
  auto tx = db->Begin();
  if (!tx.ok()) return ReportFailure(tx.status());
  Status s = (*tx)->CreateTable(*wanted);
  if (s.ok()) s = (*tx)->Commit();
  return s.ok() ? kExitOk : ReportFailure(s);
}

}  // namespace jet::tool
