/*
 * Keeps the fixed table of reports, with lookups by kind and by name, and turns a cell's value
 * into the text shown for its kind. The PDF's cells get their text from ShownText, and the
 * screen's buttons and the file names take their titles from the table.
 */
#include "reports/report.h"

#include <array>

#include "store/turkish_number.h"

namespace reports {
namespace {

const std::array<ReportInfo, 5>& Infos() {
  // Built on the first call and kept until the program ends, so the references and the span given
  // out stay valid.
  static const std::array<ReportInfo, 5> infos{{
      {ReportKind::kDailySales, "gunluk-satis", QStringLiteral("Günlük Satış"), true, false, true},
      {ReportKind::kStockStatus, "stok-durumu", QStringLiteral("Stok Durumu"), false, false, false},
      {ReportKind::kAccountBalances, "cari-bakiyeler", QStringLiteral("Cari Bakiyeler"), false,
       false, false},
      {ReportKind::kAccountStatement, "cari-ekstre", QStringLiteral("Cari Ekstre"), true, true,
       false},
      {ReportKind::kTopSellers, "en-cok-satanlar", QStringLiteral("En Çok Satanlar"), true, false,
       true},
  }};
  return infos;
}

}  // namespace

std::span<const ReportInfo> AllReports() { return Infos(); }

const ReportInfo& InfoOf(ReportKind kind) {
  for (const ReportInfo& info : Infos())
    if (info.kind == kind) return info;
  // A kind missing from the table gets the first entry, so callers need no check.
  return Infos()[0];
}

std::optional<ReportKind> ReportNamed(const QString& name) {
  for (const ReportInfo& info : Infos())
    if (name == QLatin1String(info.name)) return info.kind;
  return std::nullopt;
}

QString ShownText(const QVariant& value, CellKind kind) {
  // Without this an empty number or count would be shown as zero.
  if (value.isNull()) return {};
  switch (kind) {
    case CellKind::kNumber:
      return store::FormatTurkishNumber(value.toDouble(), {.grouped = true, .decimals = 2});
    case CellKind::kCount:
      return store::FormatTurkishNumber(value.toDouble(), {.grouped = true, .decimals = 0});
    case CellKind::kDay:
      return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case CellKind::kMoment:
      return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case CellKind::kText:
      break;
  }
  return value.toString();
}

}  // namespace reports
