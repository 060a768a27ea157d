// "Geri Yükle" without a window (Qt Core): the backups found in DataYedek, and putting one
// back into the application folder. The pelvora-mdb tool's restore command runs the same.
//
// A restore, in order: the archive is verified whole (every member read through the
// decompressor, its CRC-32 and size as stored; only plain file names of the backup's
// patterns, each once), and nothing is touched when it fails; every member is written
// beside the file it replaces ("<file>.restoring", the file's owner and mode, synced) and a
// database among them must be an Access file (whole pages, the header page); the current data files
// are then backed up into DataYedek as any backup is (never over another archive), so the restore
// can itself be undone; only then is each file replaced by one rename, a database under its
// exclusive lock with the journal beside it settled first (jet::ReplaceDataFile). A crash anywhere
// leaves every file either as it was or as restored, whole; copies a crash left beside are removed
// by the next restore.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "backup/clock.h"
#include "jet/file_system.h"
#include "jet/status.h"

namespace backup {

struct BackupEntry {
  QString path;       // the archive
  QDateTime taken;    // from its day folder and its name
  QStringList files;  // the members, as stored; empty when the archive cannot be read
};

// The archives <yyyymmdd>/<hhmmss>Data*.ZIP under the backup folder, newest first.
std::vector<BackupEntry> ListBackups(const QString& appFolder,
                                     jet::FileSystem* fs = jet::FileSystem::Default());
// When the archive at `path` was taken, from its day folder's and its own name; invalid for
// a name no backup makes.
QDateTime BackupTakenAt(const QString& path);
// "31.01.2024 14:05:09", as the restore's list and confirmation show it.
QString BackupTimeText(const QDateTime& taken);

struct RestoreOptions {
  jet::FileSystem* fs = jet::FileSystem::Default();
  const Clock* clock = nullptr;  // names the backup taken first; null: the machine's clock
  // Told of each step (a Turkish line) and how far the whole restore has come, 0 to 100,
  // from the thread that runs it.
  std::function<void(const QString& step, int percent)> progress;
};

struct RestoreOutcome {
  QStringList restored;  // the files put back, by their names in the folder
  QString undoArchive;   // the backup of the files as they were; empty when there were none
};

// Restores `archive` into `folder`. A failure's message is the Turkish text to show; it says
// whether the files are as they were (every failure before the first file is replaced) or,
// should a replacement itself fail, which files were restored and where the backup taken
// first lies.
jet::Result<RestoreOutcome> RestoreBackup(const QString& archive, const QString& folder,
                                          const RestoreOptions& options = {});

}  // namespace backup
