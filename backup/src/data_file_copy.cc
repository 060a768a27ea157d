#include "data_file_copy.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstring>
#include <thread>

#include "jet/database.h"
#include "zip_image.h"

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

// Whether `path` names an Access data file, which must then be one: a backup counting an
// empty or foreign file as the shop's data would say it worked and keep nothing.
bool IsDataFileName(const std::string& path) {
  return QString::fromStdString(path).endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

constexpr size_t kChunk = 1 << 20;

// Streams the locked file's `size` bytes into a new file at `copyPath`; the first chunk read
// stays in `first`.
jet::Status CopyBytes(jet::FileSystem* fs, jet::File& file, uint64_t size,
                      const std::string& copyPath, DataFileCopy& copy,
                      std::vector<uint8_t>& first) {
  JET_ASSIGN_OR_RETURN(auto out, fs->Open(copyPath, jet::OpenMode::kCreateNew));
  std::vector<uint8_t> chunk;
  for (uint64_t at = 0; at < size; at += chunk.size()) {
    chunk.resize(size_t(std::min<uint64_t>(kChunk, size - at)));
    JET_RETURN_IF_ERROR(file.Read(at, chunk));
    JET_RETURN_IF_ERROR(out->Write(at, chunk));
    copy.crc = AddToCrc(copy.crc, chunk.data(), chunk.size());
    if (at == 0) first = chunk;
  }
  copy.size = size;
  return jet::Status::Ok();
}

// The file opened and share-locked, once the lock is held on the file the name still
// leads to: a file renamed over the name meanwhile (a compact's copy) is opened anew.
jet::Result<std::unique_ptr<jet::File>> OpenLocked(jet::FileSystem* fs, const std::string& path,
                                                   std::chrono::milliseconds lockWait) {
  for (int attempt = 0;; ++attempt) {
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
    auto held = (*file)->Stat();
    auto named = fs->Stat(path);
    if (!held.ok()) return Unreadable(path, held.status());
    if (!named.ok()) return Unreadable(path, named.status());
    if (jet::SameFile(*held, *named)) return std::move(*file);
    if (attempt == 3) {
      return Unreadable(path, jet::Status::IoError("başka programlarca yeniden yazılıp duruyor"));
    }
  }
}

}  // namespace

bool LooksLikeJetFile(uint64_t size, const std::vector<uint8_t>& first) {
  static constexpr char kFormatName[] = "Standard Jet DB";
  constexpr size_t kPage = 4096, kNameAt = 4;
  return size > 0 && size % kPage == 0 && first.size() >= kPage && first[0] == 0 &&
         std::memcmp(first.data() + kNameAt, kFormatName, sizeof kFormatName - 1) == 0;
}

jet::Result<DataFileCopy> CopyDataFile(jet::FileSystem* fs, const std::string& path,
                                       const std::string& copyPath,
                                       std::chrono::milliseconds lockWait) {
  const bool dataFile = IsDataFileName(path);
  // The journal lies beside the file's real path (a data file may be a symbolic link).
  auto real = fs->RealPath(path);
  if (!real.ok()) return Unreadable(path, real.status());
  // As every opening does: a save cut short is undone and a finished journal removed. What
  // cannot be settled now is judged again below, under the lock.
  if (dataFile) (void)jet::SettleJournal(*real, fs);
  JET_ASSIGN_OR_RETURN(std::unique_ptr<jet::File> file, OpenLocked(fs, path, lockWait));
  // With the shared lock held no transaction is running, so a hot journal still there was
  // left by one that stopped half-way: the file may be torn until it is rolled back. A
  // finished (cold) journal holds nothing to undo and does not stop the copy.
  auto hot = dataFile ? jet::HasInterruptedSave(*real, fs) : jet::Result<bool>(false);
  if (!hot.ok()) return Unreadable(path, hot.status());
  if (*hot) {
    return jet::Status::Corruption(
        QStringLiteral("%1 yarım kalmış bir kayıt işlemi taşıyor (%2 dosyası duruyor). "
                       "Programı kapatıp yeniden açın; açılışta işlem geri alınır. "
                       "Sonra yedeği yeniden alın.")
            .arg(NameOf(path), NameOf(JournalPathFor(*real)))
            .toStdString());
  }
  auto stamp = file->Stat();
  if (!stamp.ok()) return Unreadable(path, stamp.status());
  DataFileCopy copy;
  std::vector<uint8_t> first;
  if (jet::Status s = CopyBytes(fs, *file, stamp->size, copyPath, copy, first); !s.ok()) {
    return jet::Status::IoError(QStringLiteral("%1 kopyalanamadı: %2")
                                    .arg(NameOf(path), QString::fromStdString(s.message()))
                                    .toStdString());
  }
  copy.modifiedSecs = stamp->modifiedNs / 1000000000;
  (void)file->Lock(jet::LockMode::kUnlocked);  // closing the file would release it too
  if (dataFile && !LooksLikeJetFile(copy.size, first)) {
    return jet::Status::Corruption(
        QStringLiteral("%1 sağlam bir Access veri dosyası değil (%2 bayt; boş ya da bozuk). "
                       "Bu dosyayla yedek alınmadı; dosyanın yerinde olup olmadığına bakın.")
            .arg(NameOf(path))
            .arg(copy.size)
            .toStdString());
  }
  return copy;
}

}  // namespace backup
