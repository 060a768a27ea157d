// Index key bytes of a Text value in the General sort order (collation 1033, version 0):
// the weights of the characters, then the accent ("extra") section, then the section of
// ignored punctuation. Knows the ASCII range, the Turkish letters and the common Latin-1
// letters; other characters are NotSupported, so a key is never guessed.
#pragma once

#include <string>
#include <vector>

#include "jet/status.h"

namespace jet {

// Key bytes of one ascending, non-null Text column entry, flag byte 0x7F included.
Result<std::vector<uint8_t>> GeneralTextKey(const std::u16string& text);

}  // namespace jet
