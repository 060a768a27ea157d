#include "file_lock.h"

#include <thread>

#include "rollback_journal.h"

namespace jet {

Status LockWithin(File& file, const std::string& path, LockMode mode,
                  std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Status s = file.Lock(mode);
    if (s.code() == Code::kCannotLock && mode == LockMode::kExclusive) {
      return Status::CannotLock(path + ": saving is not possible in this folder, as its file "
                                "system cannot lock files (" + s.message() + ")");
    }
    if (s.code() != Code::kBusy) return s;
    if (std::chrono::steady_clock::now() >= deadline) {
      return Status::Busy(path + " is in use by another program; try again");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Status RecoverInterruptedSave(FileSystem* fs, const std::string& path) {
  const std::string journal = RollbackJournal::PathFor(path);
  if (!fs->Exists(journal)) return Status::Ok();
  auto file = fs->Open(path, OpenMode::kReadWrite);
  if (!file.ok()) {
    return Status::IoError(path + ": an interrupted save must be undone first (" + journal +
                           "), but the file cannot be opened for writing: " +
                           file.status().message());
  }
  JET_RETURN_IF_ERROR(LockWithin(**file, path, LockMode::kExclusive));
  Status s = RollbackJournal::RollBackIfPresent(fs, path, **file);
  (void)(*file)->Lock(LockMode::kUnlocked);
  if (!s.ok()) {
    return Status::IoError(path + ": an interrupted save could not be undone: " + s.message());
  }
  return Status::Ok();
}

Status FileLockState::BeginRead() {
  if (depth_++ > 0 || ownWriter_) return Status::Ok();
  Status s = LockForReading();
  if (!s.ok()) {
    --depth_;
    file_.reset();
  }
  return s;
}

// A writer may start and be cut short between the undoing of an interrupted save and the
// taking of the shared lock; once that lock is held no writer can, so a journal found then
// is undone and the lock taken again.
Status FileLockState::LockForReading() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    JET_RETURN_IF_ERROR(RecoverInterruptedSave(fs_, path_));
    JET_ASSIGN_OR_RETURN(file_, fs_->Open(path_, OpenMode::kReadOnly));
    Status s = LockWithin(*file_, path_, LockMode::kShared);
    // Without working locks nobody can change the file (writers need the exclusive lock),
    // so it is read unlocked.
    if (s.code() == Code::kCannotLock) return Status::Ok();
    JET_RETURN_IF_ERROR(s);
    if (!fs_->Exists(RollbackJournal::PathFor(path_))) return Status::Ok();
    (void)file_->Lock(LockMode::kUnlocked);
  }
  return Status::IoError(path_ + ": saves of another program keep being cut short");
}

void FileLockState::EndRead() {
  if (--depth_ > 0 || !file_) return;
  (void)file_->Lock(LockMode::kUnlocked);
  file_.reset();  // a file replaced meanwhile is opened afresh by the next read
}

}  // namespace jet
