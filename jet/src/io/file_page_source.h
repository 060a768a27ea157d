// A read-only PageSource over a File: page n is the 4096 bytes at n × 4096. Pages past
// the end of the file (or in a trailing partial page) are reported as corruption.
#pragma once

#include <memory>
#include <string>

#include "jet/file_system.h"
#include "page_source.h"

namespace jet {

class FilePageSource final : public PageSource {
 public:
  static Result<std::unique_ptr<FilePageSource>> Open(FileSystem* fs, const std::string& path);

  Status ReadPage(uint32_t number, Page& out) override;
  uint32_t PageCount() const override { return pageCount_; }
  const std::string& path() const override { return path_; }
  // Bytes beyond the last whole page (a truncated or damaged file has some).
  uint64_t trailingBytes() const { return trailing_; }

 private:
  FilePageSource(std::unique_ptr<File> file, std::string path, uint64_t size);

  std::unique_ptr<File> file_;
  std::string path_;
  uint32_t pageCount_;
  uint64_t trailing_;
};

}  // namespace jet
