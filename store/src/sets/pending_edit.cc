/*
 * Collects one row's new values and, at save time, merges them into the row the file then holds.
 * Set and Add both update values, which the set shows; Add also sums its amounts in additions, so
 * MergeInto can apply them to a number changed meanwhile.
 */
#include "pending_edit.h"

#include "messages.h"
#include "store/store_error.h"
#include "store/value_text.h"
#include "value_convert.h"

namespace store {

namespace {

double NumberOrZero(const jet::Value& v) { return jet::IsNull(v) ? 0.0 : ToVariant(v).toDouble(); }

bool HoldsNumbers(const jet::Column& c) {
  using T = jet::ColumnType;
  switch (c.type) {
    case T::kByte:
    case T::kInteger:
    case T::kLong:
    case T::kCurrency:
    case T::kSingle:
    case T::kDouble:
    case T::kNumeric:
      return true;
    default:
      return false;
  }
}

}  // namespace

PendingEdit PendingEdit::Adding(size_t columns) {
  return {true, 0, std::vector<jet::Value>(columns, jet::Null{}), {}, {}};
}

// The row is kept twice: values takes the changes, while read stays as the baseline MergeInto
// compares with.
PendingEdit PendingEdit::Editing(uint32_t index, const std::vector<jet::Value>& row) {
  return {false, index, row, row, {}};
}

void PendingEdit::Set(int ordinal, const QVariant& value, const jet::Column& column,
                      const jet::Value* stored) {
  values[ordinal] = ToColumnValue(value, column, stored);
  additions.erase(ordinal);  // a value set replaces what was added before
}

void PendingEdit::Add(int ordinal, double amount, const jet::Column& column) {
  if (!HoldsNumbers(column)) {
    throw StoreError(msg::NotANumber(QString::fromStdString(column.name),
                                     ValueText(ToVariant(values[ordinal]))));
  }
  jet::Value& shown = values[ordinal];
  shown = ToColumnValue(NumberOrZero(shown) + amount, column);
  additions[ordinal] += amount;
}

// On false, stored may already be partly merged, so the caller must not write it.
bool PendingEdit::MergeInto(std::vector<jet::Value>& stored,
                            const std::vector<jet::Column>& columns) const {
  for (size_t c = 0; c < stored.size(); ++c) {
    const int ordinal = static_cast<int>(c);
    if (const auto added = additions.find(ordinal); added != additions.end()) {
      // Read 10, added 5, stored now 12: 17 is written, and no conflict is reported.
      stored[c] = ToColumnValue(NumberOrZero(stored[c]) + added->second, columns[c]);
    } else if (values[c] != read[c]) {
      // A column left as read never gets this far, so another program's new value in it survives.
      if (stored[c] != read[c]) return false;  // both changed it: theirs would be lost
      stored[c] = values[c];
    }
  }
  return true;
}

}  // namespace store
