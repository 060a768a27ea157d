#include "data_file_copy.h"

#include <QFileInfo>
#include <QString>
#include <thread>

namespace backup {
namespace {

QString NameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName();
}

jet::Status Unreadable(const std::string& path, const jet::Status& s) {
  return jet::Status::IoError(QStringLiteral("%1 okunamadı: %2")
                                  .arg(NameOf(path), QString::fromStdString(s.message()))
                                  .toStdString());
}

// Takes the shared lock, waiting while a writer holds the exclusive one.
jet::Status LockShared(jet::File& file, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    jet::Status s = file.Lock(jet::LockMode::kShared);
    if (s.code() != jet::Code::kBusy || std::chrono::steady_clock::now() >= deadline) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

jet::Result<DataFileCopy> CopyDataFile(jet::FileSystem* fs, const std::string& path,
                                       std::chrono::milliseconds lockWait) {
  auto file = fs->Open(path, jet::OpenMode::kReadOnly);
  if (!file.ok()) return Unreadable(path, file.status());
  jet::Status locked = LockShared(**file, lockWait);
  if (locked.code() == jet::Code::kBusy) {
    return jet::Status::Busy(
        QStringLiteral("%1 şu anda bir kayıt işlemi tarafından kullanılıyor; "
                       "işlemin bitmesi beklendi ama bitmedi. Biraz sonra yeniden deneyin.")
            .arg(NameOf(path))
            .toStdString());
  }
  if (!locked.ok()) return Unreadable(path, locked);
  // With the shared lock held no transaction is running, so a journal that is still there
  // was left by one that stopped half-way: the file may be torn until it is rolled back.
  // The journal lies beside the file's real path (a data file may be a symbolic link).
  auto real = fs->RealPath(path);
  if (!real.ok()) return Unreadable(path, real.status());
  auto journal = fs->Stat(JournalPathFor(*real));
  if (journal.ok() && journal->size > 0) {
    return jet::Status::Corruption(
        QStringLiteral("%1 yarım kalmış bir kayıt işlemi taşıyor (%2 dosyası duruyor). "
                       "Programı kapatıp yeniden açın; açılışta işlem geri alınır. "
                       "Sonra yedeği yeniden alın.")
            .arg(NameOf(path), NameOf(JournalPathFor(*real)))
            .toStdString());
  }
  auto size = (*file)->Size();
  auto stamp = fs->Stat(path);
  if (!size.ok()) return Unreadable(path, size.status());
  if (!stamp.ok()) return Unreadable(path, stamp.status());
  DataFileCopy copy;
  copy.bytes.resize(*size);
  if (jet::Status s = (*file)->Read(0, copy.bytes); !s.ok()) return Unreadable(path, s);
  copy.modifiedSecs = stamp->modifiedNs / 1000000000;
  (void)(*file)->Lock(jet::LockMode::kUnlocked);  // closing the file would release it too
  return copy;
}

}  // namespace backup
