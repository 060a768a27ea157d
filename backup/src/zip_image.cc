#include "zip_image.h"

#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <memory>

namespace backup {
namespace {

QString Text(const char* s) { return QString::fromLocal8Bit(s); }

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  return uint32_t(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

// Adds every member to an archive opened for writing; libzip's text on failure.
QString AddMembers(zip_t* za, const std::vector<ZipMember>& members, int level) {
  for (const ZipMember& m : members) {
    zip_source_t* s = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
    if (s == nullptr) return Text(zip_strerror(za));
    const zip_int64_t index = zip_file_add(za, m.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(s);
      return Text(zip_strerror(za));
    }
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) != 0 ||
        zip_file_set_mtime(za, zip_uint64_t(index), time_t(m.modifiedSecs), 0) != 0) {
      return Text(zip_strerror(za));
    }
  }
  return {};
}

// The bytes of the in-memory archive `src` after zip_close.
QString TakeBytes(zip_source_t* src, std::vector<uint8_t>& out) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_is_deleted(src)) return QStringLiteral("arşiv boş kaldı");
  if (zip_source_stat(src, &st) != 0 || zip_source_open(src) != 0) {
    return Text(zip_error_strerror(zip_source_error(src)));
  }
  out.resize(st.size);
  const zip_int64_t n = zip_source_read(src, out.data(), st.size);
  QString error;
  if (n < 0 || zip_uint64_t(n) != st.size) error = Text(zip_error_strerror(zip_source_error(src)));
  zip_source_close(src);
  return error;
}

// Reads member `index` to its end (libzip checks the CRC-32 there) and compares the bytes.
QString CheckContent(zip_t* za, zip_uint64_t index, const ZipMember& m) {
  zip_file_t* f = zip_fopen_index(za, index, 0);
  if (f == nullptr) return QStringLiteral("%1 açılamadı: %2").arg(m.name, Text(zip_strerror(za)));
  std::vector<uint8_t> read(m.bytes.size() + 1);
  size_t done = 0;
  QString error;
  for (;;) {
    const zip_int64_t n = zip_fread(f, read.data() + done, read.size() - done);
    if (n < 0) {
      error = QStringLiteral("%1 okunamadı: %2").arg(m.name, Text(zip_file_strerror(f)));
      break;
    }
    if (n == 0) break;
    done += size_t(n);
    if (done == read.size()) break;  // longer than the file it came from
  }
  zip_fclose(f);
  if (!error.isEmpty()) return error;
  if (done != m.bytes.size() || std::memcmp(read.data(), m.bytes.data(), done) != 0) {
    return QStringLiteral("%1 dosyanın kendisiyle aynı değil").arg(m.name);
  }
  return {};
}

QString CheckMember(zip_t* za, zip_uint64_t index, const ZipMember& m) {
  zip_stat_t st;
  if (zip_stat_index(za, index, 0, &st) != 0) return Text(zip_strerror(za));
  const QString name = QString::fromUtf8(st.name);
  if (name != m.name) {
    return QStringLiteral("%1. üye %2 olmalıydı, %3 bulundu").arg(index + 1).arg(m.name, name);
  }
  if (st.size != m.bytes.size()) return QStringLiteral("%1 boyu tutmuyor").arg(m.name);
  if (st.crc != Crc32(m.bytes)) return QStringLiteral("%1 CRC değeri tutmuyor").arg(m.name);
  return CheckContent(za, index, m);
}

}  // namespace

PackedZip PackZip(const std::vector<ZipMember>& members, int level) {
  PackedZip packed;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &error) : nullptr;
  if (za == nullptr) {
    packed.error = Text(zip_error_strerror(&error));
    if (src) zip_source_free(src);
    zip_error_fini(&error);
    return packed;
  }
  zip_error_fini(&error);
  zip_source_keep(src);  // the bytes are read from it after zip_close
  packed.error = AddMembers(za, members, level);
  if (packed.error.isEmpty() && zip_close(za) != 0) packed.error = Text(zip_strerror(za));
  if (!packed.error.isEmpty()) {
    zip_discard(za);
  } else {
    packed.error = TakeBytes(src, packed.bytes);
  }
  zip_source_free(src);
  if (!packed.error.isEmpty()) packed.bytes.clear();
  return packed;
}

QString CheckZip(const std::vector<uint8_t>& archive, const std::vector<ZipMember>& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (za == nullptr) {
    const QString text = Text(zip_error_strerror(&error));
    if (src) zip_source_free(src);
    zip_error_fini(&error);
    return text;
  }
  zip_error_fini(&error);
  QString problem;
  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (count != zip_int64_t(members.size())) {
    problem = QStringLiteral("arşivde %1 üye var, %2 olmalıydı").arg(count).arg(members.size());
  }
  for (size_t i = 0; problem.isEmpty() && i < members.size(); ++i) {
    problem = CheckMember(za, zip_uint64_t(i), members[i]);
  }
  zip_discard(za);  // also frees src
  return problem;
}

}  // namespace backup
