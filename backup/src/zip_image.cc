/*
 * Wraps libzip so that an archive is written, compared with an expected member list, listed,
 * verified or taken apart one member at a time. Each operation opens the archive through an
 * OpenZip, whose destructor discards it on early returns. The reading paths take names, sizes and
 * CRCs from the directory, and those that need the bytes run them through one shared chunk loop. A
 * StreamWatch goes through the sources and that loop, carrying the first source failure, the
 * running byte count and the question whether to go on.
 */
#include "zip_image.h"

#include <zlib.h>

#include <functional>
#include <memory>

namespace backup {
namespace {

// Also sets how often goOn is asked: a member of 1 MB takes at least four reads plus the one that
// finds the end, so five questions.
constexpr size_t kChunk = 256 * 1024;
// zlib's own default level (Z_DEFAULT_COMPRESSION stands for it).
constexpr zip_uint32_t kUsualLevel = 6;

jet::Status Differs(const QString& what) { return jet::Status::Corruption(what.toStdString()); }
QString Text(const char* s) { return QString::fromLocal8Bit(s); }

// An archive opened through an ArchiveFileSource; discarded (nothing written) unless Close.
class OpenZip {
 public:
  OpenZip(jet::FileSystem* fs, const std::string& path, int flags, StreamWatch* watch)
      : watch_(watch) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = ArchiveFileSource(fs, path, watch, &error);
    za_ = src ? zip_open_from_source(src, flags, &error) : nullptr;
    if (za_ == nullptr) {
      // A failure left in the watch wins over libzip's text, so a watch that still holds an older
      // failure would have that one reported here.
      opened_ = !watch->failure.ok()
                    ? watch->failure
                    : jet::Status::IoError(Text(zip_error_strerror(&error)).toStdString());
      // libzip takes the source over only when the open succeeds; after a failed open it is still
      // ours to free.
      if (src) zip_source_free(src);
    }
    // The error owns the text zip_error_strerror returned, so it is released only after that text
    // was copied into opened_.
    zip_error_fini(&error);
  }
  ~OpenZip() {
    if (za_) zip_discard(za_);
  }
  OpenZip(const OpenZip&) = delete;
  OpenZip& operator=(const OpenZip&) = delete;

  const jet::Status& opened() const { return opened_; }
  // Null unless opened() is Ok, so callers check that first.
  zip_t* get() { return za_; }
  jet::Status Close() {
    // The real writing happens here: zip_close pulls the bytes out of the member sources and
    // compresses them. The members' files, the file system and the watch must therefore last until
    // this returns.
    if (zip_close(za_) == 0) {
      // A successful zip_close has freed the handle, and clearing it keeps the destructor from
      // discarding it again. After a failure the handle stays valid, for its error text and then
      // the discard.
      za_ = nullptr;
      return jet::Status::Ok();
    }
    return ZipFailure(za_, *watch_);
  }

 private:
  StreamWatch* watch_;
  zip_t* za_ = nullptr;
  jet::Status opened_;
};

jet::Result<ZipMember> StatMember(zip_t* za, zip_uint64_t index) {
  zip_stat_t st;
  if (zip_stat_index(za, index, 0, &st) != 0) return Differs(Text(zip_strerror(za)));
  ZipMember m;
  m.name = QString::fromUtf8(st.name);
  m.size = st.size;
  m.crc = st.crc;
  m.modifiedSecs = int64_t(st.mtime);
  return m;
}

// Reads member `index` to its end through the decompressor, handing each chunk to `take`,
// and compares its length and CRC-32 with what the archive stores.
jet::Status ReadMember(zip_t* za, zip_uint64_t index, const ZipMember& m, StreamWatch* watch,
                       const std::function<jet::Status(const uint8_t*, size_t)>& take) {
  zip_file_t* f = zip_fopen_index(za, index, 0);
  if (f == nullptr) {
    if (!watch->failure.ok()) return watch->failure;
    return Differs(QStringLiteral("%1 açılamadı: %2").arg(m.name, Text(zip_strerror(za))));
  }
  std::vector<uint8_t> chunk(kChunk);
  uint64_t done = 0;
  uint32_t crc = 0;
  jet::Status status;
  for (;;) {
    // Asked before the first read too, so even an empty member can be stopped. bytesRead runs on
    // across members that share a watch and counts decompressed bytes.
    if (watch->goOn && !watch->goOn(watch->bytesRead)) {
      status = jet::Status::IoError(QStringLiteral("vazgeçildi").toStdString());
      break;
    }
    const zip_int64_t n = zip_fread(f, chunk.data(), chunk.size());
    if (n < 0) {
      status =
          !watch->failure.ok()
              ? watch->failure
              : Differs(QStringLiteral("%1 okunamadı: %2").arg(m.name, Text(zip_file_strerror(f))));
      break;
    }
    if (n == 0) break;
    done += uint64_t(n);
    watch->bytesRead += uint64_t(n);
    crc = AddToCrc(crc, chunk.data(), size_t(n));
    if (take) {
      status = take(chunk.data(), size_t(n));
      // Leaves the loop instead of returning, so that the member is closed below on this path as
      // well.
      if (!status.ok()) break;
    }
  }
  zip_fclose(f);
  // Comes before the comparisons: a stopped or failed read has a short count, which would
  // otherwise be reported as a wrong size.
  JET_RETURN_IF_ERROR(status);
  if (done != m.size) return Differs(QStringLiteral("%1 boyu tutmuyor").arg(m.name));
  if (crc != m.crc) return Differs(QStringLiteral("%1 CRC değeri tutmuyor").arg(m.name));
  return jet::Status::Ok();
}

jet::Status AddMembers(zip_t* za, jet::FileSystem* fs, const std::vector<ZipMember>& members,
                       int level, StreamWatch* watch) {
  for (const ZipMember& m : members) {
    zip_source_t* s = FileMemberSource(za, fs, m.path, m.size, m.modifiedSecs, watch);
    if (s == nullptr) return ZipFailure(za, *watch);
    const zip_int64_t index = zip_file_add(za, m.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // Only a successful zip_file_add hands the source to the archive. In the failures further
      // down it already belongs to `za`, and freeing it there would free it twice.
      zip_source_free(s);
      return ZipFailure(za, *watch);
    }
    // libzip reads 0 as its own default, which is zlib's maximum; 0 here is zlib's usual.
    const zip_uint32_t deflateLevel = level == 0 ? kUsualLevel : zip_uint32_t(level);
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, deflateLevel) != 0 ||
        zip_file_set_mtime(za, zip_uint64_t(index), time_t(m.modifiedSecs), 0) != 0) {
      return ZipFailure(za, *watch);
    }
  }
  return jet::Status::Ok();
}

}  // namespace

uint32_t AddToCrc(uint32_t crc, const uint8_t* bytes, size_t length) {
  // Chunks chain: "1234" and then "56789" give the same 0xCBF43926 as "123456789" at once. A null
  // `bytes` makes zlib return 0 whatever `crc` was.
  return uint32_t(crc32_z(crc, bytes, length));
}

jet::Status WriteZip(jet::FileSystem* fs, const std::string& archive,
                     const std::vector<ZipMember>& members, int level, StreamWatch* watch) {
  // ZIP_TRUNCATE starts from an empty archive, so members of an earlier one at this path are not
  // carried over.
  OpenZip zip(fs, archive, ZIP_CREATE | ZIP_TRUNCATE, watch);
  JET_RETURN_IF_ERROR(zip.opened());
  JET_RETURN_IF_ERROR(AddMembers(zip.get(), fs, members, level, watch));
  return zip.Close();
}

jet::Status CheckZip(jet::FileSystem* fs, const std::string& archive,
                     const std::vector<ZipMember>& members, StreamWatch* watch) {
  OpenZip zip(fs, archive, ZIP_RDONLY | ZIP_CHECKCONS, watch);
  // Any failure to open, an I/O error included, becomes kCorruption here and keeps its message.
  if (!zip.opened().ok()) return Differs(QString::fromStdString(zip.opened().message()));
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  // With the counts equal, the loop below pairs every stored member with an expected one; without
  // this an extra member at the end would go unnoticed.
  if (count != zip_int64_t(members.size())) {
    return Differs(
        QStringLiteral("arşivde %1 üye var, %2 olmalıydı").arg(count).arg(members.size()));
  }
  for (size_t i = 0; i < members.size(); ++i) {
    JET_ASSIGN_OR_RETURN(ZipMember stored, StatMember(zip.get(), i));
    const ZipMember& m = members[i];
    if (stored.name != m.name) {
      return Differs(
          QStringLiteral("%1. üye %2 olmalıydı, %3 bulundu").arg(i + 1).arg(m.name, stored.name));
    }
    // First what the directory claims, which is cheap, then in ReadMember the bytes themselves,
    // both against the caller's values. Modification times are not compared.
    if (stored.size != m.size) return Differs(QStringLiteral("%1 boyu tutmuyor").arg(m.name));
    if (stored.crc != m.crc) return Differs(QStringLiteral("%1 CRC değeri tutmuyor").arg(m.name));
    JET_RETURN_IF_ERROR(ReadMember(zip.get(), i, m, watch, {}));
  }
  return jet::Status::Ok();
}

jet::Result<std::vector<ZipMember>> ListZip(jet::FileSystem* fs, const std::string& archive) {
  StreamWatch watch;
  OpenZip zip(fs, archive, ZIP_RDONLY | ZIP_CHECKCONS, &watch);
  if (!zip.opened().ok()) return Differs(QString::fromStdString(zip.opened().message()));
  std::vector<ZipMember> members;
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    JET_ASSIGN_OR_RETURN(ZipMember m, StatMember(zip.get(), zip_uint64_t(i)));
    members.push_back(std::move(m));
  }
  return members;
}

jet::Result<std::vector<ZipMember>> VerifyZip(jet::FileSystem* fs, const std::string& archive,
                                              StreamWatch* watch) {
  JET_ASSIGN_OR_RETURN(std::vector<ZipMember> members, ListZip(fs, archive));
  // Opened without ZIP_CHECKCONS because ListZip has just made that consistency check.
  OpenZip zip(fs, archive, ZIP_RDONLY, watch);
  if (!zip.opened().ok()) return Differs(QString::fromStdString(zip.opened().message()));
  for (size_t i = 0; i < members.size(); ++i) {
    JET_RETURN_IF_ERROR(ReadMember(zip.get(), i, members[i], watch, {}));
  }
  return members;
}

jet::Status ExtractZipMember(jet::FileSystem* fs, const std::string& archive, size_t index,
                             const std::string& out, StreamWatch* watch) {
  OpenZip zip(fs, archive, ZIP_RDONLY, watch);
  if (!zip.opened().ok()) return Differs(QString::fromStdString(zip.opened().message()));
  // Looked up before `out` is opened, so an index past the last member fails without creating a
  // file.
  JET_ASSIGN_OR_RETURN(ZipMember m, StatMember(zip.get(), index));
  JET_ASSIGN_OR_RETURN(std::unique_ptr<jet::File> file, fs->Open(out, jet::OpenMode::kCreateNew));
  uint64_t at = 0;
  // The bytes reach the file before their CRC is known, so what is in `out` counts only when Ok is
  // returned.
  JET_RETURN_IF_ERROR(
      ReadMember(zip.get(), index, m, watch, [&](const uint8_t* bytes, size_t n) -> jet::Status {
        JET_RETURN_IF_ERROR(file->Write(at, {bytes, n}));
        // Chunks land end to end: after a first one of 262144 bytes, the next is written at offset
        // 262144.
        at += n;
        return jet::Status::Ok();
      }));
  return file->Sync();
}

}  // namespace backup
