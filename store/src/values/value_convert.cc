/*
 * Carries values both ways between the engine's cells and QVariant. Reading is one step,
 * ToVariant, which picks the Qt type by the kind of cell. Writing starts at ToColumnValue: Convert
 * chooses a path by the variant's type, text goes through TextInto and numbers end in NumberInto,
 * then RequireWritable holds the result against the engine's value rules. What does not fit leaves
 * as a StoreError naming the column. Dates are day counts from kDayZero with the time as a
 * fraction, and the date helpers at the end share that origin.
 */
#include "value_convert.h"

#include <QLocale>
#include <QUuid>
#include <cmath>
#include <cstring>
#include <limits>

#include "jet/value_rules.h"
#include "messages.h"
#include "store/store_error.h"
#include "store/turkish_number.h"
#include "store/value_text.h"
#include "turkish_text.h"

namespace store {
namespace {

// Day 0 of the count: 1 January 1900 is day 2, and 29 December 1899 is day -1.
const QDate kDayZero(1899, 12, 30);

QString Name(const jet::Column& c) { return QString::fromStdString(c.name); }

// The magnitude is three 32-bit words, lowest first, so the loop starts at the highest and
// multiplies by 2^32 each time. Words {12345, 0, 0} with scale 2 give 123.45.
double DecimalToDouble(const jet::Decimal& d) {
  double m = 0;
  for (int i = 2; i >= 0; --i) m = m * 4294967296.0 + d.magnitude[i];
  m /= std::pow(10.0, d.scale);
  return d.negative ? -m : m;
}

// Whole numbers round halves to even, as everywhere in the program.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// A number (already parsed) into a numeric column, range-checked.
jet::Value NumberInto(double x, const NumberText* exact, const jet::Column& c) {
  // Rounds before checking: 255.4 fits a Byte as 255, while 255.5 becomes 256 and is refused. The
  // negated test also stops NaN, which fails both comparisons, before the cast to an integer.
  auto whole = [&](double lo, double hi) -> jet::Value {
    const double r = RoundHalfEven(x);
    if (!(r >= lo && r <= hi)) throw StoreError(msg::NumberTooLarge(Name(c)));
    return static_cast<int64_t>(r);
  };
  switch (c.type) {
    case jet::ColumnType::kByte:
      return whole(0, 255);
    case jet::ColumnType::kInteger:
      return whole(-32768, 32767);
    case jet::ColumnType::kLong:
      return whole(-2147483648.0, 2147483647.0);
    case jet::ColumnType::kSingle:  // beyond a Single stays double, for the rules to refuse
      if (std::fabs(x) > std::numeric_limits<float>::max()) return x;
      return static_cast<float>(x);
    case jet::ColumnType::kDouble:
      return x;
    case jet::ColumnType::kBoolean:
      return x != 0;
    case jet::ColumnType::kCurrency: {
      // From the typed digits when there are some, so "0,1" is exactly 1000/10000.
      double scaled = x * 10000.0;
      if (exact) {
        // Pads or cuts the decimals to the four a Currency keeps, so that joined to the whole
        // digits they form the scaled integer: "12,5" gives "12" + "5000", that is 125000.
        QString frac = (exact->fraction + QStringLiteral("0000")).left(4);
        QString digits = (exact->whole.isEmpty() ? QStringLiteral("0") : exact->whole) + frac;
        bool ok = false;
        const qlonglong v = digits.toLongLong(&ok);
        if (!ok) throw StoreError(msg::NumberTooLarge(Name(c)));
        scaled = static_cast<double>(v);
        const QString rest = exact->fraction.mid(4);
        int64_t s = v;
        if (!rest.isEmpty()) {  // halves to even beyond the fourth decimal
          const double tail = QLocale::c().toDouble(QStringLiteral("0.") + rest);
          // "1,00005" leaves 10000 and a tail of exactly 0.5, and stays because 10000 is even;
          // "1,00015" leaves 10001 and goes up to 10002. The sign is applied afterwards, so
          // negative amounts round the same way.
          if (tail > 0.5 || (tail == 0.5 && (s % 2) != 0)) ++s;
        }
        return jet::Currency{exact->negative ? -s : s};
      }
      // The bound lies a little under 2^63, so the cast below cannot overflow; NaN fails the test
      // as well.
      if (!(std::fabs(scaled) < 9.2e18)) throw StoreError(msg::NumberTooLarge(Name(c)));
      return jet::Currency{static_cast<int64_t>(RoundHalfEven(scaled))};
    }
    case jet::ColumnType::kNumeric: {
      jet::Decimal d;
      d.precision = c.precision ? c.precision : 18;
      d.scale = c.scale;
      const double m = RoundHalfEven(std::fabs(x) * std::pow(10.0, c.scale));
      // Checked after rounding: with precision 5 and scale 2, 999.99 gives 99999 and fits, while
      // 999.996 gives 100000 and is refused.
      if (!(m < std::pow(10.0, d.precision))) throw StoreError(msg::NumberTooLarge(Name(c)));
      d.negative = x < 0;
      // More than 19 digits can pass 64 bits, hence the wider type. The words are stored lowest
      // first, as DecimalToDouble reads them.
      const auto u = static_cast<unsigned __int128>(m);
      d.magnitude = {static_cast<uint32_t>(u), static_cast<uint32_t>(u >> 32),
                     static_cast<uint32_t>(u >> 64)};
      return d;
    }
    case jet::ColumnType::kDateTime:
      // The number is taken as a day count; its range is left to RequireWritable.
      return jet::DateTime{x};
    default:
      throw StoreError(msg::ColumnReadOnly(Name(c)));
  }
}

// Tries the formats in order and returns the first that fits the whole trimmed text. An invalid
// QDateTime means that none did.
QDateTime ParseTurkishDate(const QString& text) {
  static const char* const kFormats[] = {
      "d.M.yyyy H:mm:ss",    "d.M.yyyy H:mm", "d.M.yyyy", "d.M.yy",
      "d/M/yyyy H:mm:ss",    "d/M/yyyy",      "H:mm:ss",  "H:mm",
      "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"};
  const QString t = text.trimmed();
  for (const char* f : kFormats) {
    const QString format = QString::fromLatin1(f);
    QDateTime d = QDateTime::fromString(t, format);
    if (d.isValid()) return d;
    if (!format.contains(u'y')) {  // a time alone lies on day zero, as the file keeps it
      const QTime tm = QTime::fromString(t, format);
      if (tm.isValid()) return QDateTime(kDayZero, tm);
    }
  }
  return {};
}

// The order of the steps matters: text columns take the text untrimmed, then blanks alone become
// Null, then dates and the Boolean words are tried before the text is read as a number.
jet::Value TextInto(const QString& s, const jet::Column& c) {
  if (jet::HoldsText(c.type)) {
    // The column size counts two bytes per character, so a size of 100 allows 50. Only kText is
    // limited, and a size of 0 sets no limit.
    const int maxChars = c.size / 2;
    if (c.type == jet::ColumnType::kText && maxChars > 0 && s.size() > maxChars) {
      throw StoreError(msg::TextTooLong(Name(c), maxChars));
    }
    return s.toStdString();
  }
  if (s.trimmed().isEmpty()) return jet::Null{};
  if (c.type == jet::ColumnType::kDateTime) {
    const QDateTime d = ParseTurkishDate(s);
    if (!d.isValid()) throw StoreError(msg::NotADate(Name(c), s));
    return ToJetDate(d);
  }
  if (c.type == jet::ColumnType::kBoolean) {
    // Folding makes "HAYIR" match "hayır". Any other word falls through to the number reading,
    // where a nonzero number means true.
    const QString t = TurkishFold(s.trimmed());
    if (t == u"evet" || t == u"true" || t == u"doğru") return true;
    if (t == u"hayır" || t == u"false" || t == u"yanlış") return false;
  }
  const auto n = ParseTurkishNumber(s, {DigitGrouping::kBetweenDigits});
  if (!n) throw StoreError(msg::NotANumber(Name(c), s));
  // The digits go along with the double because kCurrency is built from them, free of binary
  // rounding.
  return NumberInto(n->ToDouble(), &*n, c);
}

// The same value bit for bit, so a stored NaN counts as kept.
bool SameValue(const jet::Value& a, const jet::Value& b) {
  if (a == b) return true;
  auto same = [&](auto kind) {
    using T = decltype(kind);
    // get_if gives null for another kind of value, so a float is never held equal to a double.
    const T* x = std::get_if<T>(&a);
    const T* y = std::get_if<T>(&b);
    return x && y && std::memcmp(x, y, sizeof(T)) == 0;
  };
  return same(double{}) || same(float{});
}

bool IsNaN(const jet::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return std::isnan(*d);
  if (const auto* f = std::get_if<float>(&v)) return std::isnan(*f);
  return false;
}

// Refuses a value the engine would not write, in the words of the other box messages.
void RequireWritable(const jet::Value& value, const jet::Column& c, const QVariant& typed,
                     const jet::Value* stored) {
  const jet::ValueFault fault = jet::FaultOf(c.type, value);
  if (fault == jet::ValueFault::kNone || (stored && SameValue(*stored, value))) return;
  switch (fault) {
    case jet::ValueFault::kNotFinite:
      if (IsNaN(value)) throw StoreError(msg::NotANumber(Name(c), typed.toString()));
      throw StoreError(msg::NumberTooLarge(Name(c)));  // an infinity: a number past all others
    case jet::ValueFault::kOutOfRange:
      throw StoreError(msg::NumberTooLarge(Name(c)));
    case jet::ValueFault::kDateOutOfRange:
      throw StoreError(msg::DateOutOfRange(Name(c), ValueText(typed)));
    case jet::ValueFault::kNulInText:
      throw StoreError(msg::TextHasNul(Name(c)));
    case jet::ValueFault::kNone:
      break;
  }
}

// Declared early because ToColumnValue calls it ahead of its definition; both unnamed namespaces
// are the same one within a source file.
jet::Value Convert(const QVariant& v, const jet::Column& c);

}  // namespace

QVariant ToVariant(const jet::Value& v) {
  return std::visit(
      [](const auto& x) -> QVariant {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, jet::Null>) {
          return QVariant();
        } else if constexpr (std::is_same_v<T, bool>) {
          return x;
        } else if constexpr (std::is_same_v<T, int64_t>) {
          return static_cast<qlonglong>(x);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          // Widening a float is exact, so writing the number back to a Single column gives the
          // same value.
          return static_cast<double>(x);
        } else if constexpr (std::is_same_v<T, jet::Currency>) {
          return static_cast<double>(x.scaled) / 10000.0;
        } else if constexpr (std::is_same_v<T, jet::DateTime>) {
          return FromJetDate(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return QString::fromStdString(x);
        } else if constexpr (std::is_same_v<T, jet::Bytes>) {
          return QByteArray(reinterpret_cast<const char*>(x.data()),
                            static_cast<qsizetype>(x.size()));
        } else if constexpr (std::is_same_v<T, jet::Guid>) {
          return QUuid::fromRfc4122(QByteArrayView(x.bytes.data(), 16)).toString();
        } else {
          // What remains is the decimal; a new kind added to jet::Value would arrive here too and
          // needs its own branch.
          return DecimalToDouble(x);
        }
      },
      v);
}

jet::Value ToColumnValue(const QVariant& v, const jet::Column& c, const jet::Value* stored) {
  jet::Value value = Convert(v, c);
  // The original variant goes along so that a refusal can quote what was entered.
  RequireWritable(value, c, v, stored);
  return value;
}

namespace {

jet::Value Convert(const QVariant& v, const jet::Column& c) {
  // Null is settled before the flags are tested, so a column refused below still takes a null.
  if (!v.isValid() || v.isNull()) return jet::Null{};
  if ((c.flags & 0x04) != 0 || (c.flags & 0x40) != 0)
    throw StoreError(msg::ColumnReadOnly(Name(c)));
  switch (v.typeId()) {
    case QMetaType::QString:
      return TextInto(v.toString(), c);
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
      const QDateTime t = v.toDateTime();
      if (c.type == jet::ColumnType::kDateTime) return ToJetDate(t);
      if (jet::HoldsText(c.type)) {
        return TextInto(
            QLocale(QLocale::Turkish, QLocale::Turkey).toString(t, QLocale::ShortFormat), c);
      }
      // A date in a number column becomes its day count: noon on 1 January 1900 is 2.5, which a
      // whole-number column rounds to 2.
      return NumberInto(ToJetDate(t).days, nullptr, c);
    }
    case QMetaType::Bool:
      if (jet::HoldsText(c.type))
        return TextInto(v.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır"), c);
      return NumberInto(v.toBool() ? 1 : 0, nullptr, c);
    case QMetaType::QByteArray:
      if (c.type == jet::ColumnType::kBinary || c.type == jet::ColumnType::kOle) {
        const QByteArray b = v.toByteArray();
        return jet::Bytes(b.begin(), b.end());
      }
      return TextInto(QString::fromUtf8(v.toByteArray()), c);
    default:
      break;
  }
  bool ok = false;
  const double x = v.toDouble(&ok);
  if (!ok) return TextInto(v.toString(), c);
  // Passes through TextInto so that the column's length limit holds for numbers as well.
  if (jet::HoldsText(c.type)) return TextInto(FormatTurkishNumber(x), c);
  return NumberInto(x, nullptr, c);
}

}  // namespace

// Six in the morning on 29 December 1899 is day -1 with fraction 0.25, stored as -1.25;
// FromJetDate splits it the same way.
jet::DateTime ToJetDate(const QDateTime& t) {
  const double days = static_cast<double>(kDayZero.daysTo(t.date()));
  const double frac = t.time().msecsSinceStartOfDay() / 86400000.0;
  // Before day zero the fraction keeps the day's sign, as the file format wants.
  return jet::DateTime{days < 0 ? days - frac : days + frac};
}

QDateTime FromJetDate(jet::DateTime d, Qt::TimeSpec spec) {
  const double whole = std::trunc(d.days);
  const double frac = std::fabs(d.days - whole);
  const auto ms = static_cast<int>(std::llround(frac * 86400000.0));
  // A fraction just under a full day can round to 86400000 ms, which is no valid QTime; it is held
  // at the last millisecond of the same day.
  return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)),
                   QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999)), spec);
}

// Truncates toward zero as FromJetDate does: -1.25 belongs to day -1, where rounding down would
// give -2.
qint64 DayNumber(jet::DateTime d) { return static_cast<qint64>(std::trunc(d.days)); }

qint64 DayNumber(const QDate& date) { return kDayZero.daysTo(date); }

QDate DateOfDay(qint64 day) { return kDayZero.addDays(day); }

}  // namespace store
