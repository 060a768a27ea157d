// Storing a movement line and deleting a movement row. The line's StokHareket row (with the
// item's StokKod) and the named stock item's new cost, price, totals and quantity on hand are
// written in one transaction on DataStok.Mdb, and so are a delete and its undoing of them:
// all or nothing. Failures arrive as store::StoreError (the
// caller runs inside screens::RunHandler); a line without an account or an item stores nothing.
#pragma once

class QDateTime;

namespace screens {
class ScreenHost;
}

namespace movements {

struct MovementPanel;
class TakenStockItem;

// Steps up to the commit; the row's Tarih is `now` to the whole second, as the grid shows
// it. False (after a message) when the line names no account or item.
bool StoreMovementLine(screens::ScreenHost& host, const MovementPanel& panel,
                       const TakenStockItem& item, const QDateTime& now);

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
