// Journal layout (all little-endian; our own file, not part of the Access format):
//   header, 36 bytes: magic "PvJrnl02", u32 page size, u32 original page count,
//                     u32 record count, u32 nonce, u32 page count after the commit,
//                     u32 header checksum, 4 zero bytes
//   record:           u32 page number, 4096 original bytes, 4096 bytes the commit writes,
//                     u32 checksum (seeded by the nonce)
// Journals of the earlier layout ("PvJrnl01": a 32-byte header without the page count
// after the commit, records without the commit's bytes) may still lie beside a file when
// the program is updated; they are played back as before, but only over a file no shorter
// than the length they restore.
#include "io/rollback_journal.h"

#include <filesystem>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "format/byte_writer.h"

namespace jet {
namespace {

constexpr char kMagic[8] = {'P', 'v', 'J', 'r', 'n', 'l', '0', '2'};
constexpr char kOldMagic[8] = {'P', 'v', 'J', 'r', 'n', 'l', '0', '1'};
// Each field follows the one before; both checksums cover every byte before them.
constexpr size_t kHeaderPageSize = sizeof kMagic;
constexpr size_t kHeaderOriginalPages = kHeaderPageSize + 4;
constexpr size_t kHeaderRecordCount = kHeaderOriginalPages + 4;
constexpr size_t kHeaderNonce = kHeaderRecordCount + 4;
constexpr size_t kHeaderNewPages = kHeaderNonce + 4;
constexpr size_t kHeaderChecksum = kHeaderNewPages + 4;
constexpr size_t kHeaderSize = kHeaderChecksum + 4 + 4;  // 4 zero bytes end it
constexpr size_t kRecordPageNumber = 0;
constexpr size_t kRecordOriginal = kRecordPageNumber + 4;
constexpr size_t kRecordChanged = kRecordOriginal + kPageSize;
constexpr size_t kRecordChecksum = kRecordChanged + kPageSize;
constexpr size_t kRecordSize = kRecordChecksum + 4;
// The earlier layout: the header ends after the nonce's checksum, records after the original.
constexpr size_t kOldHeaderChecksum = kHeaderNonce + 4;
constexpr size_t kOldHeaderSize = kOldHeaderChecksum + 4 + 4;
constexpr size_t kOldRecordChecksum = kRecordOriginal + kPageSize;
constexpr size_t kOldRecordSize = kOldRecordChecksum + 4;
static_assert(kHeaderSize <= 64, "Invalidate zeroes the header from a fixed buffer");

uint32_t Checksum(uint32_t seed, const uint8_t* data, size_t n) {
  uint32_t h = 2166136261u ^ seed;  // FNV-1a, seeded so an old journal's records never pass
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Records gathered into one write while the journal is made (about 128 KB).
constexpr size_t kRecordsPerWrite = 16;

// Where the parts of a hot journal lie, in either layout.
struct Layout {
  bool current = true;  // false: the earlier layout, without the commit's bytes
  uint32_t originalPages = 0;
  uint32_t newPages = 0;
  uint32_t records = 0;
  size_t headerSize = kHeaderSize;
  size_t recordSize = kRecordSize;
  // Reads record `i` whole into `record`.
  Status Read(File& journal, uint32_t i, std::vector<uint8_t>& record) const {
    record.resize(recordSize);
    return journal.Read(headerSize + uint64_t(i) * recordSize, record);
  }
};

// The layout of a hot journal; none for a cold one. Reads the header, then every record in
// turn through `record`, so that a journal of any size is checked in a page's memory.
Result<std::optional<Layout>> HotLayout(File& journal, std::vector<uint8_t>& record) {
  const std::optional<Layout> cold;
  JET_ASSIGN_OR_RETURN(uint64_t size, journal.Size());
  if (size < kOldHeaderSize) return cold;
  std::vector<uint8_t> header(std::min<uint64_t>(size, kHeaderSize));
  JET_RETURN_IF_ERROR(journal.Read(0, header));
  if (Get32(&header[kHeaderPageSize]) != kPageSize) return cold;
  Layout l;
  size_t checksumAt = kHeaderChecksum;
  size_t recordChecksumAt = kRecordChecksum;
  if (std::memcmp(header.data(), kOldMagic, sizeof kOldMagic) == 0) {
    l.current = false;
    l.headerSize = kOldHeaderSize;
    l.recordSize = kOldRecordSize;
    checksumAt = kOldHeaderChecksum;
    recordChecksumAt = kOldRecordChecksum;
  } else if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0 || size < kHeaderSize) {
    return cold;
  }
  if (Get32(&header[checksumAt]) != Checksum(0, header.data(), checksumAt)) return cold;
  l.originalPages = Get32(&header[kHeaderOriginalPages]);
  l.records = Get32(&header[kHeaderRecordCount]);
  l.newPages = l.current ? Get32(&header[kHeaderNewPages]) : 0;
  if (size < l.headerSize + uint64_t(l.records) * l.recordSize) return cold;
  const uint32_t nonce = Get32(&header[kHeaderNonce]);
  for (uint32_t i = 0; i < l.records; ++i) {
    JET_RETURN_IF_ERROR(l.Read(journal, i, record));
    if (Get32(&record[recordChecksumAt]) != Checksum(nonce, record.data(), recordChecksumAt)) {
      return cold;
    }
  }
  return std::optional<Layout>(l);
}

// Whether `db` is the file the journal was made for, in some state a commit cut short (or
// a rollback cut short) can leave: no shorter than before the commit, no longer than after
// it, and every journaled page holding at each byte the original or the commit's byte.
// Another file, or an earlier or later copy of this one, fails on the length or on the
// bytes of the pages the commit changed.
Result<bool> MadeFor(const Layout& l, File& journal, std::vector<uint8_t>& record, File& db) {
  JET_ASSIGN_OR_RETURN(uint64_t size, db.Size());
  if (size < uint64_t(l.originalPages) * kPageSize) return false;
  if (!l.current) return true;
  if (size > uint64_t(l.newPages) * kPageSize) return false;
  Page found;
  for (uint32_t i = 0; i < l.records; ++i) {
    JET_RETURN_IF_ERROR(l.Read(journal, i, record));
    const uint64_t at = uint64_t(Get32(&record[kRecordPageNumber])) * kPageSize;
    if (at + kPageSize > size) return false;
    JET_RETURN_IF_ERROR(db.Read(at, found));
    const uint8_t* original = &record[kRecordOriginal];
    const uint8_t* changed = &record[kRecordChanged];
    for (size_t b = 0; b < kPageSize; ++b) {
      if (found[b] != original[b] && found[b] != changed[b]) return false;
    }
  }
  return true;
}

// Copies the original bytes of every record back into `db`.
Status PlayBack(const Layout& l, File& journal, std::vector<uint8_t>& record, File& db) {
  for (uint32_t i = 0; i < l.records; ++i) {
    JET_RETURN_IF_ERROR(l.Read(journal, i, record));
    JET_RETURN_IF_ERROR(db.Write(uint64_t(Get32(&record[kRecordPageNumber])) * kPageSize,
                                 std::span<const uint8_t>(&record[kRecordOriginal], kPageSize)));
  }
  return Status::Ok();
}

// The journal opened for reading, or none when there is no journal.
Result<std::unique_ptr<File>> OpenJournal(FileSystem* fs, const std::string& path) {
  if (!fs->Exists(path)) return std::unique_ptr<File>();
  auto file = fs->Open(path, OpenMode::kReadOnly);
  if (!file.ok() && file.status().code() == Code::kNotFound) {
    return std::unique_ptr<File>();  // removed meanwhile
  }
  return file;
}

Status SetAside(FileSystem* fs, const std::string& dbPath) {
  const std::string journal = RollbackJournal::PathFor(dbPath);
  const std::string aside = RollbackJournal::AsideName(fs, dbPath);
  Status s = fs->Rename(journal, aside);
  if (!s.ok()) {
    return Status::IoError(dbPath + ": the journal beside it was made for another file, and " +
                           "it cannot be set aside: " + s.message());
  }
  (void)fs->SyncDirectory(std::filesystem::path(dbPath)
                              .parent_path()
                              .string());  // should the rename be lost, it is done again
  return Status::ForeignJournal(dbPath + ": the journal beside it (" + journal +
                                ") was made for another file or another copy of this one; "
                                "it was not applied and is kept as " +
                                aside);
}

}  // namespace

std::string RollbackJournal::AsideName(FileSystem* fs, const std::string& dbPath) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &local);
  const std::string base = PathFor(dbPath) + "." + stamp;
  std::string name = base;
  for (int n = 2; fs->Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

RollbackJournal::RollbackJournal(std::unique_ptr<File> file, std::vector<uint8_t> header,
                                 uint32_t records)
    : file_(std::move(file)), header_(std::move(header)), records_(records), record_(kRecordSize) {}

Result<RollbackJournal> RollbackJournal::Write(FileSystem* fs, const std::string& dbPath,
                                               uint32_t originalPageCount, uint32_t newPageCount,
                                               const std::vector<uint32_t>& pages,
                                               const PageFetch& fetch) {
  const std::string path = PathFor(dbPath);
  if (fs->Exists(path)) JET_RETURN_IF_ERROR(fs->Remove(path));  // cold: the caller holds the lock
  std::vector<uint8_t> header(kHeaderSize);
  uint32_t nonce = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
  std::memcpy(header.data(), kMagic, sizeof kMagic);
  Put32(&header[kHeaderPageSize], kPageSize);
  Put32(&header[kHeaderOriginalPages], originalPageCount);
  Put32(&header[kHeaderRecordCount], uint32_t(pages.size()));
  Put32(&header[kHeaderNonce], nonce);
  Put32(&header[kHeaderNewPages], newPageCount);
  Put32(&header[kHeaderChecksum], Checksum(0, header.data(), kHeaderChecksum));

  std::vector<uint8_t> chunk = header;
  chunk.reserve(kHeaderSize + std::min(pages.size(), kRecordsPerWrite) * kRecordSize);
  size_t next = 0;
  Page original, changed;
  auto gather = [&]() -> Status {  // the next records, after whatever chunk holds
    for (size_t n = 0; n < kRecordsPerWrite && next < pages.size(); ++n, ++next) {
      JET_RETURN_IF_ERROR(fetch(pages[next], original, changed));
      const size_t at = chunk.size();
      chunk.resize(at + kRecordSize);
      uint8_t* out = &chunk[at];
      Put32(out + kRecordPageNumber, pages[next]);
      std::memcpy(out + kRecordOriginal, original.data(), kPageSize);
      std::memcpy(out + kRecordChanged, changed.data(), kPageSize);
      Put32(out + kRecordChecksum, Checksum(nonce, out, kRecordChecksum));
    }
    return Status::Ok();
  };
  JET_RETURN_IF_ERROR(gather());
  JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, OpenMode::kCreateNew));
  for (uint64_t at = 0;;) {
    JET_RETURN_IF_ERROR(file->Write(at, chunk));
    at += chunk.size();
    chunk.clear();
    if (next == pages.size()) break;
    JET_RETURN_IF_ERROR(gather());
  }
  JET_RETURN_IF_ERROR(file->Sync());
  JET_RETURN_IF_ERROR(fs->SyncDirectory(std::filesystem::path(dbPath).parent_path().string()));
  return RollbackJournal(std::move(file), std::move(header), uint32_t(pages.size()));
}

Status RollbackJournal::PutBack(File& db) {
  Layout l;
  l.records = records_;
  return PlayBack(l, *file_, record_, db);
}

Status RollbackJournal::Invalidate() {
  static constexpr std::array<uint8_t, 64> kZeros{};  // nothing to allocate at the commit point
  JET_RETURN_IF_ERROR(file_->Write(0, std::span<const uint8_t>(kZeros.data(), header_.size())));
  return file_->Sync();
}

Status RollbackJournal::Revalidate() {
  JET_RETURN_IF_ERROR(file_->Write(0, header_));
  return file_->Sync();
}

Result<bool> RollbackJournal::IsHot(FileSystem* fs, const std::string& dbPath) {
  JET_ASSIGN_OR_RETURN(auto journal, OpenJournal(fs, PathFor(dbPath)));
  if (!journal) return false;
  std::vector<uint8_t> record;
  JET_ASSIGN_OR_RETURN(auto layout, HotLayout(*journal, record));
  return layout.has_value();
}

Status RollbackJournal::RollBackIfPresent(FileSystem* fs, const std::string& dbPath, File& db) {
  JET_ASSIGN_OR_RETURN(auto journal, OpenJournal(fs, PathFor(dbPath)));
  if (!journal) return Status::Ok();
  std::vector<uint8_t> record;
  JET_ASSIGN_OR_RETURN(const std::optional<Layout> layout, HotLayout(*journal, record));
  if (!layout) {
    journal.reset();
    (void)Remove(fs, dbPath);  // holds nothing to undo; a later journal replaces it anyway
    return Status::Ok();
  }
  JET_ASSIGN_OR_RETURN(bool ours, MadeFor(*layout, *journal, record, db));
  if (!ours) {
    journal.reset();
    return SetAside(fs, dbPath);
  }
  JET_RETURN_IF_ERROR(PlayBack(*layout, *journal, record, db));
  journal.reset();
  const uint64_t originalSize = uint64_t(layout->originalPages) * kPageSize;
  JET_ASSIGN_OR_RETURN(uint64_t dbSize, db.Size());
  if (dbSize > originalSize) JET_RETURN_IF_ERROR(db.Truncate(originalSize));
  JET_RETURN_IF_ERROR(db.Sync());
  // Cold before it goes, so that should its removal not last, it is never played again
  // over a later commit.
  JET_ASSIGN_OR_RETURN(auto writable, fs->Open(PathFor(dbPath), OpenMode::kReadWrite));
  JET_RETURN_IF_ERROR(
      RollbackJournal(std::move(writable), std::vector<uint8_t>(layout->headerSize), 0)
          .Invalidate());
  (void)Remove(fs, dbPath);
  return Status::Ok();
}

Status RollbackJournal::Remove(FileSystem* fs, const std::string& dbPath) {
  JET_RETURN_IF_ERROR(fs->Remove(PathFor(dbPath)));
  return fs->SyncDirectory(std::filesystem::path(dbPath).parent_path().string());
}

Status RollbackJournal::Discard(FileSystem* fs, const std::string& dbPath) {
  return fs->Remove(PathFor(dbPath));
}

}  // namespace jet
