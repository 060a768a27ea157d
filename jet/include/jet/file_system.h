// The only way the engine touches files. The real version wraps POSIX; tests substitute an
// in-memory twin or a fault-injecting wrapper that fails or stops at the Nth write or sync.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "jet/status.h"

namespace jet {

enum class LockMode { kUnlocked, kShared, kExclusive };

// The two byte ranges our locks take, far past any page and apart from the ranges Jet and
// Access lock (around 0x10000000): kContents, bytes [0, 2^62), is shared by a read and held
// exclusively by a save; kOpen, the one byte at 2^62, is shared by every open handle for its
// whole life and taken exclusively by a compact, which must find the file open nowhere.
enum class LockRegion { kContents, kOpen };
constexpr uint64_t kOpenLockOffset = uint64_t(1) << 62;

// What tells a changed file from an unchanged one without reading it, and which file a name
// or an open file is: the device and inode name the file (unique while it is held open),
// `links` counts its names.
struct FileStamp {
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t inode = 0;
  uint64_t device = 0;
  uint64_t links = 1;
  bool operator==(const FileStamp&) const = default;
};

// Whether two stamps are of one file (whatever was written to it in between).
inline bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode;
}

class File {
 public:
  virtual ~File() = default;
  // Reads exactly out.size() bytes at offset; a short read is an I/O error.
  virtual Status Read(uint64_t offset, std::span<uint8_t> out) = 0;
  virtual Status Write(uint64_t offset, std::span<const uint8_t> data) = 0;
  virtual Status Sync() = 0;
  virtual Result<uint64_t> Size() = 0;
  virtual Status Truncate(uint64_t size) = 0;
  // Tries once to move `region` to `mode`; Busy when another process holds a conflicting
  // lock, CannotLock when the file system has no working locks (some network shares).
  // Locks are per open file, so two handles of one process exclude each other too.
  virtual Status Lock(LockMode mode, LockRegion region = LockRegion::kContents) = 0;
  // The open file's stamp: which file this handle holds, whatever its path names now.
  virtual Result<FileStamp> Stat() = 0;
};

enum class OpenMode { kReadOnly, kReadWrite, kCreateNew };

// Who owns a file and who may use it: POSIX owner and group ids and permission bits.
struct FileOwnership {
  uint32_t owner = 0;
  uint32_t group = 0;
  uint32_t mode = 0644;  // the permission bits (07777)
  bool operator==(const FileOwnership&) const = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual Result<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual Status Remove(const std::string& path) = 0;
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status SyncDirectory(const std::string& dir) = 0;
  virtual Result<FileStamp> Stat(const std::string& path) = 0;
  // A file's owner, group and mode, and handing them to another file (a copy that is to
  // take a file's place); the latter fails when this process may not give them.
  virtual Result<FileOwnership> Ownership(const std::string& path) = 0;
  virtual Status SetOwnership(const std::string& path, const FileOwnership& ownership) = 0;
  // The path with every symbolic link resolved, so that two names of one file share one
  // handle, one lock and one journal. A path that does not exist is returned as given;
  // file systems without links return every path as given.
  virtual Result<std::string> RealPath(const std::string& path) { return path; }

  // The process-wide POSIX file system.
  static FileSystem* Default();
};

}  // namespace jet
