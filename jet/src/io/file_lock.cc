#include "file_lock.h"

#include <thread>

#include "out_of_memory.h"

namespace jet {

Status LockWithin(File& file, const std::string& path, LockMode mode,
                  std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Status s = file.Lock(mode);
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

Status FileLockState::BeginRead() {
  if (depth_ > 0 || ownWriter_) {
    ++depth_;
    return Status::Ok();
  }
  // The depth counts a read section only once its lock is held, whatever fails on the way.
  JET_RETURN_IF_ERROR(CatchOutOfMemory([&]() -> Status {
    auto file = fs_->Open(path_, OpenMode::kReadOnly);
    Status s = file.ok() ? LockWithin(**file, path_, LockMode::kShared) : file.status();
    // Without working locks nobody can change the file (writers need the exclusive lock),
    // so it is read unlocked.
    if (s.code() == Code::kCannotLock) s = Status::Ok();
    if (s.ok()) file_ = std::move(*file);
    return s;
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
