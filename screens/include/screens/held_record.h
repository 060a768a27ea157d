// A record a screen holds on to: the record set it came from (held, so it stays readable
// after the data source re-opens) and the record's position there. The customer and stock
// screens hold the record they show, the sale screen the stock item its line names; later
// searches, steps and clicks move the data source's current record, never the held one.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace store {
class RecordSet;
}  // namespace store

namespace screens {

class HeldRecord {
 public:
  // Holds the record at `position` of `set` (nothing, when there is none there). With
  // `identity`, a column whose text the record shows now, locate() finds the record only
  // while that text still stands at the position.
  void hold(const std::shared_ptr<store::RecordSet>& set, int position, int identity = -1);
  // Holds the current record of `set`.
  void holdCurrent(const std::shared_ptr<store::RecordSet>& set);
  // Holds the record the last Update of an AddNew on `set` stored (the set keeps it at its
  // end).
  void holdAdded(const std::shared_ptr<store::RecordSet>& set);
  void forget();
  bool held() const { return set_ != nullptr; }

  // The text of column `ordinal` of the held record as it was held; "" when none is held.
  QString heldText(int ordinal) const;
  // The held set standing on the record; nullptr when none is held or the row there no
  // longer shows the identity text.
  store::RecordSet* locate() const;
  // Puts the held set on the record and starts changing it (throws StoreError, also when
  // nothing is held).
  store::RecordSet& beginEdit();
  // When nothing is held: tells the user to choose a record from the list first (message
  // box) and gives false.
  bool checkHeld(QWidget* parent) const;

 private:
  std::shared_ptr<store::RecordSet> set_;
  int position_ = -1;
  int identity_ = -1;
  QString identityText_;
};

}  // namespace screens
