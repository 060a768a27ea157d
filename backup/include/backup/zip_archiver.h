// The zip archiver the backup drives, one instance per archive: name the archive, give the
// setting, add files by pattern, make it, and read the failure text when making failed.
// Make never leaves a partial archive: it writes under a temporary name, syncs, re-reads and
// checks every member, and only then renames onto the archive name (replacing one there).
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>

#include "jet/file_system.h"

namespace backup {

class ZipArchiver {
 public:
  // Make's results; anything but kMade comes with a FailureText.
  enum Result : int32_t { kMade = 0, kInvalidCall = 1, kNothingToAdd = 2, kReadFailed = 3,
                          kPackFailed = 4, kWriteFailed = 5, kCheckFailed = 6 };

  // `lockWait`: how long a file held by a writer is waited for before Make gives up.
  explicit ZipArchiver(jet::FileSystem* fs = jet::FileSystem::Default(),
                       std::chrono::milliseconds lockWait = std::chrono::seconds(2));

  void SetArchiveName(const QString& path);
  // Deflate level: 0 the usual level, 1 (fastest) to 9 (smallest). Others fail in Make.
  void SetCompressionLevel(int32_t level);
  // Queues the files of the pattern's folder whose names match its last part ("*.Mdb";
  // "*" and "?" wildcards, letter case ignored); subfolders are not searched. Members are
  // stored under their file names. `option` is reserved: anything but empty fails in Make.
  void AddFiles(const QString& pattern, const QString& option = QString());

  // Builds the archive from what the patterns match now, in the order they were added (by
  // name within a pattern). Every file is read under its shared lock, so no write
  // transaction is half-way through it; a rollback journal ("<file>-journal") is never
  // taken, and a file that has one is refused as possibly half-written.
  int32_t Make();
  // What went wrong in the last Make, in Turkish with the underlying detail; empty after
  // success.
  QString FailureText() const { return failure_; }

 private:
  int32_t Fail(Result result, const QString& text);

  jet::FileSystem* fs_;
  std::chrono::milliseconds lockWait_;
  QString archive_;
  int32_t level_ = 0;
  QStringList patterns_;
  QStringList options_;
  QString failure_;
};

}  // namespace backup
