// File locks, and nothing more: taking one with a deadline (a Busy lock is retried until
// `wait` has passed, then reported in the one wording every reader and writer uses), and
// the locking side of one Database handle. Undoing a save that was cut short is the
// pager's work (Pager::RecoverInterruptedSave).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "jet/file_system.h"

namespace jet {

constexpr std::chrono::milliseconds kLockWait{2000};

// `path` names the file in the Busy message. An exclusive lock on a file system without
// locks gives CannotLock, saying that nothing can be saved in that folder.
Status LockWithin(File& file, const std::string& path, LockMode mode,
                  std::chrono::milliseconds wait = kLockWait);

// The locking side of one Database handle. Reads hold the shared lock for their length,
// except while this process's own transaction holds the exclusive lock (its pending
// changes stay in memory, so the file still holds the last commit and may be read), and
// on a file system without locks, where no writer can change the file at all.
class FileLockState {
 public:
  FileLockState(FileSystem* fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  // Takes the shared lock for the outermost read section; Busy, with a message a user
  // can act on, when another program is changing the file.
  Status BeginRead();
  void EndRead();
  // Called by this handle's transaction when it takes and releases the exclusive lock.
  void SetOwnWriter(bool active) { ownWriter_ = active; }
  // This handle holds a lock already: a read section is open, or its own writer is active.
  bool held() const { return depth_ > 0 || ownWriter_; }

 private:
  FileSystem* fs_;
  std::string path_;
  std::unique_ptr<File> file_;  // open during a read section, for the shared lock only
  int depth_ = 0;
  bool ownWriter_ = false;
};

}  // namespace jet
