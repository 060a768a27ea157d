// pelvora-mdb add-table FILE SCHEMA.json TABLE: adds the table TABLE of SCHEMA.json (the
// form create reads), with its indexes and no rows, to FILE in one save
// (Transaction::CreateTable); silent with exit 0 when done. A table of that name in FILE,
// in any letter case, or a table SCHEMA.json lacks is refused with exit 1, FILE untouched.
#include <fstream>
#include <sstream>

#include "command.h"
#include "jet/schema_json.h"

namespace jet::tool {

int RunAddTable(const std::vector<std::string>& args) {
  std::ifstream in(args[1], std::ios::binary);
  if (!in) return ReportError("cannot read " + args[1]);
  std::stringstream text;
  text << in.rdbuf();
  auto tables = TablesFromSchemaJson(text.str());
  if (!tables.ok()) return ReportError(args[1] + ": " + tables.status().message()), kExitProblems;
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
