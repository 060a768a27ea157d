/*
 * Keeps a record as a set plus a position in it, so an edit can return there after the set has
 * moved; both change together, and a null set_ means nothing is shown.
 */
#include "shown_record.h"

#include "toolkit/ui.h"

namespace records {

void ShownRecord::Remember(const std::shared_ptr<store::RecordSet>& set) {
  const int position = set ? set->AbsolutePosition() : -1;
  if (position < 0) return Forget();
  set_ = set;
  position_ = position;
}

void ShownRecord::RememberAdded(const std::shared_ptr<store::RecordSet>& set) {
  // The set keeps a stored new record at its end.
  if (!set || set->RecordCount() == 0) return Forget();
  set_ = set;
  // Positions start at 0: of three records, the added one is at 2.
  position_ = set->RecordCount() - 1;
}

void ShownRecord::Forget() {
  set_.reset();
  position_ = -1;
}

store::RecordSet& ShownRecord::BeginEdit() {
  if (!set_) throw store::StoreError(QStringLiteral("Ekranda gösterilen bir kayıt yok."));
  // The move comes first because Edit opens the set's current record.
  set_->SetAbsolutePosition(position_);
  set_->Edit();
  return *set_;
}

bool ShownRecord::CheckShown(QWidget* parent) const {
  if (set_) return true;
  toolkit::ShowMessage(parent, QStringLiteral("Önce listeden bir kayıt seçin."));
  return false;
}

}  // namespace records
