// Index key bytes of a Text or Memo value in the General sort order of Access 2000-2007
// (collation 1033, sort-order version 0, "General - Legacy" in later Access): character
// weights (general_sort_weights.inc, the whole Basic Multilingual Plane), then the accent
// section, then the kana flags and the section of ignored punctuation. A character without
// a known weight is NotSupported, so a key is never guessed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/status.h"

namespace jet {

// The value bytes after the column's flag byte; descending keys come inverted and end
// with the extra 0x00 Jet writes after them.
Result<std::vector<uint8_t>> GeneralLegacyTextKey(const std::u16string& text, bool descending);

}  // namespace jet
