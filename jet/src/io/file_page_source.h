// A read-only PageSource over a File: page n is the 4096 bytes at n × 4096. Pages past
// the end of the file (or in a trailing partial page) are reported as corruption.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jet/file_system.h"
#include "io/page_source.h"

namespace jet {

class FilePageSource final : public PageSource {
 public:
  static Result<std::unique_ptr<FilePageSource>> Open(FileSystem* fs, const std::string& path);

  // A page read right after the one before it starts a read-ahead of the next pages, so a
  // table walked in page order costs one read call per kReadAhead pages.
  Status ReadPage(uint32_t number, Page& out) override;
  // Forgets the pages read ahead; for when the file may have changed since.
  void ForgetReadAhead() { aheadCount_ = 0; }
  uint32_t PageCount() const override { return pageCount_; }
  const std::string& path() const override { return path_; }
  // Bytes beyond the last whole page (a truncated or damaged file has some).
  uint64_t trailingBytes() const { return trailing_; }

 private:
  FilePageSource(std::unique_ptr<File> file, std::string path, uint64_t size);

  static constexpr uint32_t kReadAhead = 16;

  std::unique_ptr<File> file_;
  std::string path_;
  uint32_t pageCount_;
  uint64_t trailing_;
  uint32_t lastRead_ = UINT32_MAX;
  std::vector<uint8_t> ahead_;  // pages aheadFirst_ .. aheadFirst_ + aheadCount_ - 1
  uint32_t aheadFirst_ = 0;
  uint32_t aheadCount_ = 0;
};

}  // namespace jet
