// Database::Create: checks the requested tables, generates the file's pages and writes
// them to a file that did not exist before; a failure removes the half-written file.
#include <filesystem>

#include "db/access_time.h"
#include "jet/database.h"
#include "db/new_database_builder.h"
#include "db/table_schema_rules.h"
#include "io/out_of_memory.h"
#include "io/rollback_journal.h"

namespace jet {
namespace {

Status WriteNewFile(const std::string& path, const std::vector<Page>& pages, FileSystem* fs) {
  std::vector<uint8_t> bytes;
  bytes.reserve(pages.size() * kPageSize);
  for (const Page& p : pages) bytes.insert(bytes.end(), p.begin(), p.end());
  JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, OpenMode::kCreateNew));
  Status s = CatchOutOfMemory([&] { return file->Write(0, bytes); });  // the file is removed
  if (s.ok()) s = file->Sync();
  file.reset();
  if (s.ok()) s = fs->SyncDirectory(std::filesystem::path(path).parent_path().string());
  if (!s.ok()) (void)fs->Remove(path);
  return s;
}

}  // namespace

Result<std::shared_ptr<Database>> Database::Create(const std::string& path,
                                                   const std::vector<TableSchema>& tables,
                                                   FileSystem* fs) {
  if (fs->Exists(path)) return Status::InvalidArgument(path + " already exists");
  JET_RETURN_IF_ERROR(CatchOutOfMemory([&]() -> Status {
    JET_RETURN_IF_ERROR(CheckTables(tables));
    JET_ASSIGN_OR_RETURN(std::vector<Page> pages, BuildNewDatabase(tables, NowAsAccessDate()));
    return WriteNewFile(path, pages, fs);
  }));
  return Database::Open(path, fs);
}

}  // namespace jet
