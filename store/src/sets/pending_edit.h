// A record being added or edited through a set, from AddNew or Edit until Update saves it,
// or CancelUpdate or a move drops it: its values as the boxes set them and, for an edit, the
// row as the set read it and the amounts added to totals, so that Update writes the edit
// over the row as stored at that moment (MergeInto) and not over the row as read.
#pragma once

#include <QVariant>
#include <cstdint>
#include <map>
#include <vector>

#include "jet/database.h"

namespace store {

struct PendingEdit {
  bool adding = false;
  uint32_t index = 0;  // an edit: the row being edited
  std::vector<jet::Value> values;
  std::vector<jet::Value> read;     // an edit: the row as the set read it
  std::map<int, double> additions;  // AddToField amounts, applied to the stored row

  static PendingEdit Adding(size_t columns);
  static PendingEdit Editing(uint32_t index, const std::vector<jet::Value>& row);

  // Column `ordinal` takes `value`, converted to the column's type; `stored` (an edit: the
  // row's value now) may be kept even where no box would be allowed to write it.
  void Set(int ordinal, const QVariant& value, const jet::Column& column, const jet::Value* stored);
  // Adds `amount` to a number column; throws StoreError for another type.
  void Add(int ordinal, double amount, const jet::Column& column);
  // Puts the edit over `stored`, the row as stored now: the columns the edit changed, and
  // the added amounts on the stored totals. False when a column the edit changed was
  // changed elsewhere since the set read the row.
  bool MergeInto(std::vector<jet::Value>& stored, const std::vector<jet::Column>& columns) const;
};

}  // namespace store
