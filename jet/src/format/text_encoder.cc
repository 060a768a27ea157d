/*
 * Checks UTF-8 strictly while widening it to UTF-16 units, then lays such units out as stored
 * bytes, one or two per unit. Only the first step can fail; the second checks nothing about
 * surrogates.
 */
#include "format/text_encoder.h"

#include <algorithm>

#include "format/format.h"

namespace jet {

Result<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint8_t b = uint8_t(text[i]);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    // The last continuation byte, at i + extra, must lie inside the text, so the loop below needs
    // no bounds check.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
      return Status::InvalidArgument("text is not valid UTF-8");
    }
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      uint8_t c = uint8_t(text[i + k]);
      if ((c & 0xC0) != 0x80) return Status::InvalidArgument("text is not valid UTF-8");
      cp = cp << 6 | (c & 0x3F);
    }
    // Smallest code point for each length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong. Surrogates are refused too, even those DecodeText emits for unpaired halves.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return Status::InvalidArgument("text is not valid UTF-8");
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, giving D83D DE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += size_t(extra) + 1;
  }
  return out;
}

// Two characters take 4 bytes either way; three take 5 instead of 6. Zero is excluded because
// DecodeText reads a 0x00 byte as a mode switch.
std::vector<uint8_t> EncodeText(const std::u16string& text, bool compressionAllowed) {
  // Like Access: only strings of 3..1024 characters, all in U+0001..U+00FF, no mode switches.
  bool compress =
      compressionAllowed && text.size() > 2 && text.size() <= 1024 &&
      std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x01 && c <= 0xFF; });
  std::vector<uint8_t> out;
  if (compress) {
    out.reserve(text.size() + 2);
    out.push_back(fmt::kCompressedTextMark[0]);
    out.push_back(fmt::kCompressedTextMark[1]);
    for (char16_t c : text) out.push_back(uint8_t(c));
  } else {
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
    }
  }
  return out;
}

}  // namespace jet
