#include "zip_image.h"

#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <memory>

namespace backup {
namespace {

jet::Status PackError(const char* libzipText) {
  return jet::Status::IoError(QString::fromLocal8Bit(libzipText).toStdString());
}
jet::Status Differs(const QString& what) { return jet::Status::Corruption(what.toStdString()); }
QString Text(const char* s) { return QString::fromLocal8Bit(s); }

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  return uint32_t(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

// Adds every member to an archive opened for writing.
jet::Status AddMembers(zip_t* za, const std::vector<ZipMember>& members, int level) {
  for (const ZipMember& m : members) {
    zip_source_t* s = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
    if (s == nullptr) return PackError(zip_strerror(za));
    const zip_int64_t index = zip_file_add(za, m.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(s);
      return PackError(zip_strerror(za));
    }
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) !=
            0 ||
        zip_file_set_mtime(za, zip_uint64_t(index), time_t(m.modifiedSecs), 0) != 0) {
      return PackError(zip_strerror(za));
    }
  }
  return jet::Status::Ok();
}

// The bytes of the in-memory archive `src` after zip_close.
jet::Result<std::vector<uint8_t>> TakeBytes(zip_source_t* src) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_is_deleted(src)) return jet::Status::IoError("arşiv boş kaldı");
  if (zip_source_stat(src, &st) != 0 || zip_source_open(src) != 0) {
    return PackError(zip_error_strerror(zip_source_error(src)));
  }
  std::vector<uint8_t> out(st.size);
  const zip_int64_t n = zip_source_read(src, out.data(), st.size);
  jet::Status read = n < 0 || zip_uint64_t(n) != st.size
                         ? PackError(zip_error_strerror(zip_source_error(src)))
                         : jet::Status::Ok();
  zip_source_close(src);
  if (!read.ok()) return read;
  return out;
}

// Reads member `index` to its end (libzip checks the CRC-32 there) and compares the bytes.
jet::Status CheckContent(zip_t* za, zip_uint64_t index, const ZipMember& m) {
  zip_file_t* f = zip_fopen_index(za, index, 0);
  if (f == nullptr)
    return Differs(QStringLiteral("%1 açılamadı: %2").arg(m.name, Text(zip_strerror(za))));
  std::vector<uint8_t> read(m.bytes.size() + 1);
  size_t done = 0;
  jet::Status status;
  for (;;) {
    const zip_int64_t n = zip_fread(f, read.data() + done, read.size() - done);
    if (n < 0) {
      status = Differs(QStringLiteral("%1 okunamadı: %2").arg(m.name, Text(zip_file_strerror(f))));
      break;
    }
    if (n == 0) break;
    done += size_t(n);
    if (done == read.size()) break;  // longer than the file it came from
  }
  zip_fclose(f);
  JET_RETURN_IF_ERROR(status);
  if (done != m.bytes.size() || std::memcmp(read.data(), m.bytes.data(), done) != 0) {
    return Differs(QStringLiteral("%1 dosyanın kendisiyle aynı değil").arg(m.name));
  }
  return jet::Status::Ok();
}

jet::Status CheckMember(zip_t* za, zip_uint64_t index, const ZipMember& m) {
  zip_stat_t st;
  if (zip_stat_index(za, index, 0, &st) != 0) return Differs(Text(zip_strerror(za)));
  const QString name = QString::fromUtf8(st.name);
  if (name != m.name) {
    return Differs(
        QStringLiteral("%1. üye %2 olmalıydı, %3 bulundu").arg(index + 1).arg(m.name, name));
  }
  if (st.size != m.bytes.size()) return Differs(QStringLiteral("%1 boyu tutmuyor").arg(m.name));
  if (st.crc != Crc32(m.bytes))
    return Differs(QStringLiteral("%1 CRC değeri tutmuyor").arg(m.name));
  return CheckContent(za, index, m);
}

}  // namespace

jet::Result<std::vector<uint8_t>> PackZip(const std::vector<ZipMember>& members, int level) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &error) : nullptr;
  if (za == nullptr) {
    jet::Status failed = PackError(zip_error_strerror(&error));
    if (src) zip_source_free(src);
    zip_error_fini(&error);
    return failed;
  }
  zip_error_fini(&error);
  zip_source_keep(src);  // the bytes are read from it after zip_close
  jet::Status added = AddMembers(za, members, level);
  if (added.ok() && zip_close(za) != 0) added = PackError(zip_strerror(za));
  if (!added.ok()) {
    zip_discard(za);
    zip_source_free(src);
    return added;
  }
  auto bytes = TakeBytes(src);
  zip_source_free(src);
  return bytes;
}

jet::Status CheckZip(const std::vector<uint8_t>& archive, const std::vector<ZipMember>& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (za == nullptr) {
    jet::Status unreadable = Differs(Text(zip_error_strerror(&error)));
    if (src) zip_source_free(src);
    zip_error_fini(&error);
    return unreadable;
  }
  zip_error_fini(&error);
  jet::Status problem;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (count != zip_int64_t(members.size())) {
    problem =
        Differs(QStringLiteral("arşivde %1 üye var, %2 olmalıydı").arg(count).arg(members.size()));
  }
  for (size_t i = 0; problem.ok() && i < members.size(); ++i) {
    problem = CheckMember(za, zip_uint64_t(i), members[i]);
  }
  zip_discard(za);  // also frees src
  return problem;
}

}  // namespace backup
