// Wraps another FileSystem and counts its mutating operations (write, sync, truncate,
// remove, rename, folder sync). At the chosen operation it either fails that one call
// (FailAt) or stops: that call and every later mutation fail, as after a crash (StopAt).
// It can also answer every lock as a file system without locks does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "jet/file_system.h"

namespace jet {

class FaultFileSystem final : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem* base) : base_(base) {}

  void FailAt(int64_t n) {
    failAt_ = n;
    stopAt_ = -1;
  }  // 1-based; -1 = never
  void StopAt(int64_t n) {
    stopAt_ = n;
    failAt_ = -1;
  }
  void Reset() {
    failAt_ = stopAt_ = -1;
    count_ = 0;
    stopped_ = false;
  }
  // Every lock (but unlocking) fails as on a network share without lock support.
  void SetLocksUnavailable(bool unavailable) { locksUnavailable_ = unavailable; }
  bool locksUnavailable() const { return locksUnavailable_; }
  int64_t count() const { return count_; }  // mutations seen so far
  bool stopped() const { return stopped_; }

  // Called by the wrapped files: Ok, or the injected failure for this mutation.
  Status Step(const std::string& what);

  Result<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) override;
  bool Exists(const std::string& path) override { return base_->Exists(path); }
  Status Remove(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status SyncDirectory(const std::string& dir) override;
  Result<FileStamp> Stat(const std::string& path) override { return base_->Stat(path); }

 private:
  FileSystem* base_;
  int64_t failAt_ = -1;
  int64_t stopAt_ = -1;
  int64_t count_ = 0;
  bool stopped_ = false;
  bool locksUnavailable_ = false;
};

}  // namespace jet
