// Helpers for the backup tests: files with known bytes in a temporary application folder,
// and what an archive holds (read back with libzip). Faults come from jet::FaultFileSystem.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace backup::testing {

// `size` bytes that deflate compresses somewhat but not to nothing; `seed` tells files apart.
QByteArray SomeBytes(int size, uint32_t seed);
// SomeBytes laid out as a Jet 4 file shows itself to a backup: whole 4 KB pages (at least
// `size` bytes), the first opening with the header page's type and format name.
QByteArray SomeAccessBytes(int size, uint32_t seed);
// Writes `bytes` to `path`, making its folder first.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Every file below `folder`, as paths relative to it, sorted.
QStringList FilesUnder(const QString& folder);

struct Member {
  QString name;
  QByteArray bytes;
};
// The members of the archive at `path` in their stored order; a test failure if it is no
// readable zip archive.
std::vector<Member> ReadZip(const QString& path);
QStringList NamesOf(const std::vector<Member>& members);

}  // namespace backup::testing
