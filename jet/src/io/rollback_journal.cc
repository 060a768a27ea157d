// Journal layout (all little-endian; our own file, not part of the Access format):
//   header, 32 bytes: magic "PvJrnl01", u32 page size, u32 original page count,
//                     u32 record count, u32 nonce, u32 header checksum, 4 zero bytes
//   record:           u32 page number, 4096 page bytes, u32 checksum (seeded by the nonce)
#include "rollback_journal.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "byte_writer.h"

namespace jet {
namespace {

constexpr char kMagic[8] = {'P', 'v', 'J', 'r', 'n', 'l', '0', '1'};
// Each field follows the one before; both checksums cover every byte before them.
constexpr size_t kHeaderPageSize = sizeof kMagic;
constexpr size_t kHeaderOriginalPages = kHeaderPageSize + 4;
constexpr size_t kHeaderRecordCount = kHeaderOriginalPages + 4;
constexpr size_t kHeaderNonce = kHeaderRecordCount + 4;
constexpr size_t kHeaderChecksum = kHeaderNonce + 4;
constexpr size_t kHeaderSize = kHeaderChecksum + 4 + 4;  // 4 zero bytes end it
constexpr size_t kRecordPageNumber = 0;
constexpr size_t kRecordPage = kRecordPageNumber + 4;
constexpr size_t kRecordChecksum = kRecordPage + kPageSize;
constexpr size_t kRecordSize = kRecordChecksum + 4;
static_assert(kHeaderSize == 32, "journals written before stay readable");

uint32_t Checksum(uint32_t seed, const uint8_t* data, size_t n) {
  uint32_t h = 2166136261u ^ seed;  // FNV-1a, seeded so an old journal's records never pass
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

Result<RollbackJournal> RollbackJournal::Write(FileSystem* fs, const std::string& dbPath,
                                               uint32_t originalPageCount,
                                               const std::map<uint32_t, Page>& originals) {
  const std::string path = PathFor(dbPath);
  if (fs->Exists(path)) JET_RETURN_IF_ERROR(fs->Remove(path));  // cold: the caller holds the lock
  std::vector<uint8_t> bytes(kHeaderSize + originals.size() * kRecordSize);
  uint32_t nonce = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  Put32(&bytes[kHeaderPageSize], kPageSize);
  Put32(&bytes[kHeaderOriginalPages], originalPageCount);
  Put32(&bytes[kHeaderRecordCount], uint32_t(originals.size()));
  Put32(&bytes[kHeaderNonce], nonce);
  Put32(&bytes[kHeaderChecksum], Checksum(0, bytes.data(), kHeaderChecksum));
  uint8_t* out = bytes.data() + kHeaderSize;
  for (const auto& [number, page] : originals) {
    Put32(out + kRecordPageNumber, number);
    std::memcpy(out + kRecordPage, page.data(), kPageSize);
    Put32(out + kRecordChecksum, Checksum(nonce, out, kRecordChecksum));
    out += kRecordSize;
  }
  JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, OpenMode::kCreateNew));
  JET_RETURN_IF_ERROR(file->Write(0, bytes));
  JET_RETURN_IF_ERROR(file->Sync());
  JET_RETURN_IF_ERROR(fs->SyncDirectory(FolderOf(dbPath)));
  return RollbackJournal(std::move(file),
                         std::vector<uint8_t>(bytes.begin(), bytes.begin() + kHeaderSize));
}

Status RollbackJournal::Invalidate() {
  const std::vector<uint8_t> zeros(header_.size(), 0);
  JET_RETURN_IF_ERROR(file_->Write(0, zeros));
  return file_->Sync();
}

Status RollbackJournal::Revalidate() {
  JET_RETURN_IF_ERROR(file_->Write(0, header_));
  return file_->Sync();
}

namespace {

// A journal's whole contents, or none when there is no journal.
Result<std::optional<std::vector<uint8_t>>> ReadJournal(FileSystem* fs, const std::string& path) {
  if (!fs->Exists(path)) return std::optional<std::vector<uint8_t>>();
  auto file = fs->Open(path, OpenMode::kReadOnly);
  if (!file.ok() && file.status().code() == Code::kNotFound) {
    return std::optional<std::vector<uint8_t>>();  // removed meanwhile
  }
  JET_RETURN_IF_ERROR(file.status());
  JET_ASSIGN_OR_RETURN(uint64_t size, (*file)->Size());
  std::vector<uint8_t> bytes(size);
  if (size > 0) JET_RETURN_IF_ERROR((*file)->Read(0, bytes));
  return std::optional<std::vector<uint8_t>>(std::move(bytes));
}

bool Hot(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
      Get32(&bytes[kHeaderPageSize]) != kPageSize ||
      Get32(&bytes[kHeaderChecksum]) != Checksum(0, bytes.data(), kHeaderChecksum)) {
    return false;
  }
  const uint64_t records = Get32(&bytes[kHeaderRecordCount]);
  if (bytes.size() < kHeaderSize + records * kRecordSize) return false;
  const uint32_t nonce = Get32(&bytes[kHeaderNonce]);
  for (uint64_t i = 0; i < records; ++i) {
    const uint8_t* rec = &bytes[kHeaderSize + i * kRecordSize];
    if (Get32(rec + kRecordChecksum) != Checksum(nonce, rec, kRecordChecksum)) return false;
  }
  return true;
}

}  // namespace

Result<bool> RollbackJournal::IsHot(FileSystem* fs, const std::string& dbPath) {
  JET_ASSIGN_OR_RETURN(auto bytes, ReadJournal(fs, PathFor(dbPath)));
  return bytes && Hot(*bytes);
}

Status RollbackJournal::RollBackIfPresent(FileSystem* fs, const std::string& dbPath, File& db) {
  JET_ASSIGN_OR_RETURN(auto bytes, ReadJournal(fs, PathFor(dbPath)));
  if (!bytes) return Status::Ok();
  if (!Hot(*bytes)) {
    (void)Remove(fs, dbPath);  // holds nothing to undo; a later journal replaces it anyway
    return Status::Ok();
  }
  const uint32_t originalPages = Get32(&(*bytes)[kHeaderOriginalPages]);
  const uint32_t records = Get32(&(*bytes)[kHeaderRecordCount]);
  for (uint32_t i = 0; i < records; ++i) {
    const uint8_t* rec = &(*bytes)[kHeaderSize + size_t(i) * kRecordSize];
    JET_RETURN_IF_ERROR(db.Write(uint64_t(Get32(rec + kRecordPageNumber)) * kPageSize,
                                 std::span<const uint8_t>(rec + kRecordPage, kPageSize)));
  }
  JET_ASSIGN_OR_RETURN(uint64_t dbSize, db.Size());
  if (dbSize > uint64_t(originalPages) * kPageSize) {
    JET_RETURN_IF_ERROR(db.Truncate(uint64_t(originalPages) * kPageSize));
  }
  JET_RETURN_IF_ERROR(db.Sync());
  // Cold before it goes, so that should its removal not last, it is never played again
  // over a later commit.
  JET_ASSIGN_OR_RETURN(auto journal, fs->Open(PathFor(dbPath), OpenMode::kReadWrite));
  JET_RETURN_IF_ERROR(
      RollbackJournal(std::move(journal), std::vector<uint8_t>(kHeaderSize)).Invalidate());
  (void)Remove(fs, dbPath);
  return Status::Ok();
}

Status RollbackJournal::Remove(FileSystem* fs, const std::string& dbPath) {
  JET_RETURN_IF_ERROR(fs->Remove(PathFor(dbPath)));
  return fs->SyncDirectory(FolderOf(dbPath));
}

}  // namespace jet
