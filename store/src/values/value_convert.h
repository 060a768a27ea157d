// Between the engine's cells and the values the screens handle. Reading gives QVariant
// (null for no value, QString, double, qlonglong, bool, QDateTime); writing converts what a
// screen hands over, mostly text from a box, to the column's type the Turkish way, and
// throws StoreError with a short Turkish message when it does not fit.
#pragma once

#include <QDateTime>
#include <QVariant>

#include "jet/schema.h"
#include "jet/value.h"
#include "store/jet_dates.h"

namespace store {

QVariant ToVariant(const jet::Value& v);

// "" is a zero-length text in a Text or Memo column and no value (NULL) in any other;
// a null QVariant is no value everywhere. The value must be one the engine writes
// (jet/value_rules.h: finite numbers, dates of years 100 to 9999, text without NUL) unless
// it is `stored`, the column's value as the record holds it, which an edit may keep.
jet::Value ToColumnValue(const QVariant& v, const jet::Column& column,
                         const jet::Value* stored = nullptr);

}  // namespace store
