#include "db/read_section.h"

#include "io/out_of_memory.h"
#include "io/pager.h"

namespace jet {

ReadSection::ReadSection(FileSystem* fs, const std::string& path, FileLockState& locks)
    : locks_(locks) {
  // Built inside a door that catches a failed allocation, but a constructor that throws
  // runs no destructor: the section must not be left holding its lock.
  status_ = locks.held() ? locks.BeginRead() : CatchOutOfMemory([&] { return Enter(fs, path); });
}

ReadSection::~ReadSection() {
  if (status_.ok()) locks_.EndRead();
}

// A writer may start and be cut short between the undoing of an interrupted save and the
// taking of the shared lock; once that lock is held no writer can, so a hot journal found
// then is undone and the lock taken again.
Status ReadSection::Enter(FileSystem* fs, const std::string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    JET_RETURN_IF_ERROR(Pager::RecoverInterruptedSave(fs, path));
    JET_RETURN_IF_ERROR(locks_.BeginRead());
    auto hot = CatchOutOfMemory([&] { return Pager::HasHotJournal(fs, path); });
    if (hot.ok() && !*hot) return Status::Ok();
    locks_.EndRead();
    JET_RETURN_IF_ERROR(hot.status());
  }
  return Status::IoError(path + ": saves of another program keep being cut short");
}

}  // namespace jet
