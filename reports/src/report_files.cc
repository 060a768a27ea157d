/*
 * Turns a report into PDF or CSV bytes and puts them on disk as a whole file. SaveReport picks a
 * dated folder and a free name under the given folder, while WriteReportTo takes the caller's
 * path; both end in WriteWhole. The bytes are complete in memory before the disk is written to,
 * and failures come back as a status with text for the user.
 */
#include "reports/report_files.h"

#include <QDir>
#include <QFileInfo>
#include <span>

namespace reports {
namespace {

std::string Native(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

jet::Status NotWritten(const QString& path, const jet::Status& cause) {
  return jet::Status::IoError(
      QStringLiteral("Rapor yazılamadı: %1\nDisk dolu ya da klasör salt okunur olabilir (%2).")
          .arg(path, QString::fromStdString(cause.message()))
          .toStdString());
}

QByteArray BytesOf(const Report& report, FileKind kind) {
  return kind == FileKind::kPdf ? PdfOf(report) : CsvOf(report);
}

// Written beside its place, synced, then renamed onto it: the name shows the whole file or
// nothing. The temporary file goes whatever fails.
jet::Status WriteWhole(const QString& path, const QByteArray& bytes, jet::FileSystem* fs) {
  const std::string target = Native(path);
  const std::string temporary = target + ".tmp";
  if (fs->Exists(temporary)) (void)fs->Remove(temporary);  // left by a crash
  jet::Status s;
  {
    // The block lets go of the open file before the rename or the removal below.
    auto file = fs->Open(temporary, jet::OpenMode::kCreateNew);
    if (!file.ok()) return NotWritten(path, file.status());
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    s = (*file)->Write(0, std::span<const uint8_t>(data, size_t(bytes.size())));
    // Synced before the rename, or a power cut could leave the final name on a file whose contents
    // had not reached the disk.
    if (s.ok()) s = (*file)->Sync();
  }
  if (s.ok()) s = fs->Rename(temporary, target);
  if (!s.ok()) {
    (void)fs->Remove(temporary);
    return NotWritten(path, s);
  }
  (void)fs->SyncDirectory(Native(QFileInfo(path).absolutePath()));
  return jet::Status::Ok();
}

// What a file name may hold of an account's code: letters, digits, "-" and "_".
QString FileNamePart(const QString& text) {
  // Works on one UTF-16 unit at a time and keeps the length: "120.01/A" becomes "120_01_A", so a
  // code can add neither a folder nor a second dot.
  QString part;
  for (const QChar c : text) part += c.isLetterOrNumber() || c == u'-' || c == u'_' ? c : u'_';
  return part;
}

}  // namespace

// The time is the report's own, not the time of writing, so its PDF and CSV share a name: a daily
// sales report made at 14:07:09 gives "140709 Günlük Satış.pdf".
QString ReportFilePath(const QString& folder, const Report& report, FileKind kind) {
  QString name = InfoOf(report.kind).title;
  if (!report.account.isEmpty()) name += QLatin1Char(' ') + FileNamePart(report.account);
  return QDir(folder).filePath(
      QStringLiteral("Raporlar/%1/%2 %3.%4")
          .arg(report.madeAt.toString(QStringLiteral("yyyyMMdd")),
               report.madeAt.toString(QStringLiteral("hhmmss")), name,
               kind == FileKind::kPdf ? QStringLiteral("pdf") : QStringLiteral("csv")));
}

jet::Result<QString> SaveReport(const QString& folder, const Report& report, FileKind kind,
                                jet::FileSystem* fs) {
  const QString first = ReportFilePath(folder, report, kind);
  const QFileInfo place(first);
  if (!QDir().mkpath(place.absolutePath())) {
    return jet::Status::IoError(
        QStringLiteral("Rapor klasörü açılamadı: %1\nKlasör salt okunur ya da disk dolu olabilir.")
            .arg(place.absolutePath())
            .toStdString());
  }
  QString path = first;
  // Takes the first free name, counting from 2: if "140709 Stok Durumu.pdf" exists, "140709 Stok
  // Durumu (2).pdf" is tried next.
  for (int n = 2; fs->Exists(Native(path)); ++n) {
    path = QDir(place.absolutePath())
               .filePath(QStringLiteral("%1 (%2).%3")
                             .arg(place.completeBaseName())
                             .arg(n)
                             .arg(place.suffix()));
  }
  JET_RETURN_IF_ERROR(WriteWhole(path, BytesOf(report, kind), fs));
  return path;
}

// Makes no folder and looks for no free name: the path is used as given, a relative one being read
// from the current directory.
jet::Status WriteReportTo(const QString& path, const Report& report, FileKind kind,
                          jet::FileSystem* fs) {
  return WriteWhole(QFileInfo(path).absoluteFilePath(), BytesOf(report, kind), fs);
}

}  // namespace reports
