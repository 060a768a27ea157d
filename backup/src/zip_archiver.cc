#include "backup/zip_archiver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <new>

#include "data_file_copy.h"
#include "zip_image.h"

namespace backup {
namespace {

// Where files are gathered from, and in which order they go into the archive.
struct Source {
  QString name;
  QString path;
};

// The files of the pattern's folder whose names match its last part, by name; no
// subfolders, never a rollback journal, never the archive being made or its temporary.
QList<Source> Expand(const QString& pattern, const QStringList& exclude) {
  const QFileInfo info(pattern);
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(info.fileName()),
                                 QRegularExpression::CaseInsensitiveOption);
  const QDir folder = info.dir();
  QList<Source> found;
  for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString name = f.fileName();
    if (!match.match(name).hasMatch()) continue;
    if (name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)) continue;
    if (exclude.contains(f.absoluteFilePath())) continue;
    found.append({name, f.absoluteFilePath()});
  }
  return found;
}

std::string Std(const QString& s) { return QFile::encodeName(s).toStdString(); }

jet::Status Refused(const QString& why) { return jet::Status::InvalidArgument(why.toStdString()); }

// A failed step of writing the archive: `text` with the underlying detail in place of %1.
jet::Status Said(const jet::Status& cause, const char* text) {
  return jet::Status::IoError(QString::fromUtf8(text).arg(FailureText(cause)).toStdString());
}

// Writes `bytes` to a new file at `path` and makes them durable.
jet::Status WriteDurably(jet::FileSystem* fs, const std::string& path,
                         const std::vector<uint8_t>& bytes) {
  JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, jet::OpenMode::kCreateNew));
  JET_RETURN_IF_ERROR(file->Write(0, bytes));
  return file->Sync();
}

jet::Result<std::vector<uint8_t>> ReadBack(jet::FileSystem* fs, const std::string& path) {
  JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, jet::OpenMode::kReadOnly));
  JET_ASSIGN_OR_RETURN(uint64_t size, file->Size());
  std::vector<uint8_t> bytes(size);
  JET_RETURN_IF_ERROR(file->Read(0, bytes));
  return bytes;
}

}  // namespace

ZipArchiver::ZipArchiver(jet::FileSystem* fs, std::chrono::milliseconds lockWait)
    : fs_(fs), lockWait_(lockWait) {}

void ZipArchiver::SetArchiveName(const QString& path) { archive_ = path; }
void ZipArchiver::SetCompressionLevel(int32_t level) { level_ = level; }

void ZipArchiver::AddFiles(const QString& pattern, const QString& option) {
  patterns_.append(pattern);
  options_.append(option);
}

QString FailureText(const jet::Status& status) { return QString::fromStdString(status.message()); }

jet::Status ZipArchiver::Make() try {
  if (archive_.isEmpty()) return Refused(QStringLiteral("Arşivin adı verilmedi."));
  if (level_ < 0 || level_ > 9) {
    return Refused(
        QStringLiteral("Sıkıştırma ayarı %1 geçersiz (0 ile 9 arası olmalı).").arg(level_));
  }
  for (const QString& option : options_) {
    if (!option.isEmpty())
      return Refused(QStringLiteral("Dosya eklerken bilinmeyen seçenek: %1").arg(option));
  }
  const QString archive = QFileInfo(archive_).absoluteFilePath();
  const QString temporary = archive + QStringLiteral(".tmp");

  std::vector<ZipMember> members;
  QStringList taken;
  for (const QString& pattern : patterns_) {
    for (const Source& source : Expand(pattern, {archive, temporary})) {
      if (taken.contains(source.path)) continue;  // matched by an earlier pattern
      taken.append(source.path);
      JET_ASSIGN_OR_RETURN(DataFileCopy copy, CopyDataFile(fs_, Std(source.path), lockWait_));
      members.push_back({source.name, std::move(copy.bytes), copy.modifiedSecs});
    }
  }
  if (members.empty()) {
    return jet::Status::NotFound(QStringLiteral("Arşive eklenecek dosya bulunamadı (%1).")
                                     .arg(patterns_.join(QStringLiteral(", ")))
                                     .toStdString());
  }

  auto packed = PackZip(members, level_);
  if (!packed.ok()) return Said(packed.status(), "Arşiv oluşturulamadı: %1");
  // Written aside and checked before it takes the archive's name: an archive of that name
  // (a backup of the same second) is replaced only by one known to be good.
  const std::string tmp = Std(temporary);
  if (jet::Status s = fs_->Remove(tmp); !s.ok()) return Said(s, "Arşiv yazılamadı: %1");
  if (jet::Status s = WriteDurably(fs_, tmp, *packed); !s.ok()) {
    (void)fs_->Remove(tmp);
    return Said(s, "Arşiv yazılamadı: %1");
  }
  *packed = {};
  auto written = ReadBack(fs_, tmp);
  jet::Status checked = written.ok() ? CheckZip(*written, members) : written.status();
  if (!checked.ok()) {
    (void)fs_->Remove(tmp);
    return jet::Status::Corruption(
        QStringLiteral("Arşiv doğrulanamadı: %1").arg(FailureText(checked)).toStdString());
  }
  if (jet::Status s = fs_->Rename(tmp, Std(archive)); !s.ok()) {
    (void)fs_->Remove(tmp);
    return Said(s, "Arşiv yerine konamadı: %1");
  }
  // The checked archive now has its name; only the folder entry may not be on disk yet.
  if (jet::Status s = fs_->SyncDirectory(Std(QFileInfo(archive).path())); !s.ok()) {
    return Said(s, "Arşiv yazıldı ama klasöre kalıcı olarak işlenemedi: %1");
  }
  return jet::Status::Ok();
} catch (const std::bad_alloc&) {
  return jet::Status::NotSupported(
      QStringLiteral("Dosyalar arşivlenemeyecek kadar büyük: bellek yetmedi.").toStdString());
}

}  // namespace backup
