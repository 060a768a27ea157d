#include "shell/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

#include "store/folder_files.h"

namespace shell {
namespace {

// Copies `from` to `to` only where no file named `to` exists: the bytes go to a temporary
// file that is flushed to disk, then renamed; Qt's rename refuses an existing target
// (renameat2 with RENAME_NOREPLACE, or link and unlink), so a file made meanwhile by another
// start stays and the copy is dropped. False only when the copy failed for another reason.
bool CopyIfAbsent(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QString temporary = to + QStringLiteral(".yeni%1").arg(QCoreApplication::applicationPid());
  QFile copy(temporary);
  if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  const QByteArray bytes = source.readAll();
  const bool written =
      copy.write(bytes) == bytes.size() && copy.flush() && ::fsync(copy.handle()) == 0;
  copy.close();
  if (!written) {
    QFile::remove(temporary);
    return false;
  }
  if (QFile::rename(temporary, to)) return true;
  QFile::remove(temporary);
  return QFileInfo::exists(to);  // another start put it there first
}

}  // namespace

QString UserDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Pelvora");
}

DataFolder PrepareDataFolder(const QString& programFolder, const QString& templates,
                             const QString& userFolder) {
  if (templates.isEmpty()) return {programFolder, {}};
  DataFolder result{userFolder, {}};
  if (!QDir().mkpath(userFolder)) {
    result.problem = QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(userFolder);
    return result;
  }
  // The data files only (the pattern ignores letter case): the templates' folder also holds
  // the autostart entry.
  const QStringList names =
      QDir(templates).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    if (!store::FindFileIgnoringCase(userFolder, name).isEmpty()) continue;
    if (!CopyIfAbsent(templates + QLatin1Char('/') + name, userFolder + QLatin1Char('/') + name)) {
      result.problem = QStringLiteral("%1 veri klasörüne konulamadı: %2").arg(name, userFolder);
      return result;
    }
  }
  return result;
}

}  // namespace shell
