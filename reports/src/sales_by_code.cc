/*
 * Sums quantities and amounts per item code in an open-addressing table with linear probing. Add
 * only queues a line and prefetches its slot; Flush applies the queue through At, which finds or
 * creates the code's slot and has Grow double the table when it would pass half full. A caller
 * must Flush before reading the sums.
 */
#include "sales_by_code.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace reports {
namespace {

// Never 0, which marks an empty slot.
uint64_t HashOf(std::string_view code) { return std::hash<std::string_view>{}(code) | 1; }

}  // namespace

SalesByCode::SalesByCode(size_t codes) : slots_(std::bit_ceil(std::max<size_t>(16, codes * 2))) {}

void SalesByCode::Add(std::string_view code, std::string_view name, double quantity,
                      double amount) {
  Line& line = batch_[pending_++];
  line.hash = HashOf(code);
  line.code.assign(code);
  line.name.assign(name);
  line.quantity = quantity;
  line.amount = amount;
  __builtin_prefetch(&slots_[line.hash & (slots_.size() - 1)], 1);
  if (pending_ == kBatch) Flush();
}

void SalesByCode::Flush() {
  for (size_t i = 0; i < pending_; ++i) {
    Line& line = batch_[i];
    Sold& s = At(line.hash, line.code, line.name);
    s.quantity += line.quantity;
    s.amount += line.amount;
  }
  pending_ = 0;
}

SalesByCode::Sold& SalesByCode::At(uint64_t hash, std::string_view code, std::string_view name) {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Sold& s = slots_[i];
    if (s.hash == hash && s.code == code) {
      if (!s.named && !name.empty()) {
        names_[s.name] = name;
        s.named = true;
      }
      return s;
    }
    if (s.hash != 0) continue;
    // With 16 slots the ninth code gives (8 + 1) * 2 = 18, so the table doubles. The empty slot
    // found is then out of date, and the search starts again.
    if ((size_ + 1) * 2 > slots_.size()) {
      Grow();
      return At(hash, code, name);
    }
    s.hash = hash;
    s.code = code;
    s.name = uint32_t(names_.size());
    names_.emplace_back(name);
    s.named = !name.empty();
    ++size_;
    return s;
  }
}

void SalesByCode::Grow() {
  std::vector<Sold> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  // The codes differ already, so each needs just a free slot; name indexes and size_ stay valid.
  for (Sold& s : old) {
    if (s.hash == 0) continue;
    size_t i = s.hash & mask;
    while (slots_[i].hash != 0) i = (i + 1) & mask;
    slots_[i] = std::move(s);
  }
}

}  // namespace reports
