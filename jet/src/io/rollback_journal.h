// The rollback journal beside a database file ("<file>-journal"): the original bytes of
// every page a transaction overwrites, plus the file's original length. A journal is "hot"
// when its header is valid and every record it announces is intact: only then was it
// synced whole, and only then may the database hold a half-written commit, which rolling
// back undoes. Any other journal (empty, header-less, torn) was cut short before its sync,
// so the database was never touched: it is "cold", holds nothing to undo, and is removed.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "jet/file_system.h"
#include "page_source.h"

namespace jet {

class RollbackJournal {
 public:
  static std::string PathFor(const std::string& dbPath) { return dbPath + "-journal"; }

  // Creates the journal, writes `originals` (page number -> bytes before the change) and
  // the original page count, and makes it durable (file sync, then folder sync).
  static Status Write(FileSystem* fs, const std::string& dbPath, uint32_t originalPageCount,
                      const std::map<uint32_t, Page>& originals);

  // Whether a hot journal lies beside the database; an error when it cannot be read.
  static Result<bool> IsHot(FileSystem* fs, const std::string& dbPath);

  // When a journal exists: if hot, copies its pages back into `db`, truncates `db` to the
  // original length and syncs it; then removes the journal and syncs the folder (a cold
  // journal is only removed, and a failure to remove it is no error).
  // `db` must be open for writing and exclusively locked by the caller.
  static Status RollBackIfPresent(FileSystem* fs, const std::string& dbPath, File& db);

  // Removes the journal of a finished commit and makes the removal durable.
  static Status Remove(FileSystem* fs, const std::string& dbPath);
};

// The folder part of a path ("" for a bare name), for folder syncs.
std::string FolderOf(const std::string& path);

}  // namespace jet
