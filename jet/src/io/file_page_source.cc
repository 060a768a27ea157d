#include "file_page_source.h"

#include "page_error.h"

namespace jet {

Result<std::unique_ptr<FilePageSource>> FilePageSource::Open(FileSystem* fs,
                                                             const std::string& path) {
  JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, OpenMode::kReadOnly));
  JET_ASSIGN_OR_RETURN(uint64_t size, file->Size());
  if (size / kPageSize > UINT32_MAX >> 8) {  // row pointers hold 24-bit page numbers
    return Status::Corruption(path + ": file too large for an Access database");
  }
  return std::unique_ptr<FilePageSource>(new FilePageSource(std::move(file), path, size));
}

FilePageSource::FilePageSource(std::unique_ptr<File> file, std::string path, uint64_t size)
    : file_(std::move(file)),
      path_(std::move(path)),
      pageCount_(uint32_t(size / kPageSize)),
      trailing_(size % kPageSize) {}

Status FilePageSource::ReadPage(uint32_t number, Page& out) {
  if (number >= pageCount_) {
    return PageCorruption(*this, number,
                          "past the end of the file (" + std::to_string(pageCount_) + " pages)");
  }
  return file_->Read(uint64_t(number) * kPageSize, out);
}

}  // namespace jet
