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
QString Detail(const jet::Status& s) { return QString::fromStdString(s.message()); }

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

int32_t ZipArchiver::Fail(Result result, const QString& text) {
  failure_ = text;
  return result;
}

int32_t ZipArchiver::Make() try {
  failure_.clear();
  if (archive_.isEmpty()) return Fail(kInvalidCall, QStringLiteral("Arşivin adı verilmedi."));
  if (level_ < 0 || level_ > 9) {
    return Fail(kInvalidCall, QStringLiteral("Sıkıştırma ayarı %1 geçersiz (0 ile 9 arası olmalı).")
                                  .arg(level_));
  }
  for (const QString& option : options_) {
    if (!option.isEmpty()) {
      return Fail(kInvalidCall, QStringLiteral("Dosya eklerken bilinmeyen seçenek: %1").arg(option));
    }
  }
  const QString archive = QFileInfo(archive_).absoluteFilePath();
  const QString temporary = archive + QStringLiteral(".tmp");

  std::vector<ZipMember> members;
  QStringList taken;
  for (const QString& pattern : patterns_) {
    for (const Source& source : Expand(pattern, {archive, temporary})) {
      if (taken.contains(source.path)) continue;  // matched by an earlier pattern
      taken.append(source.path);
      DataFileCopy copy = CopyDataFile(fs_, Std(source.path), lockWait_);
      if (!copy.ok()) return Fail(kReadFailed, copy.error);
      members.push_back({source.name, std::move(copy.bytes), copy.modifiedSecs});
    }
  }
  if (members.empty()) {
    return Fail(kNothingToAdd, QStringLiteral("Arşive eklenecek dosya bulunamadı (%1).")
                                   .arg(patterns_.join(QStringLiteral(", "))));
  }

  PackedZip packed = PackZip(members, level_);
  if (!packed.error.isEmpty()) {
    return Fail(kPackFailed, QStringLiteral("Arşiv oluşturulamadı: %1").arg(packed.error));
  }
  // Written aside and checked before it takes the archive's name: an archive of that name
  // (a backup of the same second) is replaced only by one known to be good.
  const std::string tmp = Std(temporary);
  if (jet::Status s = fs_->Remove(tmp); !s.ok()) {
    return Fail(kWriteFailed, QStringLiteral("Arşiv yazılamadı: %1").arg(Detail(s)));
  }
  if (jet::Status s = WriteDurably(fs_, tmp, packed.bytes); !s.ok()) {
    (void)fs_->Remove(tmp);
    return Fail(kWriteFailed, QStringLiteral("Arşiv yazılamadı: %1").arg(Detail(s)));
  }
  packed.bytes = {};
  auto written = ReadBack(fs_, tmp);
  QString problem = written.ok() ? CheckZip(*written, members) : Detail(written.status());
  if (!problem.isEmpty()) {
    (void)fs_->Remove(tmp);
    return Fail(kCheckFailed, QStringLiteral("Arşiv doğrulanamadı: %1").arg(problem));
  }
  if (jet::Status s = fs_->Rename(tmp, Std(archive)); !s.ok()) {
    (void)fs_->Remove(tmp);
    return Fail(kWriteFailed, QStringLiteral("Arşiv yerine konamadı: %1").arg(Detail(s)));
  }
  // The checked archive now has its name; only the folder entry may not be on disk yet.
  if (jet::Status s = fs_->SyncDirectory(Std(QFileInfo(archive).path())); !s.ok()) {
    return Fail(kWriteFailed, QStringLiteral("Arşiv yazıldı ama klasöre kalıcı olarak işlenemedi: %1")
                                  .arg(Detail(s)));
  }
  return kMade;
} catch (const std::bad_alloc&) {
  return Fail(kReadFailed, QStringLiteral("Dosyalar arşivlenemeyecek kadar büyük: bellek yetmedi."));
}

}  // namespace backup
