// Wraps another FileSystem and injects faults by counting its operations. Mutations
// (creating a file, write, sync, truncate, remove, rename, folder sync, a change of owner
// or mode): at the chosen one it either fails that one call (FailAt) or stops: that call
// and every later mutation fail, as after a crash (StopAt). The read side (open, read,
// size, stat, lock, resolving a path, reading an owner) has its own count, whose chosen
// call fails once (FailReadAt). It can also answer every lock as a file system without
// locks does, and flip a byte of what some files read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "jet/file_system.h"

namespace jet {

class FaultFileSystem final : public FileSystem {
 public:
  explicit FaultFileSystem(FileSystem* base) : base_(base) {}

  // Fails mutation n (1-based; -1 = never) and the `count` - 1 after it; later ones pass.
  void FailAt(int64_t n, int64_t count = 1) {
    failAt_ = n;
    failCount_ = count;
    stopAt_ = -1;
  }
  void StopAt(int64_t n) {
    stopAt_ = n;
    failAt_ = -1;
  }
  void FailReadAt(int64_t n) { failReadAt_ = n; }  // 1-based; -1 = never
  // Forgets the chosen faults and both counts; lock and garbling settings stay.
  void Reset() {
    failAt_ = stopAt_ = failReadAt_ = -1;
    count_ = readCount_ = 0;
    stopped_ = false;
  }
  // Every lock (but unlocking) fails as on a network share without lock support.
  void SetLocksUnavailable(bool unavailable) { locksUnavailable_ = unavailable; }
  bool locksUnavailable() const { return locksUnavailable_; }
  // Reads of files whose path ends in `suffix` come back with one byte flipped, as from a
  // disk that returns other bytes than were written; an empty suffix turns this off.
  void GarbleReadsOf(std::string suffix) { garbleSuffix_ = std::move(suffix); }
  int64_t count() const { return count_; }          // mutations seen so far
  int64_t readCount() const { return readCount_; }  // read-side calls seen so far
  bool stopped() const { return stopped_; }

  // Called by the wrapped files: Ok, or the injected failure for this call.
  Status Step(const std::string& what);
  Status ReadStep(const std::string& what);

  Result<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) override;
  bool Exists(const std::string& path) override { return base_->Exists(path); }
  Status Remove(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status SyncDirectory(const std::string& dir) override;
  Result<FileStamp> Stat(const std::string& path) override;
  Result<FileOwnership> Ownership(const std::string& path) override;
  Status SetOwnership(const std::string& path, const FileOwnership& ownership) override;
  Result<std::string> RealPath(const std::string& path) override;

 private:
  bool Garbles(const std::string& path) const;

  FileSystem* base_;
  int64_t failAt_ = -1;
  int64_t failCount_ = 1;
  int64_t stopAt_ = -1;
  int64_t failReadAt_ = -1;
  int64_t count_ = 0;
  int64_t readCount_ = 0;
  bool stopped_ = false;
  bool locksUnavailable_ = false;
  std::string garbleSuffix_;
};

}  // namespace jet
