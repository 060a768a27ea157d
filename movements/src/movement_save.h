// Storing a movement line and deleting a movement row. The line's StokHareket row (with the
// item's StokKod) and the named stock item's new cost, price and totals are written in one
// transaction on DataStok.Mdb: all or nothing. Failures arrive as store::StoreError (the
// caller runs inside screens::RunHandler); a line without an account or an item stores nothing.
#pragma once

namespace screens {
class ScreenHost;
}

namespace movements {

struct MovementPanel;
class TakenStockItem;

// Steps up to the commit. False (after a message) when the line names no account or item.
bool StoreMovementLine(screens::ScreenHost& host, const MovementPanel& panel,
                       const TakenStockItem& item);

// Deletes DataStokHar's current row and moves to the next; nothing when there is no
// current row. No confirmation; the item's totals stay as they are.
void DeleteMovementRow(screens::ScreenHost& host);

}  // namespace movements
