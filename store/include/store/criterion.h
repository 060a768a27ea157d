// A FindFirst criterion: a named text column equals, or begins with, a literal text.
// "Begins with" ignores letter case the Turkish way (I/ı, İ/i); "equals" is exact.
#pragma once

#include <QString>

namespace store {

struct Criterion {
  enum class Op { kEquals, kBeginsWith };
  QString column;
  Op op = Op::kEquals;
  QString text;

  static Criterion Equals(const QString& c, const QString& t) { return {c, Op::kEquals, t}; }
  static Criterion BeginsWith(const QString& c, const QString& t) {
    return {c, Op::kBeginsWith, t};
  }
};

}  // namespace store
