// pelvora-mdb create FILE SCHEMA.json: a new database holding the tables of SCHEMA.json,
// which may be the output of `pelvora-mdb schema` as it stands (read by schema_json.h).
// Indexes (name, primaryKey, unique, columns with their order) are built; a primary key
// without a name is called "PrimaryKey". An existing FILE is refused.
#include "command.h"

namespace jet::tool {

int RunCreate(const std::vector<std::string>& args) {
  const std::string& file = args[0];
  int exitCode = kExitOk;
  const auto tables = ReadSchemaOrReport(args[1], exitCode);
  if (!tables) return exitCode;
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
