// An account's statement read from the two record sets that hold its lines: its movements
// (StokHareket rows of its title) and its collections and payments (CariHareket rows of its
// code), in date order with the running balance, and its totals. Each cash line keeps its
// position in the cash lines' set (StatementLine::row); a movement has none.
#pragma once

#include <vector>

#include "ledger/account_rules.h"

namespace store {
class RecordSet;
}  // namespace store

namespace ledger {

struct Statement {
  std::vector<StatementLine> lines;
  AccountTotals totals;
};

// Throws store::StoreError when a set cannot be read.
Statement ReadStatement(store::RecordSet& movements, store::RecordSet& cashLines);

}  // namespace ledger
