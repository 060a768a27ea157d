#include "io/file_lock.h"

#include <thread>

#include "io/out_of_memory.h"

namespace jet {

Status LockWithin(File& file, const std::string& path, LockMode mode,
                  std::chrono::milliseconds wait, LockRegion region) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Status s = file.Lock(mode, region);
    if (s.code() == Code::kCannotLock && mode == LockMode::kExclusive) {
      return Status::CannotLock(path +
                                ": saving is not possible in this folder, as its file "
                                "system cannot lock files (" +
                                s.message() + ")");
    }
    if (s.code() != Code::kBusy) return s;
    if (std::chrono::steady_clock::now() >= deadline) {
      return Status::Busy(path + " is in use by another program; try again");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Status ReplacedSinceOpened(const std::string& path) {
  return Status::FileReplaced(path +
                              " was replaced by another file (a compact, or a copy put in "
                              "its place) since it was opened; rows read before are not "
                              "its rows, so nothing was written: read it again");
}

Status CheckNamedFile(FileSystem* fs, const std::string& path, File& file) {
  JET_ASSIGN_OR_RETURN(FileStamp held, file.Stat());
  auto named = fs->Stat(path);
  if (!named.ok() && named.status().code() != Code::kNotFound) return named.status();
  if (!named.ok() || !SameFile(held, *named)) return ReplacedSinceOpened(path);
  if (held.links > 1) {
    return Status::HardLinked(path + " has " + std::to_string(held.links) +
                              " names (hard links); each name would keep its own journal "
                              "and lock, so nothing is saved into it: keep one name (a "
                              "symbolic link may stand for the others)");
  }
  return Status::Ok();
}

Status FileLockState::HoldOpen() {
  return CatchOutOfMemory([&]() -> Status {
    JET_ASSIGN_OR_RETURN(auto file, fs_->Open(path_, OpenMode::kReadOnly));
    Status s = LockWithin(*file, path_, LockMode::kShared, kLockWait, LockRegion::kOpen);
    if (!s.ok() && s.code() != Code::kCannotLock) return s;
    JET_ASSIGN_OR_RETURN(identity_, file->Stat());
    open_ = std::move(file);
    return Status::Ok();
  });
}

Status FileLockState::BeginRead() {
  if (depth_ > 0 || ownWriter_) {
    ++depth_;
    return Status::Ok();
  }
  // The depth counts a read section only once its lock is held, whatever fails on the way.
  JET_RETURN_IF_ERROR(CatchOutOfMemory([&]() -> Status {
    // The lock guards the file the name leads to once it is held: a file renamed over the
    // name between the open and the lock (a compact's copy) is opened and locked anew.
    for (int attempt = 0;; ++attempt) {
      auto file = fs_->Open(path_, OpenMode::kReadOnly);
      Status s = file.ok() ? LockWithin(**file, path_, LockMode::kShared) : file.status();
      // Without working locks nobody can change the file (writers need the exclusive lock),
      // so it is read unlocked.
      if (s.code() == Code::kCannotLock) s = Status::Ok();
      if (!s.ok()) return s;
      auto held = (*file)->Stat();
      auto named = fs_->Stat(path_);
      if (attempt < 3 && held.ok() && named.ok() && !SameFile(*held, *named)) continue;
      file_ = std::move(*file);
      return Status::Ok();
    }
  }));
  ++depth_;
  return Status::Ok();
}

void FileLockState::EndRead() {
  if (--depth_ > 0 || !file_) return;
  (void)file_->Lock(LockMode::kUnlocked);
  file_.reset();  // a file replaced meanwhile is opened afresh by the next read
}

}  // namespace jet
