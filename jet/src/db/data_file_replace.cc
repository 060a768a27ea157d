// ReplaceDataFile: the lock a save takes, the journal settled as Begin settles it, one
// rename.
#include <filesystem>

#include "io/file_lock.h"
#include "io/rollback_journal.h"
#include "jet/replace.h"

namespace jet {
namespace {

Status PutInPlace(FileSystem* fs, const std::string& path, const std::string& replacement) {
  JET_RETURN_IF_ERROR(fs->Rename(replacement, path));
  return fs->SyncDirectory(std::filesystem::path(path).parent_path().string());
}

}  // namespace

Status ReplaceDataFile(const std::string& given, const std::string& replacement, FileSystem* fs) {
  JET_ASSIGN_OR_RETURN(const std::string path, fs->RealPath(given));
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!fs->Exists(path)) return PutInPlace(fs, path, replacement);
    JET_ASSIGN_OR_RETURN(std::unique_ptr<File> file, fs->Open(path, OpenMode::kReadWrite));
    Status s = LockWithin(*file, path, LockMode::kExclusive);
    if (s.code() == Code::kCannotLock) s = Status::Ok();  // no writer can be there either
    JET_RETURN_IF_ERROR(s);
    // The journal beside the name is judged only against the file the name leads to.
    s = CheckNamedFile(fs, path, *file);
    if (s.code() == Code::kFileReplaced) continue;
    if (s.ok() || s.code() == Code::kHardLinked) {
      s = RollbackJournal::RollBackIfPresent(fs, path, *file);
      if (s.code() == Code::kForeignJournal) s = Status::Ok();  // kept aside, never applied
      if (!s.ok() && s.code() != Code::kBusy) {
        s = Status::InterruptedSave(path + ": a save cut short could not be undone (" +
                                    s.message() + "); the file is left as it was");
      }
    }
    if (s.ok()) s = PutInPlace(fs, path, replacement);
    (void)file->Lock(LockMode::kUnlocked);
    return s;
  }
  return Status::IoError(path + ": the file keeps being replaced by other programs");
}

}  // namespace jet
