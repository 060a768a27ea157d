// Text as stored: UTF-16LE, and the compressed form with its one-/two-byte mode switch.
#include "format/text_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace jet {
namespace {

std::string Decode(std::vector<uint8_t> bytes) { return DecodeText(bytes); }

TEST(TextDecoder, DecodesPlainAndCompressedText) {
  struct Case {
    std::vector<uint8_t> stored;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{'a', 0}, "a"},
      {{0x5F, 0x01, 0x30, 0x01}, "şİ"},        // plain UTF-16
      {{0xFF, 0xFE, 'a', 0xFC, 0xE7}, "aüç"},  // Latin-1 bytes
      {{0xFF, 0xFE, 'A', 0x00, 0x1A, 0x04, 0x00, 'B'},
       "A\xd0\x9a"
       "B"},                                           // switch and back
      {{0xFF, 0xFE, 'A', 0x00, 0x5F, 0x01}, "Aş"},     // ends in two-byte mode
      {{0x3D, 0xD8, 0x00, 0xDE}, "\xf0\x9f\x98\x80"},  // surrogate pair
      {{0x00, 0xD8, 'a', 0},
       "\xed\xa0\x80"
       "a"},                 // unpaired, kept
      {{'a', 0, 'b'}, "a"},  // odd trailing byte
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.stored), c.text);
}

}  // namespace
}  // namespace jet
