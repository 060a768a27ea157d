// Where the decoding code gets its pages from. The read-only file source reads them
// straight from the file; the pager (which also journals and writes) hands out the
// transaction's view of them. Decoders never touch a File directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "format/format.h"
#include "jet/status.h"

namespace jet {

constexpr uint32_t kPageSize = fmt::kPageSize;
using Page = std::array<uint8_t, kPageSize>;

class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual Status ReadPage(uint32_t number, Page& out) = 0;
  virtual uint32_t PageCount() const = 0;
  // Names the file in error messages ("<path>, page 12: ...").
  virtual const std::string& path() const = 0;
};

}  // namespace jet
