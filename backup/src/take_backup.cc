#include "backup/take_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "backup/server_dump.h"

namespace backup {
namespace {

const QString kNotTaken = QStringLiteral("Yedek alınamadı.");

jet::Status NotTaken(const QString& why) {
  return jet::Status::IoError((kNotTaken + QLatin1Char('\n') + why).toStdString());
}

// Uses the folder at `path`, or makes it; the message to show when neither works.
QString UseOrMakeFolder(jet::FileSystem* fs, const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return {};
  const QString shown = QDir::toNativeSeparators(path);
  if (info.exists() || info.isSymLink()) {
    return QStringLiteral("Yedek klasörü açılamadı: %1 adında bir dosya var.").arg(shown);
  }
  if (!QDir().mkdir(path)) return QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(shown);
  (void)fs->SyncDirectory(QFile::encodeName(info.path()).toStdString());
  return {};
}

QString DayName(const QDate& d) {
  return QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day());
}
QString TimeName(const QTime& t) {
  return QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second());
}

// `<hhmmss>Data.ZIP` in `day`, or when that is taken and must be kept, the first free
// `<hhmmss>Data-<n>.ZIP`.
QString ArchiveName(const QString& day, const QString& time, bool replace) {
  const QString base = day + QLatin1Char('/') + time + QStringLiteral("Data");
  QString name = base + QStringLiteral(".ZIP");
  for (int n = 2; !replace && QFileInfo::exists(name); ++n)
    name = base + QStringLiteral("-%1.ZIP").arg(n);
  return name;
}

}  // namespace

QString BackupRoot(const QString& appFolder) {
  return QDir(appFolder).absolutePath() + QStringLiteral("/DataYedek");
}

jet::Result<QString> TakeBackup(const QString& appFolder, const BackupOptions& options) {
  const SystemClock systemClock;
  const Clock& clock = options.clock != nullptr ? *options.clock : systemClock;
  const QString root = BackupRoot(appFolder);
  if (QString failure = UseOrMakeFolder(options.fs, root); !failure.isEmpty())
    return NotTaken(failure);
  const QString day = root + QLatin1Char('/') + DayName(clock.Today());
  if (QString failure = UseOrMakeFolder(options.fs, day); !failure.isEmpty())
    return NotTaken(failure);
  const QString archive = ArchiveName(day, TimeName(clock.Now()), options.replaceSameSecond);

  ZipArchiver archiver(options.fs);
  archiver.SetArchiveName(archive);
  archiver.SetCompressionLevel(options.level);
  archiver.SetProgress(options.progress);
  // On the server the shop's data are its dump, made in a folder beside the archive (so the
  // member is plainly "Pelvora.dump") and removed whatever happens.
  const QString dumpFolder = archive + QStringLiteral(".dump");
  const bool onServer = !options.serverConninfo.isEmpty();
  if (onServer) {
    QDir(dumpFolder).removeRecursively();
    if (!QDir().mkdir(dumpFolder)) {
      return NotTaken(QStringLiteral("Döküm klasörü oluşturulamadı: %1")
                          .arg(QDir::toNativeSeparators(dumpFolder)));
    }
    const QString dump = dumpFolder + QStringLiteral("/Pelvora.dump");
    const auto keepGoing = [&options] { return !options.progress || options.progress({}); };
    if (jet::Status dumped = DumpServer(options.serverConninfo, dump, keepGoing); !dumped.ok()) {
      QDir(dumpFolder).removeRecursively();
      return NotTaken(QString::fromStdString(dumped.message()));
    }
    archiver.AddFiles(dump);
  }
  for (const char* pattern : {"*.Mdb", "*.Dat", "*.txt"}) {
    if (onServer && pattern == std::string_view("*.Mdb")) continue;  // not the shop's data
    archiver.AddFiles(QDir(appFolder).absoluteFilePath(QLatin1String(pattern)));
  }
  const jet::Status made = archiver.Make();
  if (onServer) QDir(dumpFolder).removeRecursively();
  if (!made.ok()) {
    const std::string text = (kNotTaken + QLatin1Char('\n') + FailureText(made)).toStdString();
    // No file to back up is told apart: a restore into an empty folder has nothing to keep.
    if (made.code() == jet::Code::kNotFound) return jet::Status::NotFound(text);
    return jet::Status::IoError(text);
  }
  return archive;
}

}  // namespace backup
