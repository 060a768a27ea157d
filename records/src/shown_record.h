// The record a screen shows: remembered by a take or a new-record save, forgotten when the
// screen is blanked. Edits and picture changes go to this record, not to the data source's
// current one, which later searches, steps and clicks move while the boxes stay as they are.
#pragma once

#include <QWidget>
#include <memory>

#include "store/record_set.h"

namespace records {

class ShownRecord {
 public:
  // Remembers the current record of `set` (the set is held: it stays usable after a refresh).
  void Remember(const std::shared_ptr<store::RecordSet>& set);
  // Remembers the record the last Update of an AddNew on `set` stored.
  void RememberAdded(const std::shared_ptr<store::RecordSet>& set);
  void Forget();
  bool has() const { return set_ != nullptr; }

  // Puts the held set on the remembered record and starts changing it (throws StoreError).
  store::RecordSet& BeginEdit();
  // When nothing is remembered: tells the user so (message box) and gives false.
  bool CheckShown(QWidget* parent) const;

 private:
  std::shared_ptr<store::RecordSet> set_;
  int position_ = -1;
};

}  // namespace records
