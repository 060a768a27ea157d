/*
 * Serves 4096-byte pages from a file opened read-only. Open fixes the page count from the file
 * size, and ReadPage refuses numbers beyond it. A page that follows the last one asked for is read
 * in a block with its successors, and later calls copy from that block.
 */
#include "io/file_page_source.h"

#include <algorithm>

#include "io/page_error.h"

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
  // `lastRead_` starts at UINT32_MAX, so adding 1 wraps to 0 and a first read of page 0 already
  // counts as sequential.
  const bool sequential = number == lastRead_ + 1;
  lastRead_ = number;
  // Unsigned wrap makes one comparison check both ends: with pages 10 to 25 held, 25 gives 15 (a
  // hit), while 9 gives 4294967295 (a miss).
  if (number - aheadFirst_ < aheadCount_) {
    std::copy_n(ahead_.begin() + ptrdiff_t(number - aheadFirst_) * kPageSize, kPageSize,
                out.begin());
    return Status::Ok();
  }
  aheadCount_ = 0;
  const uint32_t count = std::min(kReadAhead, pageCount_ - number);
  if (!sequential || count < 2) return file_->Read(uint64_t(number) * kPageSize, out);
  ahead_.resize(size_t(kReadAhead) * kPageSize);
  std::span<uint8_t> block(ahead_.data(), size_t(count) * kPageSize);
  JET_RETURN_IF_ERROR(file_->Read(uint64_t(number) * kPageSize, block));
  aheadFirst_ = number;
  aheadCount_ = count;
  std::copy_n(ahead_.begin(), kPageSize, out.begin());
  return Status::Ok();
}

}  // namespace jet
