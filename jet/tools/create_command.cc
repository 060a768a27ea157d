// pelvora-mdb create FILE SCHEMA.json: a new database holding the tables of SCHEMA.json,
// which may be the output of `pelvora-mdb schema` as it stands (read by schema_json.h).
// Indexes (name, primaryKey, unique, columns with their order) are built; a primary key
// without a name is called "PrimaryKey". An existing FILE is refused.
#include <fstream>
#include <sstream>

#include "command.h"
#include "jet/schema_json.h"

namespace jet::tool {

int RunCreate(const std::vector<std::string>& args) {
  const std::string& file = args[0];
  std::ifstream in(args[1], std::ios::binary);
  if (!in) return ReportError("cannot read " + args[1]);
  std::stringstream text;
  text << in.rdbuf();
  auto tables = TablesFromSchemaJson(text.str());
  if (!tables.ok()) return ReportError(args[1] + ": " + tables.status().message()), kExitProblems;
  if (FileSystem::Default()->Exists(file)) {
    return ReportError(file + " already exists; create makes new files only"), kExitProblems;
  }
  auto db = Database::Create(file, *tables);
  if (!db.ok()) {
    Code code = db.status().code();
    ReportError(db.status().message());
    return code == Code::kIoError || code == Code::kBusy ? kExitError : kExitProblems;
  }
  return kExitOk;
}

}  // namespace jet::tool
