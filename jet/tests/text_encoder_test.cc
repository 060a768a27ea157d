// Text as stored: the compressed form only where every character allows it (Turkish
// Ğ İ Ş ğ ı ş force UTF-16), and malformed UTF-8 refused rather than guessed.
#include <gtest/gtest.h>

#include "format/text_encoder.h"

namespace jet {
namespace {

TEST(TextEncoderTest, CompressesOnlyWhenEveryCharacterFitsOneByte) {
  struct Case {
    const char* text;
    bool compressed;
    size_t bytes;
  } cases[] = {
      {"abc", true, 5},             // FF FE + one byte per character
      {"ab", false, 4},             // two characters or fewer stay plain, as Access does
      {"Çay ve şeker", false, 24},  // ş has no one-byte form
      {"Çöü ÇÖÜ", true, 9},
      {"İzmir", false, 10},
      {"ığ", false, 4},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    auto u = Utf8ToUtf16(c.text);
    ASSERT_TRUE(u.ok()) << c.text;
    std::vector<uint8_t> stored = EncodeText(*u, /*compressionAllowed=*/true);
    EXPECT_EQ(stored.size(), c.bytes) << c.text;
    bool marked = stored.size() >= 2 && stored[0] == 0xFF && stored[1] == 0xFE;
    EXPECT_EQ(marked, c.compressed) << c.text;
    EXPECT_EQ(EncodeText(*u, false).size(), u->size() * 2) << c.text;
  }
}

TEST(TextEncoderTest, RefusesMalformedUtf8) {
  for (const char* bad : {"\xC3\x28", "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF", "\xFF"}) {
    EXPECT_EQ(Utf8ToUtf16(bad).status().code(), Code::kInvalidArgument) << bad;
  }
  auto astral = Utf8ToUtf16("\xF0\x9F\x98\x80");  // outside the BMP: a surrogate pair
  ASSERT_TRUE(astral.ok());
  EXPECT_EQ(astral->size(), 2u);
}

}  // namespace
}  // namespace jet
