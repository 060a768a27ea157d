#include "index/general_sort_key.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace jet {
namespace {

enum class Kind : uint8_t {
  kSimple,         // weight bytes only
  kInternational,  // weight bytes, and accent bytes for its position
  kUnprintable,    // no weight; a code in the section of ignored characters
  kIgnored,
  kModifier,  // no weight; adds its amount to the accent byte before it
  kKana,      // weight bytes, maybe accent bytes, and a 2-bit flag of its own
};
constexpr Kind S = Kind::kSimple;
constexpr Kind I = Kind::kInternational;
constexpr Kind U = Kind::kUnprintable;
constexpr Kind X = Kind::kIgnored;
constexpr Kind P = Kind::kModifier;
constexpr Kind Z = Kind::kKana;

// Consecutive code units with one kind: the same weight each, or (`step`) each the weight
// (or code) after the one before. Two-byte and longer weights count through last bytes
// 02..FF only, as the weights Access gives never end in 00 or 01.
struct WeightRun {
  char16_t first;
  uint16_t count;
  Kind kind;
  bool step;
  uint8_t weightLength;
  uint8_t weight[4];
  uint8_t accentLength;
  uint8_t accent[2];
  uint8_t code;  // unprintable: its code; modifier: its amount; kana: its flag (2 or 3)
};

constexpr WeightRun kRuns[] = {
#include "index/general_sort_weights.inc"
};

struct Weight {
  Kind kind = Kind::kIgnored;
  std::vector<uint8_t> weight;
  std::vector<uint8_t> accent;
  uint8_t code = 0;
};

std::vector<uint8_t> Advance(const uint8_t* bytes, size_t length, uint32_t steps) {
  uint64_t v = 0;
  for (size_t i = 0; i < length; ++i) v = v << 8 | bytes[i];
  if (length == 1) {
    v += steps;
  } else {
    uint64_t index = (v >> 8) * 254 + ((v & 0xFF) - 2) + steps;
    v = (index / 254) << 8 | (index % 254 + 2);
  }
  std::vector<uint8_t> out(length);
  for (size_t i = length; i-- > 0; v >>= 8) out[i] = uint8_t(v);
  return out;
}

// A character outside the Basic Multilingual Plane is keyed by its two UTF-16 halves, each
// weighted in one run per half: high halves from B0 02 (D800) on, low halves from B4 F8
// (DC00) on, one step per code unit, accent 3F. Every half the key sample shows sits on
// these two lines; halves it does not show are placed on them, so every such character
// is keyed alike rather than some refused.
std::optional<Weight> SurrogateWeight(char16_t c) {
  if (c < 0xD800 || c > 0xDFFF) return std::nullopt;
  const bool high = c < 0xDC00;
  const uint8_t start[2] = {uint8_t(high ? 0xB0 : 0xB4), uint8_t(high ? 0x02 : 0xF8)};
  Weight w;
  w.kind = Kind::kInternational;
  w.weight = Advance(start, 2, uint32_t(c - (high ? 0xD800 : 0xDC00)));
  w.accent = {0x3F};
  return w;
}

std::optional<Weight> Lookup(char16_t c) {
  auto after = std::upper_bound(std::begin(kRuns), std::end(kRuns), c,
                                [](char16_t x, const WeightRun& r) { return x < r.first; });
  if (after == std::begin(kRuns)) return SurrogateWeight(c);
  const WeightRun& r = *std::prev(after);
  uint32_t offset = uint32_t(c - r.first);
  if (offset >= r.count) return SurrogateWeight(c);
  uint32_t steps = r.step ? offset : 0;
  Weight w;
  w.kind = r.kind;
  w.weight = Advance(r.weight, r.weightLength, steps);
  w.accent.assign(r.accent, r.accent + r.accentLength);
  w.code = uint8_t(r.code + (r.kind == Kind::kKana ? 0 : steps));
  return w;
}

// The accent section as it grows: one position per character with a weight, 02 where a
// character has no accent of its own. `leading` counts modifier bytes that came before
// any accent, which do not count as positions for the ignored characters after them.
struct Accents {
  std::vector<uint8_t> bytes;
  size_t positions = 0;
  size_t leading = 0;

  void FillTo(size_t position) {
    if (positions < position) {
      bytes.insert(bytes.end(), position - positions, 0x02);
      positions = position;
    }
  }
};

// Kana flags, three to a byte from the high bits down, each byte starting at 0x80; flags
// of 3 at the end are left out. The suffix follows even when none remain.
void AppendKanaFlags(std::vector<uint8_t> flags, std::vector<uint8_t>& key) {
  while (!flags.empty() && flags.back() == 3) flags.pop_back();
  for (size_t i = 0; i < flags.size(); i += 3) {
    uint8_t byte = 0x80;
    for (size_t k = 0; k < 3 && i + k < flags.size(); ++k)
      byte |= uint8_t(flags[i + k] << (2 * (2 - k)));
    key.push_back(byte);
  }
  key.insert(key.end(), {0xFF, 0x02, 0x80, 0xFF, 0x80});
}

}  // namespace

Result<std::vector<uint8_t>> GeneralLegacyTextKey(const std::u16string& input, bool descending) {
  std::u16string text = input.substr(0, 255);
  while (!text.empty() && text.back() == u' ') text.pop_back();

  std::vector<uint8_t> key;
  std::optional<Accents> accents;
  std::vector<uint8_t> unprintables;
  std::vector<uint8_t> kanaFlags;
  size_t position = 0;  // characters that wrote weight bytes so far
  for (char16_t c : text) {
    std::optional<Weight> w = Lookup(c);
    if (!w) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%04X", unsigned(c));
      return Status::NotSupported(
          std::string("no General sort-order key is known for character U+") + hex);
    }
    const size_t at = position;
    if (w->kind == Kind::kIgnored) continue;
    if (!w->weight.empty()) {
      key.insert(key.end(), w->weight.begin(), w->weight.end());
      ++position;
    }
    if (w->kind == Kind::kSimple) continue;
    if (!w->accent.empty() || w->kind == Kind::kModifier) {
      if (!accents) accents.emplace();
      accents->FillTo(at);
      if (!w->accent.empty()) {
        accents->bytes.insert(accents->bytes.end(), w->accent.begin(), w->accent.end());
        ++accents->positions;
      } else if (!accents->bytes.empty()) {
        accents->bytes.back() = uint8_t(accents->bytes.back() + w->code);
      } else {
        accents->bytes.push_back(w->code);
        accents->leading = 1;
      }
    }
    if (w->kind == Kind::kUnprintable) {
      // Where it stood, counted in accent-section bytes once that section has begun.
      size_t where =
          accents ? accents->bytes.size() + (at - accents->positions) - accents->leading : at;
      uint16_t v = uint16_t(0x8000 | (7 + 4 * where));
      unprintables.insert(unprintables.end(), {uint8_t(v >> 8), uint8_t(v), 0x06, w->code});
    }
    if (w->kind == Kind::kKana) kanaFlags.push_back(w->code);
  }
  key.push_back(0x01);
  if (accents) {
    while (!accents->bytes.empty() && accents->bytes.back() <= 0x02) accents->bytes.pop_back();
    key.insert(key.end(), accents->bytes.begin(), accents->bytes.end());
  }
  if (!unprintables.empty() || !kanaFlags.empty()) {
    key.insert(key.end(), {0x01, 0x01});
    if (!kanaFlags.empty()) {
      AppendKanaFlags(kanaFlags, key);
      if (!unprintables.empty()) key.push_back(0xFF);
    }
    if (!unprintables.empty()) {
      key.push_back(0x01);
      key.insert(key.end(), unprintables.begin(), unprintables.end());
    }
  }
  if (descending) {
    key.push_back(0x00);
    for (uint8_t& b : key) b = uint8_t(~b);
  }
  key.push_back(0x00);
  return key;
}

}  // namespace jet
