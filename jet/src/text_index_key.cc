/*
 * Builds the index key of a text in one pass over its characters. Lookup gives each character's
 * weight; the letter weights go straight into the key, while accents and ignored punctuation are
 * set aside with their positions and appended afterwards as separate sections. Compared byte by
 * byte, keys therefore order by base letters first, and accents and punctuation only settle ties.
 * The text "a" gives 7F 4A 01 00.
 */
#include "text_index_key.h"

#include <optional>

namespace jet {
namespace {

// kSimple adds inline bytes only, kInternational adds them plus an accent entry, kUnprintable adds
// just an entry in the last section, and kIgnored leaves no trace.
enum class Kind { kSimple, kInternational, kUnprintable, kIgnored };

struct Weight {
  Kind kind;
  // An accented letter carries its base letter's byte: 0xC0 has 0x4A, the same as 'A'.
  uint8_t inline1 = 0;
  uint8_t inline2 = 0;  // second inline byte, 0 = none
  uint8_t extra = 0;    // international: accent byte; unprintable: its code
};

// Returns nothing for a character it has no weight for, which the caller turns into an error.
std::optional<Weight> Lookup(char16_t c) {
  // Digits are two apart: '3' gives 0x36 + 6 = 0x3C, and '9' gives 0x48, just below the 0x4A of
  // 'A'.
  if (c >= '0' && c <= '9') return Weight{Kind::kSimple, uint8_t(0x36 + 2 * (c - '0'))};
  // Both cases get one weight, so keys cannot tell "c001" from "C001" and a lookup must compare
  // the values themselves. Accented letters are not folded here; the table lists both cases with
  // equal weights.
  if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    // The steps between letters are uneven, so they are listed rather than computed.
    static constexpr uint8_t kLetters[26] = {0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x55, 0x57, 0x59,
                                             0x5B, 0x5C, 0x5E, 0x60, 0x62, 0x64, 0x66, 0x68, 0x69,
                                             0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x76, 0x78};
    return Weight{Kind::kSimple, kLetters[c - 'A']};
  }
  struct Entry {
    char16_t c;
    Weight w;
  };
  // Characters that share a first byte are ordered by the second, as tab (08 03) before line feed
  // (08 04). The entry 0xDF repeats the weight of 'S', so it gets the same key as "ss".
  static constexpr Entry kTable[] = {
      {0x00, {Kind::kIgnored}},
      {0x01, {Kind::kUnprintable, 0, 0, 0x03}},
      {0x08, {Kind::kUnprintable, 0, 0, 0x0A}},
      {0x09, {Kind::kSimple, 0x08, 0x03}},
      {0x0A, {Kind::kSimple, 0x08, 0x04}},
      {0x0D, {Kind::kSimple, 0x08, 0x07}},
      {' ', {Kind::kSimple, 0x07}},
      {'!', {Kind::kSimple, 0x09}},
      {'"', {Kind::kSimple, 0x0A}},
      {'#', {Kind::kSimple, 0x0C}},
      {'$', {Kind::kSimple, 0x0E}},
      {'%', {Kind::kSimple, 0x10}},
      {'&', {Kind::kSimple, 0x12}},
      {'\'', {Kind::kUnprintable, 0, 0, 0x80}},
      {'(', {Kind::kSimple, 0x14}},
      {')', {Kind::kSimple, 0x16}},
      {'*', {Kind::kSimple, 0x18}},
      {'+', {Kind::kSimple, 0x2C}},
      {',', {Kind::kSimple, 0x1A}},
      {'-', {Kind::kUnprintable, 0, 0, 0x82}},
      {'.', {Kind::kSimple, 0x1C}},
      {'/', {Kind::kSimple, 0x1E}},
      {':', {Kind::kSimple, 0x20}},
      {';', {Kind::kSimple, 0x22}},
      {'<', {Kind::kSimple, 0x2E}},
      {'=', {Kind::kSimple, 0x30}},
      {'>', {Kind::kSimple, 0x32}},
      {'?', {Kind::kSimple, 0x24}},
      {'@', {Kind::kSimple, 0x26}},
      {'[', {Kind::kSimple, 0x27}},
      {'\\', {Kind::kSimple, 0x29}},
      {']', {Kind::kSimple, 0x2A}},
      {'^', {Kind::kSimple, 0x2B, 0x02}},
      {'_', {Kind::kSimple, 0x2B, 0x03}},
      {'`', {Kind::kSimple, 0x2B, 0x07}},
      {'{', {Kind::kSimple, 0x2B, 0x09}},
      {'|', {Kind::kSimple, 0x2B, 0x0B}},
      {'}', {Kind::kSimple, 0x2B, 0x0D}},
      {'~', {Kind::kSimple, 0x2B, 0x0F}},
      {0xA0, {Kind::kSimple, 0x08, 0x02}},
      {0xAD, {Kind::kUnprintable, 0, 0, 0x83}},
      {0xC0, {Kind::kInternational, 0x4A, 0, 0x0F}},
      {0xC1, {Kind::kInternational, 0x4A, 0, 0x0E}},
      {0xC2, {Kind::kInternational, 0x4A, 0, 0x12}},
      {0xC4, {Kind::kInternational, 0x4A, 0, 0x13}},
      {0xC7, {Kind::kInternational, 0x4D, 0, 0x1C}},
      {0xC8, {Kind::kInternational, 0x51, 0, 0x0F}},
      {0xC9, {Kind::kInternational, 0x51, 0, 0x0E}},
      {0xCA, {Kind::kInternational, 0x51, 0, 0x12}},
      {0xCB, {Kind::kInternational, 0x51, 0, 0x13}},
      {0xCE, {Kind::kInternational, 0x59, 0, 0x12}},
      {0xCF, {Kind::kInternational, 0x59, 0, 0x13}},
      {0xD1, {Kind::kInternational, 0x62, 0, 0x19}},
      {0xD3, {Kind::kInternational, 0x64, 0, 0x0E}},
      {0xD4, {Kind::kInternational, 0x64, 0, 0x12}},
      {0xD6, {Kind::kInternational, 0x64, 0, 0x13}},
      {0xDB, {Kind::kInternational, 0x6F, 0, 0x12}},
      {0xDC, {Kind::kInternational, 0x6F, 0, 0x13}},
      {0xDF, {Kind::kSimple, 0x6B, 0x6B}},
      {0xE0, {Kind::kInternational, 0x4A, 0, 0x0F}},
      {0xE1, {Kind::kInternational, 0x4A, 0, 0x0E}},
      {0xE2, {Kind::kInternational, 0x4A, 0, 0x12}},
      {0xE4, {Kind::kInternational, 0x4A, 0, 0x13}},
      {0xE7, {Kind::kInternational, 0x4D, 0, 0x1C}},
      {0xE8, {Kind::kInternational, 0x51, 0, 0x0F}},
      {0xE9, {Kind::kInternational, 0x51, 0, 0x0E}},
      {0xEA, {Kind::kInternational, 0x51, 0, 0x12}},
      {0xEB, {Kind::kInternational, 0x51, 0, 0x13}},
      {0xEE, {Kind::kInternational, 0x59, 0, 0x12}},
      {0xEF, {Kind::kInternational, 0x59, 0, 0x13}},
      {0xF1, {Kind::kInternational, 0x62, 0, 0x19}},
      {0xF3, {Kind::kInternational, 0x64, 0, 0x0E}},
      {0xF4, {Kind::kInternational, 0x64, 0, 0x12}},
      {0xF6, {Kind::kInternational, 0x64, 0, 0x13}},
      {0xFB, {Kind::kInternational, 0x6F, 0, 0x12}},
      {0xFC, {Kind::kInternational, 0x6F, 0, 0x13}},
      {0xFF, {Kind::kInternational, 0x76, 0, 0x13}},
      {0x011E, {Kind::kInternational, 0x55, 0, 0x15}},
      {0x011F, {Kind::kInternational, 0x55, 0, 0x15}},
      {0x0130, {Kind::kInternational, 0x59, 0, 0x10}},
      {0x0131, {Kind::kInternational, 0x59, 0, 0x03}},
      {0x015E, {Kind::kInternational, 0x6B, 0, 0x1C}},
      {0x015F, {Kind::kInternational, 0x6B, 0, 0x1C}},
  };
  for (const Entry& e : kTable) {
    if (e.c == c) return e.w;
  }
  return std::nullopt;
}

}  // namespace

Result<std::vector<uint8_t>> GeneralTextKey(const std::u16string& input) {
  // The cut comes before the trim, so a space that the cut leaves at the end is dropped too. Empty
  // and all-space texts both end up as 7F 01 00.
  std::u16string text = input.substr(0, 255);
  while (!text.empty() && text.back() == u' ') text.pop_back();

  std::vector<uint8_t> key{0x7F};
  std::vector<std::pair<size_t, uint8_t>> extras;        // (position, accent byte)
  std::vector<std::pair<size_t, uint8_t>> unprintables;  // (position, code)
  // Counts characters that gave an inline weight, not input characters or key bytes; punctuation
  // and ignored characters do not advance it.
  size_t position = 0;
  for (char16_t c : text) {
    std::optional<Weight> w = Lookup(c);
    // One unknown character refuses the whole key; skipping it would give two different texts the
    // same key.
    if (!w) {
      return Status::NotSupported("no General sort-order key is known for character U+" +
                                  std::to_string(unsigned(c)));
    }
    switch (w->kind) {
      case Kind::kIgnored: break;
      case Kind::kUnprintable:
        // Positions after an accent are counted in other units; not needed so far.
        if (!extras.empty()) {
          return Status::NotSupported("text key with punctuation after an accented letter");
        }
        unprintables.emplace_back(position, w->extra);
        break;
      case Kind::kInternational:
        // Recorded before the position advances, then falls through so that the base letter's
        // weight is added as well.
        extras.emplace_back(position, w->extra);
        [[fallthrough]];
      case Kind::kSimple:
        key.push_back(w->inline1);
        // A two-byte weight still counts as one position.
        if (w->inline2) key.push_back(w->inline2);
        ++position;
        break;
    }
  }
  // Written for every key, even an empty one. It is lower than any inline byte, so "ab" sorts
  // before "abc".
  key.push_back(0x01);
  if (!extras.empty()) {
    size_t next = 0;
    for (const auto& [pos, extra] : extras) {
      // Unaccented characters before an accent are filled in with 02, and nothing follows the last
      // accent. In "café" the accent is at position 3, which gives 02 02 02 0E.
      for (; next < pos; ++next) key.push_back(0x02);
      key.push_back(extra);
      next = pos + 1;
    }
  }
  if (!unprintables.empty()) {
    // These follow the 01 that closed the letters, or the accents if there are any.
    key.insert(key.end(), {0x01, 0x01, 0x01});
    for (const auto& [pos, code] : unprintables) {
      // In "a-b" the hyphen is at position 1, so 7 + 4 = 0x0B gives 80 0B, then 06 82. With at
      // most 255 characters the position is 254 at most, and 7 + 1016 = 0x3FF stays clear of the
      // 0x8000 bit.
      uint16_t v = uint16_t(0x8000 | (7 + 4 * pos));
      // High byte first, so that comparing bytes compares positions.
      key.push_back(uint8_t(v >> 8));
      key.push_back(uint8_t(v));
      key.push_back(0x06);
      key.push_back(code);
    }
  }
  key.push_back(0x00);
  return key;
}

}  // namespace jet
