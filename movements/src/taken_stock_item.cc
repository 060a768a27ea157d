#include "taken_stock_item.h"

#include "store/data_source.h"
#include "store/value_text.h"

namespace movements {
namespace {

const QString kCode = QStringLiteral("StokKod");
const QString kName = QStringLiteral("StokAd");

}  // namespace

void TakenStockItem::rememberCurrent(store::DataSource& dataStok, const QString& shownName) {
  forget();
  const std::shared_ptr<store::RecordSet> set = dataStok.Recordset();
  if (!set || shownName.isEmpty()) return;
  store::IgnoreErrors([&] {
    const int position = set->AbsolutePosition();
    if (position < 0 || store::ValueText(set->Field(kName)) != shownName) return;
    code_ = store::ValueText(set->Field(kCode));
    name_ = shownName;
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
    set_->SetAbsolutePosition(position_);
    there = store::ValueText(set_->Field(kName)) == name_;
  });
  return there ? set_.get() : nullptr;
}

}  // namespace movements
