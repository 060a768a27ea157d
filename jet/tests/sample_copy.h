// Test helper: copies a sample database into a fresh temporary folder (tests never open
// the shared originals) and edits bytes of the copy in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace jet::testing {

std::string SamplePath(const std::string& relative);  // under the shared samples folder

class SampleCopy {
 public:
  explicit SampleCopy(const std::string& relative);
  ~SampleCopy();
  const std::string& path() const { return path_; }

  std::vector<uint8_t> Bytes() const;
  void Write(const std::vector<uint8_t>& bytes) const;
  void Truncate(uint64_t size) const;
  // Offset of the first occurrence of `pattern`; fails the test when there is none.
  size_t Find(const std::vector<uint8_t>& pattern) const;
  void Poke(size_t offset, const std::vector<uint8_t>& bytes) const;
  void PokeU32(size_t offset, uint32_t value) const;

 private:
  std::filesystem::path dir_;
  std::string path_;
};

}  // namespace jet::testing
