/*
 * Holds a stock item by its set, row position and name, and finds it again by returning there and
 * comparing names.
 */
#include "taken_stock_item.h"

#include "store/columns.h"
#include "store/record_set.h"
#include "store/value_text.h"

namespace movements {

namespace stok = store::stok;

void TakenStockItem::remember(const std::shared_ptr<store::RecordSet>& set, int position) {
  forget();
  if (!set || position < 0) return;
  store::IgnoreErrors([&] {
    const QString code = set->TextAt(position, stok::kStokKod);
    const QString name = set->TextAt(position, stok::kStokAd);
    // Assigned only after both reads, so a failed read leaves the item forgotten, not half held.
    code_ = code;
    name_ = name;
    position_ = position;
    set_ = set;
  });
}

void TakenStockItem::forget() {
  set_.reset();
  position_ = -1;
  code_.clear();
  name_.clear();
}

store::RecordSet* TakenStockItem::locate() const {
  if (!set_) return nullptr;
  bool there = false;
  store::IgnoreErrors([&] {
    // Moves the set's own current record, which stays moved even when the name differs and null is
    // returned.
    set_->SetAbsolutePosition(position_);
    there = store::ValueText(set_->Field(stok::kStokAd)) == name_;
  });
  return there ? set_.get() : nullptr;
}

}  // namespace movements
