/*
 * Gives a test its own copy of a sample, which lives as long as the object. No contents are
 * cached: searches and patches read the whole file afresh, and a patch writes it all back.
 * Filesystem errors while copying throw; a missing pattern or a patch out of range is reported
 * through gtest.
 */
#include "sample_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace jet::testing {

std::string SamplePath(const std::string& relative) {
  return std::string(PELVORA_SHARED_DIR) + "/jet4/samples/" + relative;
}

SampleCopy::SampleCopy(const std::string& relative) {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("jet-read-" + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  path_ = (dir_ / std::filesystem::path(relative).filename()).string();
  std::filesystem::copy_file(SamplePath(relative), path_);
  // The copy can inherit a read-only mode from the sample, which would make later writes fail.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

SampleCopy::~SampleCopy() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::vector<uint8_t> SampleCopy::Bytes() const {
  std::ifstream in(path_, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void SampleCopy::Write(const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void SampleCopy::Truncate(uint64_t size) const { std::filesystem::resize_file(path_, size); }

// A miss doesn't stop the caller, which goes on with offset 0.
size_t SampleCopy::Find(const std::vector<uint8_t>& pattern) const {
  auto bytes = Bytes();
  auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, bytes.end()) << "pattern not found in " << path_;
  return it == bytes.end() ? 0 : size_t(it - bytes.begin());
}

void SampleCopy::Poke(size_t offset, const std::vector<uint8_t>& patch) const {
  auto bytes = Bytes();
  // A patch may not lengthen the file; on failure only Poke returns, before writing.
  ASSERT_LE(offset + patch.size(), bytes.size());
  std::copy(patch.begin(), patch.end(), bytes.begin() + std::ptrdiff_t(offset));
  Write(bytes);
}

// Low byte first: 0x01020304 is stored as 04 03 02 01.
void SampleCopy::PokeU32(size_t offset, uint32_t v) const {
  Poke(offset, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

}  // namespace jet::testing
