// The sale sums of "En Çok Satanlar" per item code, in one flat table probed in place. A
// sale line costs one look-up touching one cache line (the slot holds the hash, the code's
// bytes and both sums), where a node-based map walked the bucket, the node before and the
// node: at 100,000 item codes, three cache misses a line were most of the report's cost.
// Lines are taken in batches whose slots are fetched from memory together before any is
// looked at, so the batch waits for memory about once rather than once a line. The table
// doubles past half full, so a code not on the items list still finds its place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

class SalesByCode {
 public:
  struct alignas(64) Sold {
    uint64_t hash = 0;  // 0: an empty slot
    std::string code;
    double quantity = 0, amount = 0;
    uint32_t name = 0;  // into the names
    bool named = false;
  };

  // Room for `codes` codes before the table first grows.
  explicit SalesByCode(size_t codes);

  // Adds a sale line of `code`. A code's name is the first that is not empty.
  void Add(std::string_view code, std::string_view name, double quantity, double amount);
  // Adds the lines still in the batch: before the sums are read.
  void Flush();

  size_t size() const { return size_; }
  const std::string& nameOf(const Sold& s) const { return names_[s.name]; }
  // Every code sold, in no order (after Flush).
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Sold& s : slots_)
      if (s.hash != 0) visit(s);
  }

 private:
  struct Line {
    uint64_t hash = 0;
    std::string code, name;  // their buffers are used again by the next batches
    double quantity = 0, amount = 0;
  };
  static constexpr size_t kBatch = 32;

  Sold& At(uint64_t hash, std::string_view code, std::string_view name);
  void Grow();

  std::vector<Sold> slots_;  // a power of two
  std::vector<std::string> names_;
  size_t size_ = 0;
  std::vector<Line> batch_{kBatch};
  size_t pending_ = 0;
};

}  // namespace reports
