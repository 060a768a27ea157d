// The zip archiver the backup drives, one instance per archive: name the archive, give the
// setting, add files by pattern, and make it. Make reports in the engine's jet::Status, its
// message the Turkish text to show. It never leaves a partial archive: it writes under a
// temporary name, syncs, re-reads and checks every member, then renames onto the archive.
// Memory stays bounded whatever the files' size: each file is copied aside on disk under its
// lock (beside the archive, removed afterwards) and the archive is streamed from the copies.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>

#include "jet/file_system.h"
#include "jet/status.h"

namespace backup {

// How far Make has come: files copied of those found, then bytes packed and checked of
// twice the files' bytes (each is read once to pack it and once to check it).
struct ArchiveProgress {
  int filesCopied = 0;
  int files = 0;
  uint64_t bytesDone = 0;
  uint64_t bytesTotal = 0;
};

class ZipArchiver {
 public:
  // `lockWait`: how long a file held by a writer is waited for before Make gives up.
  explicit ZipArchiver(jet::FileSystem* fs = jet::FileSystem::Default(),
                       std::chrono::milliseconds lockWait = std::chrono::seconds(2));

  void SetArchiveName(const QString& path);
  // Deflate level: 0 zlib's usual level (6), 1 (fastest) to 9 (smallest). Others fail in Make.
  void SetCompressionLevel(int32_t level);
  // Queues the files of the pattern's folder whose names match its last part ("*.Mdb";
  // "*" and "?" wildcards, letter case ignored); subfolders are not searched. Members are
  // stored under their file names. `option` is reserved: anything but empty fails in Make.
  void AddFiles(const QString& pattern, const QString& option = QString());
  // Told of progress from the thread that runs Make, often (at each chunk); answering false
  // stops Make, which then fails with kIoError and leaves nothing behind.
  void SetProgress(std::function<bool(const ArchiveProgress&)> report);

  // Builds the archive from what the patterns match now, in the order they were added (by
  // name within a pattern). Every file is read under its shared lock, so no write
  // transaction is half-way through it; a rollback journal ("<file>-journal") is never
  // taken, and a file that has one is refused as possibly half-written.
  // Failures, each with a Turkish message that carries the underlying detail:
  //   kInvalidArgument  no archive name, a setting out of range, an option given;
  //   kNotFound         no file matches the patterns;
  //   kBusy             a writer held a file beyond the wait;
  //   kCorruption       a file with a rollback journal, or an archive that fails its check;
  //   kIoError          a file not read, the archive not packed, written or put in place;
  //   kNotSupported     memory ran short.
  jet::Status Make();

 private:
  jet::FileSystem* fs_;
  std::chrono::milliseconds lockWait_;
  QString archive_;
  int32_t level_ = 0;
  QStringList patterns_;
  QStringList options_;
  std::function<bool(const ArchiveProgress&)> progress_;
};

// The Turkish text of a Make failure, as the user reads it.
QString FailureText(const jet::Status& status);

}  // namespace backup
