// Storing a movement line and deleting a movement row. The line's StokHareket row (with the
// item's StokKod) and the named stock item's new cost, price and totals are written in one
// transaction on DataStok.Mdb: all or nothing. Failures arrive as store::StoreError (the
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

// Deletes DataStokHar's current row and moves to the next one, if any is left; false and
// nothing done when there is no current row. No confirmation; the item's totals stay as
// they are.
bool DeleteMovementRow(screens::ScreenHost& host);

}  // namespace movements
