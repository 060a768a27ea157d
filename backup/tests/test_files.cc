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
    bytes[i] = char((x >> 16) % 23);  // a small alphabet: compressible, never uniform
  }
  return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QStringList FilesUnder(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) found.append(QDir(folder).relativeFilePath(it.next()));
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
  zip_discard(za);
  return members;
}

QStringList NamesOf(const std::vector<Member>& members) {
  QStringList names;
  for (const Member& m : members) names.append(m.name);
  return names;
}

namespace {

class FlakyFile final : public jet::File {
 public:
  FlakyFile(FlakyFileSystem* fs, std::unique_ptr<jet::File> base, bool garble)
      : fs_(fs), base_(std::move(base)), garble_(garble) {}
  jet::Status Read(uint64_t offset, std::span<uint8_t> out) override {
    jet::Status s = base_->Read(offset, out);
    if (s.ok() && garble_ && !out.empty()) out[out.size() / 2] ^= 0x20;
    return s;
  }
  jet::Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    JET_RETURN_IF_ERROR(fs_->Step("write"));
    return base_->Write(offset, data);
  }
  jet::Status Sync() override {
    JET_RETURN_IF_ERROR(fs_->Step("sync"));
    return base_->Sync();
  }
  jet::Result<uint64_t> Size() override { return base_->Size(); }
  jet::Status Truncate(uint64_t size) override {
    JET_RETURN_IF_ERROR(fs_->Step("truncate"));
    return base_->Truncate(size);
  }
  jet::Status Lock(jet::LockMode mode) override { return base_->Lock(mode); }

 private:
  FlakyFileSystem* fs_;
  std::unique_ptr<jet::File> base_;
  bool garble_;
};

}  // namespace

jet::Status FlakyFileSystem::Step(const std::string& what) {
  if (++mutations_ == failAt_) return jet::Status::IoError("injected " + what + " failure");
  return jet::Status::Ok();
}

bool FlakyFileSystem::Garbles(const std::string& path) const {
  return !garble_.empty() && path.size() >= garble_.size() &&
         path.compare(path.size() - garble_.size(), garble_.size(), garble_) == 0;
}

jet::Result<std::unique_ptr<jet::File>> FlakyFileSystem::Open(const std::string& path,
                                                              jet::OpenMode mode) {
  JET_ASSIGN_OR_RETURN(auto file, base_->Open(path, mode));
  return std::unique_ptr<jet::File>(new FlakyFile(this, std::move(file), Garbles(path)));
}

jet::Status FlakyFileSystem::Remove(const std::string& path) {
  JET_RETURN_IF_ERROR(Step("remove"));
  return base_->Remove(path);
}

jet::Status FlakyFileSystem::Rename(const std::string& from, const std::string& to) {
  JET_RETURN_IF_ERROR(Step("rename"));
  return base_->Rename(from, to);
}

jet::Status FlakyFileSystem::SyncDirectory(const std::string& dir) {
  JET_RETURN_IF_ERROR(Step("folder sync"));
  return base_->SyncDirectory(dir);
}

}  // namespace backup::testing
