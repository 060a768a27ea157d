// Storing a count of one stock item (carried-over stock, a shelf counted): one StokHareket
// row that brings the item's quantity on hand (Adet) to the count, and the item's totals
// and Adet, in one transaction on DataStok.Mdb. The difference is taken from Adet as the
// file stores it under the transaction's write lock, not as the screen showed it at the
// take, so another program's sale in between is counted, never overwritten. Knows no widget.
#pragma once

#include <QString>
#include <optional>

#include "movement_save.h"

class QDateTime;

namespace screens {
class HeldRecord;
}  // namespace screens

namespace store {
class DataSource;
}  // namespace store

namespace movements {

// The account title of a count's row: carried-over stock for an item with no movement
// yet, a count otherwise.
inline const QString kCarriedOverTitle = QStringLiteral("DEVİR");
inline const QString kCountTitle = QStringLiteral("SAYIM");

// The counted quantity typed (the number boxes' rule), or the Turkish sentence that says why
// it is none: empty, not a number, below zero, or too large to be kept exactly.
struct CountReading {
  std::optional<double> count;
  QString refusal;
};
CountReading ReadCount(const QString& typed);

// Checks the count and the held item (`item`, held with its name as identity), then in one
// store::TransactionScope over `movements` (DataStokHar) and the item: reads the item as
// stored; when the count equals its Adet, stores nothing and answers unchanged; else appends the
// row (a purchase-side row, Satis 0, for a count above Adet, a sale-side one below; Miktar the
// difference, Fiyat and gFiyat the item's cost, Tutar their product; CariUnvan kCarriedOverTitle or
// kCountTitle; Tarih `now`), adds the difference to the bought or sold total and sets Adet to the
// count.
SaveOutcome SaveStockCount(store::DataSource& movements, const QString& typed,
                           const screens::HeldRecord& item, const QDateTime& now);

}  // namespace movements
