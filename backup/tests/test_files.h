// Helpers for the backup tests: files with known bytes in a temporary application folder,
// what an archive holds (read back with libzip), and a file system that fails or garbles.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "jet/file_system.h"

namespace backup::testing {

// `size` bytes that deflate compresses somewhat but not to nothing; `seed` tells files apart.
QByteArray SomeBytes(int size, uint32_t seed);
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

// The real file system, with two faults on demand: the Nth mutating call (write, sync,
// remove, rename, folder sync) fails, and reads of files whose name ends in a suffix come
// back with one byte flipped.
class FlakyFileSystem final : public jet::FileSystem {
 public:
  void FailMutation(int n) {
    failAt_ = n;
    mutations_ = 0;
  }
  void GarbleReadsOf(std::string suffix) { garble_ = std::move(suffix); }
  int mutations() const { return mutations_; }

  jet::Status Step(const std::string& what);
  bool Garbles(const std::string& path) const;

  jet::Result<std::unique_ptr<jet::File>> Open(const std::string& path,
                                               jet::OpenMode mode) override;
  bool Exists(const std::string& path) override { return base_->Exists(path); }
  jet::Status Remove(const std::string& path) override;
  jet::Status Rename(const std::string& from, const std::string& to) override;
  jet::Status SyncDirectory(const std::string& dir) override;
  jet::Result<jet::FileStamp> Stat(const std::string& path) override { return base_->Stat(path); }

 private:
  jet::FileSystem* base_ = jet::FileSystem::Default();
  int failAt_ = -1;
  int mutations_ = 0;
  std::string garble_;
};

}  // namespace backup::testing
