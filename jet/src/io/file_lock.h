// Taking a file lock with a deadline: retries a Busy lock until `wait` has passed, then
// reports Busy with the one message every reader and writer gives for a file another
// program holds. Also the hot-journal check done before a database is read.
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

// When "<path>-journal" exists, a save was cut short: take the file's exclusive lock and
// put the original pages back. Fails (and changes nothing) when the file or its folder
// cannot be written, so a half-written file is never read as if it were whole.
Status RecoverInterruptedSave(FileSystem* fs, const std::string& path);

// The locking side of one Database handle. Reads hold the shared lock for their length,
// except while this process's own transaction holds the exclusive lock (its pending
// changes stay in memory, so the file still holds the last commit and may be read), and
// on a file system without locks, where no writer can change the file at all.
class FileLockState {
 public:
  FileLockState(FileSystem* fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  // Undoes an interrupted save if one is found, then takes the shared lock.
  Status BeginRead();
  void EndRead();
  // Called by this handle's transaction when it takes and releases the exclusive lock.
  void SetOwnWriter(bool active) { ownWriter_ = active; }

 private:
  Status LockForReading();

  FileSystem* fs_;
  std::string path_;
  std::unique_ptr<File> file_;  // open during a read section, for the shared lock only
  int depth_ = 0;
  bool ownWriter_ = false;
};

// Holds a read section of a FileLockState for its scope.
class ReadSection {
 public:
  explicit ReadSection(FileLockState& state) : state_(state), status_(state.BeginRead()) {}
  ~ReadSection() {
    if (status_.ok()) state_.EndRead();
  }
  const Status& status() const { return status_; }

 private:
  FileLockState& state_;
  Status status_;
};

}  // namespace jet
