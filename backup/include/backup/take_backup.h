// The backup itself, without a window (Qt Core): the data files of the application folder
// (*.Mdb, then *.Dat, then *.txt; letter case ignored, no subfolders) zipped into
// DataYedek/<yyyymmdd>/<hhmmss>Data.ZIP there. Runs on any thread; "Yedek Al" runs it off
// the user-interface thread, and a restore takes one of the files it replaces first.
#pragma once

#include <QString>
#include <functional>

#include "backup/clock.h"
#include "backup/zip_archiver.h"
#include "jet/file_system.h"
#include "jet/status.h"

namespace backup {

struct BackupOptions {
  jet::FileSystem* fs = jet::FileSystem::Default();
  // The date is read before the day folder is made, the time after it.
  const Clock* clock = nullptr;  // null: the machine's clock
  // Deflate level (0 the usual one); see docs/performance.md for why it is the default.
  int level = 0;
  // An archive of the same name (a backup of the same second) is replaced, as "Yedek Al"
  // does; false gives the new one a free name instead ("<hhmmss>Data-2.ZIP"), as a restore
  // does for the backup it takes first, which must never replace the one it restores.
  bool replaceSameSecond = true;
  std::function<bool(const ArchiveProgress&)> progress;  // see ZipArchiver::SetProgress
  // The shop on a database server (the setting's libpq text; empty: the .mdb files): its
  // checked pg_dump (server_dump.h), member Pelvora.dump, takes the place of the *.Mdb files.
  QString serverConninfo;
};

// The archive's path; a failure's message is the one Turkish text to show, beginning with
// "Yedek alınamadı.".
jet::Result<QString> TakeBackup(const QString& appFolder, const BackupOptions& options = {});

// The backup folder of `appFolder`.
QString BackupRoot(const QString& appFolder);

}  // namespace backup
