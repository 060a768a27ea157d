#include "text_decoder.h"

#include "format.h"

namespace jet {
namespace {

void AppendUtf16(std::span<const uint8_t> bytes, std::string& out) {
  size_t n = bytes.size() / 2;  // an odd trailing byte holds no character
  for (size_t i = 0; i < n; ++i) {
    uint32_t u = bytes[2 * i] | (uint32_t(bytes[2 * i + 1]) << 8);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
      uint32_t low = bytes[2 * i + 2] | (uint32_t(bytes[2 * i + 3]) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), out);
        ++i;
        continue;
      }
    }
    AppendUtf8(u, out);
  }
}

}  // namespace

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

std::string DecodeText(std::span<const uint8_t> stored) {
  std::string out;
  bool compressed = stored.size() >= 2 && stored[0] == fmt::kCompressedTextMark[0] &&
                    stored[1] == fmt::kCompressedTextMark[1];
  if (!compressed) {
    out.reserve(stored.size());
    AppendUtf16(stored, out);
    return out;
  }
  out.reserve(stored.size() * 2);
  // The 0x00 switch is looked for byte by byte, in both modes, as Jet writes it.
  bool oneByte = true;
  size_t start = 2;
  for (size_t i = 2; i <= stored.size(); ++i) {
    if (i < stored.size() && stored[i] != 0) continue;
    auto run = stored.subspan(start, i - start);
    if (oneByte) {
      for (uint8_t b : run) AppendUtf8(b, out);
    } else {
      AppendUtf16(run, out);
    }
    oneByte = !oneByte;
    start = i + 1;
  }
  return out;
}

}  // namespace jet
