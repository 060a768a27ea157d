// MemoryFileSystem: every file is a Node holding what a reader sees now and what would
// survive a crash. Names are tracked the same way: a new, renamed or removed name becomes
// durable only when its folder is synced.
#include "jet/memory_file_system.h"

#include <filesystem>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace jet {

// Shared by the name maps and by every open MemoryFile, so a file whose name is removed or
// replaced lives on for the handles already open on it.
struct MemoryFileSystem::Node {
  std::vector<uint8_t> data;
  std::vector<uint8_t> synced;
  std::map<std::pair<uint64_t, LockRegion>, LockMode> locks;  // (open-file id, region) -> mode
  int64_t modified = 0;
  uint64_t inode = 0;
  FileOwnership ownership;
};

namespace {

// The folder a name lies in, as the engine names it when it syncs a folder ("" for a bare name).
std::string Parent(const std::string& path) { return std::filesystem::path(path).parent_path(); }

// One open handle. It borrows the file system's mutex and clock, so the file system must outlive
// it. Its id keys its locks, which is why two handles conflict even within one program.
class MemoryFile final : public File {
 public:
  MemoryFile(std::shared_ptr<MemoryFileSystem::Node> node, std::mutex* mu, int64_t* clock,
             std::string path, bool writable, uint64_t id)
      : node_(std::move(node)),
        mu_(mu),
        clock_(clock),
        path_(std::move(path)),
        writable_(writable),
        id_(id) {}
  // Closing gives up the handle's locks in both regions. An entry left behind would keep blocking
  // other handles, as no later handle gets the same id to release it.
  ~MemoryFile() override {
    std::lock_guard<std::mutex> g(*mu_);
    node_->locks.erase({id_, LockRegion::kContents});
    node_->locks.erase({id_, LockRegion::kOpen});
  }

  Status Read(uint64_t offset, std::span<uint8_t> out) override {
    std::lock_guard<std::mutex> g(*mu_);
    // All or nothing: 4096 bytes at offset 4096 of a 6000-byte file need 8192, so the read fails
    // and `out` stays untouched.
    if (offset + out.size() > node_->data.size()) {
      return Status::IoError("cannot read " + path_ + ": short read at offset " +
                             std::to_string(offset));
    }
    std::memcpy(out.data(), node_->data.data() + offset, out.size());
    return Status::Ok();
  }

  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    std::lock_guard<std::mutex> g(*mu_);
    if (!writable_) return Status::IoError("cannot write " + path_ + ": open read-only");
    // A write past the end grows the file and fills any gap with zeros: 10 bytes at offset 100 of
    // an empty file leave 110 bytes.
    if (node_->data.size() < offset + data.size()) node_->data.resize(offset + data.size());
    std::copy(data.begin(), data.end(), node_->data.begin() + int64_t(offset));
    // The clock is a counter, not the time of day, so two changes in quick succession still give
    // different stamps.
    node_->modified = ++*clock_;
    return Status::Ok();
  }

  Status Sync() override {
    std::lock_guard<std::mutex> g(*mu_);
    // Makes the contents durable, not the name: a new file also needs SyncDirectory to be there
    // after a crash.
    node_->synced = node_->data;
    return Status::Ok();
  }

  Result<uint64_t> Size() override {
    std::lock_guard<std::mutex> g(*mu_);
    return uint64_t(node_->data.size());
  }

  Status Truncate(uint64_t size) override {
    std::lock_guard<std::mutex> g(*mu_);
    if (!writable_) return Status::IoError("cannot truncate " + path_ + ": open read-only");
    // Can lengthen the file too, with zeros. `synced` keeps the old length until the next Sync.
    node_->data.resize(size);
    node_->modified = ++*clock_;
    return Status::Ok();
  }

  Result<FileStamp> Stat() override {
    std::lock_guard<std::mutex> g(*mu_);
    return FileStamp{node_->data.size(), node_->modified, node_->inode};
  }

  Status Lock(LockMode mode, LockRegion region) override {
    std::lock_guard<std::mutex> g(*mu_);
    if (mode == LockMode::kExclusive && !writable_) {
      return Status::IoError(path_ + " is open read-only");
    }
    // The handle's own entry is skipped, so it can move between shared and exclusive without
    // blocking itself, and the two regions never conflict with each other. The scan ends before
    // anything is stored, so a Busy result leaves the lock held before in place. Nothing waits
    // here; LockWithin does the retrying.
    for (const auto& [key, held] : node_->locks) {
      if (key.first == id_ || key.second != region) continue;
      bool conflict = mode == LockMode::kExclusive ? held != LockMode::kUnlocked
                      : mode == LockMode::kShared  ? held == LockMode::kExclusive
                                                   : false;
      if (conflict) return Status::Busy(path_ + " is locked by another user");
    }
    if (mode == LockMode::kUnlocked) {
      node_->locks.erase({id_, region});
    } else {
      node_->locks[{id_, region}] = mode;
    }
    return Status::Ok();
  }

 private:
  std::shared_ptr<MemoryFileSystem::Node> node_;
  std::mutex* mu_;
  int64_t* clock_;
  std::string path_;
  bool writable_;
  uint64_t id_;
};

// One counter serves the whole process.
uint64_t NextFileId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

Result<std::unique_ptr<File>> MemoryFileSystem::Open(const std::string& path, OpenMode mode) {
  std::lock_guard<std::mutex> g(mu_);
  auto it = names_.find(path);
  // Only kCreateNew makes a file, and it refuses an existing name. The new name goes into `names_`
  // alone, so a crash before its folder is synced loses the file.
  if (mode == OpenMode::kCreateNew) {
    if (it != names_.end()) return Status::IoError("cannot open " + path + ": File exists");
    if (readOnly_) return Status::IoError("cannot open " + path + ": Read-only file system");
    auto node = std::make_shared<Node>();
    node->inode = nextInode_++;
    node->modified = ++clock_;
    it = names_.emplace(path, node).first;
  } else if (it == names_.end()) {
    return Status::NotFound("cannot open " + path + ": No such file or directory");
  } else if (mode == OpenMode::kReadWrite && readOnly_) {
    return Status::IoError("cannot open " + path + ": Read-only file system");
  }
  return std::unique_ptr<File>(
      new MemoryFile(it->second, &mu_, &clock_, path, mode != OpenMode::kReadOnly, NextFileId()));
}

bool MemoryFileSystem::Exists(const std::string& path) {
  std::lock_guard<std::mutex> g(mu_);
  return names_.count(path) != 0;
}

// Removing a missing name succeeds. The durable name stays until the folder is synced, so a crash
// before that brings the file back.
Status MemoryFileSystem::Remove(const std::string& path) {
  std::lock_guard<std::mutex> g(mu_);
  if (readOnly_) return Status::IoError("cannot remove " + path + ": Read-only file system");
  names_.erase(path);
  return Status::Ok();
}

Status MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> g(mu_);
  if (readOnly_) return Status::IoError("cannot rename " + from + ": Read-only file system");
  auto it = names_.find(from);
  if (it == names_.end()) return Status::IoError("cannot rename " + from + ": No such file");
  // Replaces whatever `to` named in one step under the mutex. The node moves with its inode, so
  // Stat on `to` then shows a different file, while handles on the replaced one keep their old
  // node.
  names_[to] = it->second;
  names_.erase(from);
  return Status::Ok();
}

Status MemoryFileSystem::SyncDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> g(mu_);
  // The folder's durable names are dropped before the current ones are copied in; otherwise a
  // removed or renamed name would return after a crash. Only names directly in `dir` count:
  // syncing "db" covers "db/a" but not "db/sub/a". A rename between folders needs both synced.
  for (auto it = durableNames_.begin(); it != durableNames_.end();) {
    it = Parent(it->first) == dir ? durableNames_.erase(it) : std::next(it);
  }
  for (const auto& [name, node] : names_) {
    if (Parent(name) == dir) durableNames_[name] = node;
  }
  return Status::Ok();
}

Result<FileStamp> MemoryFileSystem::Stat(const std::string& path) {
  std::lock_guard<std::mutex> g(mu_);
  auto it = names_.find(path);
  if (it == names_.end()) return Status::NotFound("cannot stat " + path + ": No such file");
  return FileStamp{it->second->data.size(), it->second->modified, it->second->inode};
}

Result<FileOwnership> MemoryFileSystem::Ownership(const std::string& path) {
  std::lock_guard<std::mutex> g(mu_);
  auto it = names_.find(path);
  if (it == names_.end()) return Status::IoError("cannot stat " + path + ": No such file");
  return it->second->ownership;
}

Status MemoryFileSystem::SetOwnership(const std::string& path, const FileOwnership& ownership) {
  std::lock_guard<std::mutex> g(mu_);
  auto it = names_.find(path);
  if (it == names_.end()) return Status::IoError("cannot change " + path + ": No such file");
  if (readOnly_) return Status::IoError("cannot change " + path + ": Read-only file system");
  it->second->ownership = ownership;
  return Status::Ok();
}

// Names always fall back to the last synced ones; the flag decides only about contents. With
// false, a file whose name was synced but whose bytes never were comes back empty. Locks vanish as
// their holders would, and the new stamp marks each file as changed.
void MemoryFileSystem::Crash(bool unsyncedWritesSurvive) {
  std::lock_guard<std::mutex> g(mu_);
  names_ = durableNames_;
  for (auto& [name, node] : names_) {
    if (unsyncedWritesSurvive)
      node->synced = node->data;
    else
      node->data = node->synced;
    node->locks.clear();
    node->modified = ++clock_;
  }
}

// Checked when a file is opened, not at each write: a handle opened for writing earlier keeps
// working.
void MemoryFileSystem::SetReadOnly(bool readOnly) {
  std::lock_guard<std::mutex> g(mu_);
  readOnly_ = readOnly;
}

// An empty result means either an empty file or no such name.
std::vector<uint8_t> MemoryFileSystem::Contents(const std::string& path) {
  std::lock_guard<std::mutex> g(mu_);
  auto it = names_.find(path);
  return it == names_.end() ? std::vector<uint8_t>() : it->second->data;
}

// Puts bytes in place as if written and synced, name included, whether or not the file system is
// read-only. An existing node is reused, so its inode, ownership, locks and open handles carry
// over.
void MemoryFileSystem::SetContents(const std::string& path, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> g(mu_);
  auto& node = names_[path];
  if (!node) {
    node = std::make_shared<Node>();
    node->inode = nextInode_++;
  }
  node->data = std::move(bytes);
  node->synced = node->data;
  node->modified = ++clock_;
  durableNames_[path] = node;
}

}  // namespace jet
