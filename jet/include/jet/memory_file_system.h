// An in-memory FileSystem for tests: files live in a map, locks behave like POSIX
// per-open-file locks, and Crash() forgets everything that was not made durable (file
// contents not synced, names not made durable by SyncDirectory), as a power cut would.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "jet/file_system.h"

namespace jet {

class MemoryFileSystem final : public FileSystem {
 public:
  struct Node;

  Result<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) override;
  bool Exists(const std::string& path) override;
  Status Remove(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status SyncDirectory(const std::string& dir) override;
  Result<FileStamp> Stat(const std::string& path) override;
  Result<FileOwnership> Ownership(const std::string& path) override;
  Status SetOwnership(const std::string& path, const FileOwnership& ownership) override;

  // Test helpers.
  // A power cut: names not made durable are gone; unsynced writes are lost, or (when
  // `unsyncedWritesSurvive`) reached the disk after all, as a disk may also do.
  void Crash(bool unsyncedWritesSurvive = false);
  void SetReadOnly(bool readOnly);  // new files, removals and writable opens fail
  std::vector<uint8_t> Contents(const std::string& path);
  void SetContents(const std::string& path, std::vector<uint8_t> bytes);  // durable at once

 private:
  std::mutex mu_;
  std::map<std::string, std::shared_ptr<Node>> names_;
  std::map<std::string, std::shared_ptr<Node>> durableNames_;
  bool readOnly_ = false;
  int64_t clock_ = 0;
  uint64_t nextInode_ = 1;
};

}  // namespace jet
