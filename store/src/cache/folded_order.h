// The letter-by-letter order of folded texts (TurkishFold) in which a begins-with find can
// binary-search: each letter stands where Turkish order puts it alone (ç after c, ı before i,
// blanks and marks before digits, digits before letters), and a shorter text before the
// texts it begins. All texts beginning with one prefix stand together in this order, which
// the collator's own order does not promise; a row order is searched this way only once its
// folded texts are checked to stand sorted in it (SnapshotView::FindBeginning).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace store {

class FoldedOrder {
 public:
  // Three-way: negative when `a` comes first, 0 for equal texts.
  int Compare(std::u16string_view a, std::u16string_view b);

 private:
  // Two different letters, by the collator, once per pair (ties go by code unit).
  int CompareLetters(char16_t a, char16_t b);
  std::unordered_map<uint32_t, int8_t> letters_;
};

}  // namespace store
