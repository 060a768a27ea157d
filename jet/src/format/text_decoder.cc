#include "format/text_decoder.h"

#include "format/format.h"

namespace jet {
namespace {

// Writes `cp` as UTF-8 at `p`, which has room for four bytes; returns the end.
char* PutUtf8(uint32_t cp, char* p) {
  if (cp < 0x80) {
    *p++ = char(cp);
  } else if (cp < 0x800) {
    *p++ = char(0xC0 | (cp >> 6));
    *p++ = char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = char(0xE0 | (cp >> 12));
    *p++ = char(0x80 | ((cp >> 6) & 0x3F));
    *p++ = char(0x80 | (cp & 0x3F));
  } else {
    *p++ = char(0xF0 | (cp >> 18));
    *p++ = char(0x80 | ((cp >> 12) & 0x3F));
    *p++ = char(0x80 | ((cp >> 6) & 0x3F));
    *p++ = char(0x80 | (cp & 0x3F));
  }
  return p;
}

// The text is written into room made for its longest form, then cut to what it took, so
// that a character costs no growth check.
void AppendUtf16(std::span<const uint8_t> bytes, std::string& out) {
  size_t n = bytes.size() / 2;  // an odd trailing byte holds no character
  const size_t before = out.size();
  out.resize(before + 3 * n);  // a unit takes at most 3 bytes, a pair of them 4
  char* p = out.data() + before;
  for (size_t i = 0; i < n; ++i) {
    uint32_t u = bytes[2 * i] | (uint32_t(bytes[2 * i + 1]) << 8);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
      uint32_t low = bytes[2 * i + 2] | (uint32_t(bytes[2 * i + 3]) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        p = PutUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), p);
        ++i;
        continue;
      }
    }
    p = PutUtf8(u, p);
  }
  out.resize(size_t(p - out.data()));
}

// One-byte characters (Latin-1) of compressed text.
void AppendLatin1(std::span<const uint8_t> bytes, std::string& out) {
  const size_t before = out.size();
  out.resize(before + 2 * bytes.size());
  char* p = out.data() + before;
  for (uint8_t b : bytes) p = PutUtf8(b, p);
  out.resize(size_t(p - out.data()));
}

}  // namespace

void AppendUtf8(uint32_t cp, std::string& out) {
  char buf[4];
  out.append(buf, PutUtf8(cp, buf));
}

std::string DecodeText(std::span<const uint8_t> stored) {
  std::string out;
  bool compressed = stored.size() >= 2 && stored[0] == fmt::kCompressedTextMark[0] &&
                    stored[1] == fmt::kCompressedTextMark[1];
  if (!compressed) {
    out.reserve(3 * (stored.size() / 2));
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
      AppendLatin1(run, out);
    } else {
      AppendUtf16(run, out);
    }
    oneByte = !oneByte;
    start = i + 1;
  }
  return out;
}

}  // namespace jet
