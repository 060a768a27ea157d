// Text as Jet 4 stores it: UTF-16LE, or the compressed form (FF FE, then one byte per
// character) when the column allows it and every character is in U+0001..U+00FF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jet/status.h"

namespace jet {

// UTF-8 to UTF-16 code units; malformed UTF-8 is an InvalidArgument error.
Result<std::u16string> Utf8ToUtf16(std::string_view text);

// The stored bytes of a Text or Memo value.
std::vector<uint8_t> EncodeText(const std::u16string& text, bool compressionAllowed);

}  // namespace jet
