// Where a row lives: its original data page and slot. It names a row to the public
// Database (Insert, Update, Delete, TableSnapshot) and to every layer below it alike,
// which include this header rather than the façade.
#pragma once

#include <compare>
#include <cstdint>

namespace jet {

// A relocated row keeps its RowId: the slot holds a pointer to the row's body.
struct RowId {
  uint32_t page = 0;
  uint16_t slot = 0;
  bool operator==(const RowId&) const = default;
  auto operator<=>(const RowId&) const = default;
};

}  // namespace jet
