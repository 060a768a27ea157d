/*
 * Builds repeatable file contents from a size and a seed, writes them to disk, and reads files,
 * folder listings and zip members back for comparison. No state is kept between calls, so equal
 * arguments to the byte makers give equal bytes.
 */
#include "test_files.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace backup::testing {

QByteArray SomeBytes(int size, uint32_t seed) {
  QByteArray bytes(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    // The low bits of this generator repeat after short cycles, so the value is taken from bit 16
    // up.
    bytes[i] = char((x >> 16) % 23);  // a small alphabet: compressible, never uniform
  }
  return bytes;
}

QByteArray SomeAccessBytes(int size, uint32_t seed) {
  constexpr int kPage = 4096;
  // Rounds up to whole pages: 300000 becomes 74 pages, 303104 bytes.
  QByteArray bytes = SomeBytes((size + kPage - 1) / kPage * kPage, seed);
  // The explicit length keeps the embedded zeros; without it the array would end at the first
  // byte.
  const QByteArray header("\0\1\0\0Standard Jet DB\0", 20);
  bytes.replace(0, header.size(), header);
  return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads the same as an empty one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QStringList FilesUnder(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) found.append(QDir(folder).relativeFilePath(it.next()));
  // Directory iteration has no fixed order, so sorting lets tests compare whole lists.
  found.sort();
  return found;
}

std::vector<Member> ReadZip(const QString& path) {
  std::vector<Member> members;
  int error = 0;
  zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (za == nullptr) {
    ADD_FAILURE() << "not a readable zip archive: " << path.toStdString() << " (" << error << ")";
    return members;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, zip_uint64_t(i), 0, &st);
    Member m{QString::fromUtf8(st.name), QByteArray(qsizetype(st.size), '\0')};
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
    EXPECT_EQ(zip_fread(f, m.bytes.data(), st.size), zip_int64_t(st.size)) << st.name;
    zip_fclose(f);
    members.push_back(std::move(m));
  }
  // Closes the archive without writing anything back.
  zip_discard(za);
  return members;
}

QStringList NamesOf(const std::vector<Member>& members) {
  QStringList names;
  for (const Member& m : members) names.append(m.name);
  return names;
}

}  // namespace backup::testing
