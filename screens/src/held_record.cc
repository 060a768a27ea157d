/*
 * Remembers one record by its set and position, optionally with the text of an identity column, so
 * that it can be read, found again or edited after the set has moved on. An empty set pointer
 * means nothing is held.
 */
#include "screens/held_record.h"

#include "store/record_set.h"
#include "store/store_error.h"
#include "toolkit/ui.h"

namespace screens {

void HeldRecord::hold(const std::shared_ptr<store::RecordSet>& set, int position, int identity) {
  forget();
  if (!set || position < 0) return;
  store::IgnoreErrors([&] {
    identityText_ = identity >= 0 ? set->TextAt(position, identity) : QString();
    identity_ = identity;
    position_ = position;
    // Assigned last: if reading the identity text throws, nothing is held, rather than half a
    // record.
    set_ = set;
  });
}

void HeldRecord::holdCurrent(const std::shared_ptr<store::RecordSet>& set) {
  hold(set, set ? set->AbsolutePosition() : -1);
}

void HeldRecord::holdAdded(const std::shared_ptr<store::RecordSet>& set) {
  // Takes the last row as the added one: 5 records give position 4, and an empty set gives -1,
  // which holds nothing.
  hold(set, set ? set->RecordCount() - 1 : -1);
}

void HeldRecord::forget() {
  set_.reset();
  position_ = -1;
  identity_ = -1;
  identityText_.clear();
}

QString HeldRecord::heldText(int ordinal) const {
  QString text;
  if (set_) store::IgnoreErrors([&] { text = set_->TextAt(position_, ordinal); });
  return text;
}

store::RecordSet* HeldRecord::locate() const {
  if (!set_) return nullptr;
  bool there = false;
  store::IgnoreErrors([&] {
    set_->SetAbsolutePosition(position_);
    there = identity_ < 0 || set_->TextAt(position_, identity_) == identityText_;
  });
  // A failed move and a changed identity text both end as null.
  return there ? set_.get() : nullptr;
}

store::RecordSet& HeldRecord::beginEdit() {
  if (!set_) throw store::StoreError(QStringLiteral("Ekranda gösterilen bir kayıt yok."));
  set_->SetAbsolutePosition(position_);
  set_->Edit();
  return *set_;
}

bool HeldRecord::checkHeld(QWidget* parent) const {
  if (set_) return true;
  toolkit::ShowMessage(parent, QStringLiteral("Önce listeden bir kayıt seçin."));
  return false;
}

}  // namespace screens
