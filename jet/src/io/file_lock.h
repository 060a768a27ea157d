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
                  std::chrono::milliseconds wait = kLockWait,
                  LockRegion region = LockRegion::kContents);

// Whether `path` still names the file `file` holds, with no other name: only then is the
// journal beside `path` this file's. FileReplaced when the name now leads to another file
// (or none): a compact or a copy took its place; HardLinked when the file has several names,
// each of which would keep a journal and a lock of its own.
Status CheckNamedFile(FileSystem* fs, const std::string& path, File& file);
// The FileReplaced status for `path`, in the one wording every writer uses.
Status ReplacedSinceOpened(const std::string& path);

// The locking side of one Database handle. Reads hold the shared lock for their length,
// except while this process's own transaction holds the exclusive lock (its pending
// changes stay in memory, so the file still holds the last commit and may be read), and
// on a file system without locks, where no writer can change the file at all.
class FileLockState {
 public:
  FileLockState(FileSystem* fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  // Opens the file for the handle's life and shares its kOpen lock (so that a compact can
  // tell the file is open), and remembers which file it is: the one every row id this
  // handle hands out belongs to. Busy while a compact runs; a file system without locks
  // shares nothing, and the file is still remembered.
  Status HoldOpen();
  // The file HoldOpen found; held open, so no other file can take its inode meanwhile.
  const FileStamp& identity() const { return identity_; }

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
  std::unique_ptr<File> open_;  // open for the handle's life, for the kOpen lock
  FileStamp identity_;
  int depth_ = 0;
  bool ownWriter_ = false;
};

}  // namespace jet
