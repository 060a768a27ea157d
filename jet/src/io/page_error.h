// Corruption messages that name the file and the page, so a user can be told where a
// damaged database is damaged.
#pragma once

#include <cstdint>
#include <string>

#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

inline std::string PageWhere(const PageSource& src, uint32_t page) {
  return src.path() + ", page " + std::to_string(page);
}

inline Status PageCorruption(const PageSource& src, uint32_t page, const std::string& what) {
  return Status::Corruption(PageWhere(src, page) + ": " + what);
}

}  // namespace jet
