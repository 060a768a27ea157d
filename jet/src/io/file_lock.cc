#include "file_lock.h"

#include <thread>

namespace jet {

Status LockWithin(File& file, LockMode mode, std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Status s = file.Lock(mode);
    if (s.code() != Code::kBusy) return s;
    if (std::chrono::steady_clock::now() >= deadline) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Status FileLockState::BeginRead() {
  if (depth_++ > 0 || ownWriter_) return Status::Ok();
  auto file = fs_->Open(path_, OpenMode::kReadOnly);
  Status s = file.ok() ? LockWithin(**file, LockMode::kShared) : file.status();
  if (s.code() == Code::kBusy) {
    s = Status::Busy(path_ + " is being changed by another program; try again");
  }
  if (!s.ok()) {
    --depth_;
    return s;
  }
  file_ = std::move(*file);
  return Status::Ok();
}

void FileLockState::EndRead() {
  if (--depth_ > 0 || !file_) return;
  (void)file_->Lock(LockMode::kUnlocked);
  file_.reset();  // a file replaced meanwhile is opened afresh by the next read
}

}  // namespace jet
