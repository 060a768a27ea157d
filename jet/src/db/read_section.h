// One read of a database file, held for a scope: a save some program left half done is
// undone first (by the pager), then the file's shared lock is held until the scope ends,
// so everything read inside it belongs to one committed state.
#pragma once

#include <string>

#include "io/file_lock.h"

namespace jet {

class ReadSection {
 public:
  ReadSection(FileSystem* fs, const std::string& path, FileLockState& locks);
  ~ReadSection();
  ReadSection(const ReadSection&) = delete;
  ReadSection& operator=(const ReadSection&) = delete;
  const Status& status() const { return status_; }

 private:
  Status Enter(FileSystem* fs, const std::string& path);

  FileLockState& locks_;
  Status status_;
};

}  // namespace jet
