/*
 * Orders two texts by the first letter where they differ, asking the collator once per pair of
 * letters and remembering the answer for both directions.
 */
#include "folded_order.h"

#include <QString>
#include <algorithm>

#include "turkish_text.h"

namespace store {

int FoldedOrder::Compare(std::u16string_view a, std::u16string_view b) {
  const auto [at, bt] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (at != a.end() && bt != b.end()) return CompareLetters(*at, *bt);
  // No letter differs, so one text begins the other: "ab" against "abc" gives 0 - 1 = -1, equal
  // texts 0.
  return (at == a.end() ? 0 : 1) - (bt == b.end() ? 0 : 1);
}

int FoldedOrder::CompareLetters(char16_t a, char16_t b) {
  const uint32_t key = uint32_t{a} << 16 | b;
  if (const auto it = letters_.find(key); it != letters_.end()) return it->second;
  int r = TurkishCompare(QString(QChar(a)), QString(QChar(b)));
  if (r == 0) r = a < b ? -1 : 1;  // one place for each letter, so the order is total
  const int8_t sign = r < 0 ? -1 : 1;
  letters_.emplace(key, sign);
  letters_.emplace(uint32_t{b} << 16 | a, static_cast<int8_t>(-sign));
  return sign;
}

}  // namespace store
