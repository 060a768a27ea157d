// FileSystem::Default(): plain POSIX calls. Locks are open-file-description locks
// (F_OFD_SETLK), so they belong to one open file, not to the whole process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "jet/file_system.h"

namespace jet {
namespace {

// Turns file operations into system calls and their failures into Status values that name the
// path. A stateless file system object works on paths, and a successful open hands a descriptor to
// a file object that owns it until destruction. Reads and writes carry their own offset, so no
// file position is shared between calls. For a new file to outlast a crash, the caller writes it,
// syncs it, then syncs its folder, as RollbackJournal::Write does.
std::string Describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

FileStamp StampOf(const struct stat& st) {
  // The time becomes one count of nanoseconds: 5 s and 20 ns give 5000000020. The cast comes first
  // so that the product is computed in 64 bits. Inode and device together identify the file
  // itself, whatever its path.
  return FileStamp{uint64_t(st.st_size),
                   int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   uint64_t(st.st_ino), uint64_t(st.st_dev), uint64_t(st.st_nlink)};
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // Closing the last descriptor of this open file also releases the locks taken through it.
  ~PosixFile() override { ::close(fd_); }

  Status Read(uint64_t offset, std::span<uint8_t> out) override {
    size_t done = 0;
    while (done < out.size()) {
      // pread may return less than asked. If 4096 bytes are wanted at 8192 and 1000 arrive, the
      // next call asks for 3096 bytes at 9192.
      ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::IoError(Describe("cannot read", path_, errno));
      // Zero means end of file. Without this test the loop would never finish, as `done` would
      // stop growing.
      if (n == 0) {
        return Status::IoError("cannot read " + path_ + ": short read at offset " +
                               std::to_string(offset + done));
      }
      done += size_t(n);
    }
    return Status::Ok();
  }

  // Writing past the end makes the file longer. After an error, part of `data` may already be in
  // the file.
  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Status::IoError(Describe("cannot write", path_, errno));
      done += size_t(n);
    }
    return Status::Ok();
  }

  // fdatasync flushes the data and the metadata needed to read it back, such as a new length, but
  // not the name in the folder.
  Status Sync() override {
    if (::fdatasync(fd_) != 0) return Status::IoError(Describe("cannot sync", path_, errno));
    return Status::Ok();
  }

  Result<uint64_t> Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Status::IoError(Describe("cannot stat", path_, errno));
    return uint64_t(st.st_size);
  }

  // Asks the descriptor, so it still describes this file after its path was renamed or replaced.
  Result<FileStamp> Stat() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Status::IoError(Describe("cannot stat", path_, errno));
    return StampOf(st);
  }

  Status Truncate(uint64_t size) override {
    if (::ftruncate(fd_, off_t(size)) != 0) {
      return Status::IoError(Describe("cannot truncate", path_, errno));
    }
    return Status::Ok();
  }

  Status Lock(LockMode mode, LockRegion region) override {
    // Zeroed because open-file-description locks require l_pid to be 0.
    struct flock fl {};
    fl.l_whence = SEEK_SET;
    // kOpen is the single byte at kOpenLockOffset; the other region is the bytes before it. They
    // don't overlap, so each can be locked by itself.
    fl.l_start = region == LockRegion::kOpen ? off_t(kOpenLockOffset) : 0;
    fl.l_len = region == LockRegion::kOpen ? 1 : off_t(kOpenLockOffset);
    fl.l_type = mode == LockMode::kExclusive ? F_WRLCK
                : mode == LockMode::kShared  ? F_RDLCK
                                             : F_UNLCK;
    // F_OFD_SETLK doesn't wait: a conflicting lock fails at once and becomes Busy.
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return Status::Ok();
    if (errno == EAGAIN || errno == EACCES)
      return Status::Busy(path_ + " is locked by another user");
    // A read-only descriptor cannot take a write lock. A file system without locks (some
    // network mounts) answers ENOLCK or EINVAL: the caller must know, never write unlocked.
    if (errno == EBADF && mode == LockMode::kExclusive) {
      return Status::IoError(path_ + " is open read-only");
    }
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) {
      return Status::CannotLock(Describe("cannot lock", path_, errno));
    }
    return Status::IoError(Describe("cannot lock", path_, errno));
  }

 private:
  int fd_;
  std::string path_;
};

class PosixFileSystem final : public FileSystem {
 public:
  Result<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) override {
    // Without O_CLOEXEC a program started by exec would inherit the descriptor, and its locks
    // would last until that copy was closed too.
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kReadOnly:
        flags |= O_RDONLY;
        break;
      case OpenMode::kReadWrite:
        flags |= O_RDWR;
        break;
      case OpenMode::kCreateNew:
        // O_EXCL makes the open fail if the name exists, so RollbackJournal::Write removes a cold
        // journal first.
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
      // A missing file gets its own code: OpenJournal takes it to mean the journal vanished after
      // its Exists check.
      if (errno == ENOENT) return Status::NotFound(Describe("cannot open", path, errno));
      return Status::IoError(Describe("cannot open", path, errno));
    }
    return std::unique_ptr<File>(new PosixFile(fd, path));
  }

  bool Exists(const std::string& path) override { return ::access(path.c_str(), F_OK) == 0; }

  // A name already gone counts as removed, so repeating the call does no harm.
  Status Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      return Status::IoError(Describe("cannot remove", path, errno));
    }
    return Status::Ok();
  }

  // An existing `to` is silently replaced, which is why AsideName looks for a free name first.
  Status Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      return Status::IoError(Describe("cannot rename", from, errno));
    }
    return Status::Ok();
  }

  Status SyncDirectory(const std::string& dir) override {
    // The parent path of a bare name such as "a.mdb" is empty and stands for the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Status::IoError(Describe("cannot open folder", dir, errno));
    int rc = ::fsync(fd);
    // Kept now, since close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (rc != 0) return Status::IoError(Describe("cannot sync folder", dir, err));
    return Status::Ok();
  }

  Result<std::string> RealPath(const std::string& path) override {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
      // A file that doesn't exist yet keeps its path as given, which may be relative.
      if (errno == ENOENT) return path;
      return Status::IoError(Describe("cannot resolve", path, errno));
    }
    std::string real(resolved);
    std::free(resolved);
    return real;
  }

  Result<FileOwnership> Ownership(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
      return Status::IoError(Describe("cannot stat", path, errno));
    // The mask drops the file type and keeps permissions, set-id and sticky bits: 0100644 becomes
    // 0644.
    return FileOwnership{uint32_t(st.st_uid), uint32_t(st.st_gid), uint32_t(st.st_mode & 07777)};
  }

  // The owner first: a change of owner clears the set-id bits the mode then puts back.
  Status SetOwnership(const std::string& path, const FileOwnership& wanted) override {
    JET_ASSIGN_OR_RETURN(FileOwnership now, Ownership(path));
    // chown is skipped when nothing differs, since changing an owner usually needs privileges.
    if ((now.owner != wanted.owner || now.group != wanted.group) &&
        ::chown(path.c_str(), uid_t(wanted.owner), gid_t(wanted.group)) != 0) {
      return Status::IoError(
          Describe("cannot give the owner and group of the file to", path, errno));
    }
    if (::chmod(path.c_str(), mode_t(wanted.mode & 07777)) != 0) {
      return Status::IoError(Describe("cannot give the mode of the file to", path, errno));
    }
    return Status::Ok();
  }

  Result<FileStamp> Stat(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return Status::NotFound(Describe("cannot stat", path, errno));
      return Status::IoError(Describe("cannot stat", path, errno));
    }
    return StampOf(st);
  }
};

}  // namespace

// Built on the first call and shared by later ones; callers must not delete it.
FileSystem* FileSystem::Default() {
  static PosixFileSystem fs;
  return &fs;
}

}  // namespace jet
