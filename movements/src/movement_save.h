// Storing a movement line and deleting a movement row. The line's StokHareket row (with the
// item's StokKod) and the named stock item's new cost, price, totals and quantity on hand are
// written in one transaction on DataStok.Mdb, and so are a delete and its undoing of them:
// all or nothing. The save knows no widget: it takes the line as a value and answers with
// its outcome, which the screen shows. The delete's failures arrive as store::StoreError
// (the caller runs inside screens::RunHandler).
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "store/store_error.h"

class QDateTime;

namespace screens {
class HeldRecord;
class ScreenHost;
}  // namespace screens

namespace store {
class DataSource;
class RecordSet;
}  // namespace store

namespace movements {

// A sale or purchase line as the panel shows it: the five boxes' texts, the amount's, and
// the kind chosen.
struct MovementLine {
  QString account, item, quantity, price, cost, amount;
  bool sale = true;
};

// What saving a line or a count came to. Refused: nothing was tried, `message` says what the
// line lacks. Unchanged: a count equal to the quantity on hand, nothing stored, `message`
// says so. Failed: the store refused, nothing of the line is stored and its pending changes
// are dropped; `error` carries the store's sentence.
struct SaveOutcome {
  enum class Kind { kSaved, kRefused, kUnchanged, kFailed };
  Kind kind = Kind::kSaved;
  QString message;
  std::optional<store::StoreError> error;
};

// Checks that `line` names an account, a number quantity and the held stock item (`item`,
// held with its name as identity), then stores it through `movements` (DataStokHar):
// appends the row (Tarih `now` to the whole second, as the grid shows it) and edits the item,
// in one store::TransactionScope.
SaveOutcome SaveMovementLine(store::DataSource& movements, const MovementLine& line,
                             const screens::HeldRecord& item, const QDateTime& now);

// A StokHareket row's values before its time, kind and item code: texts read the Turkish
// way, or values.
struct MovementRowValues {
  QVariant account, item, quantity, price, cost, amount;
};

// The steps every movement save shares, inside the store::TransactionScope that names both
// sets: appends the row (Tarih `now` to the whole second, as the grid shows it; `sale` the
// kind; the item's StokKod from `stock`'s current record), and adds a line's quantity to the
// item's bought or sold total as stored at that moment. Failures throw store::StoreError.
void AppendMovementRow(store::RecordSet& movements, store::RecordSet& stock,
                       const MovementRowValues& values, bool sale, const QDateTime& now);
void AddLineToTotal(store::RecordSet& stock, double quantity, bool sale);

enum class DeleteOutcome {
  kNothing,           // no current row, or the row's code names several items: nothing done
  kDeleted,           // the row is gone and its item's totals and quantity on hand undone
  kDeletedTotalsKept  // the row is gone; it names no item found, so no total changed
};

// Deletes DataStokHar's current row and takes its line back from the item its StokKod
// names (the bought or sold total and the quantity on hand, added to as stored), in one
// transaction on DataStok.Mdb; then moves to the next row, if any is left. A row whose
// code several items hold is not deleted (after a message): which item it moved is unknown.
DeleteOutcome DeleteMovementRow(screens::ScreenHost& host);

}  // namespace movements
