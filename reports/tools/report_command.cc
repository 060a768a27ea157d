/*
 * Runs the report command: it checks the arguments, makes one report from a shop folder and writes
 * it to each file asked for. Arguments are checked in full before any report is made, and a
 * mistake in them ends the run through Refused, with the usage text. After that, errors carry just
 * their own message. The caller passes in the time and gets back an exit code and two texts, so
 * nothing is printed here.
 */
#include "report_command.h"

#include <QDir>
#include <optional>
#include <vector>

#include "reports/date_range.h"
#include "reports/make_report.h"
#include "reports/report_files.h"

namespace reports {
namespace {

// The names come from AllReports, so a report added there is listed here too; the width of -16
// pads them on the right to line up the titles.
QString Usage() {
  QString names;
  for (const ReportInfo& info : AllReports())
    names += QStringLiteral("      %1  %2\n").arg(QLatin1String(info.name), -16).arg(info.title);
  return QStringLiteral(
             "usage:\n"
             "  pelvora-mdb report NAME FOLDER [--from gg/aa/yyyy] [--to gg/aa/yyyy]\n"
             "                     [--account KOD] --csv OUT | --pdf OUT\n"
             "    FOLDER klasöründeki veri dosyalarından NAME raporunu yapar ve OUT dosyasına\n"
             "    yazar (ekrandaki \"Raporlar\" ile aynı rapor). --from ve --to verilmezse\n"
             "    bugün; --account yalnız cari-ekstre için ve orada gerekli. --csv ve --pdf\n"
             "    birlikte de verilebilir. Dosya önce geçici bir adla yazılır, sonra yerine\n"
             "    konur. NAME:\n") +
         names;
}

CommandOutcome Refused(const QString& why) {
  // Both texts go into one arg call, so a percent sign and digit in the user's own words are not
  // taken for a place to fill.
  return {2, {}, QStringLiteral("pelvora-mdb: %1\n%2").arg(why, Usage())};
}

}  // namespace

CommandOutcome RunReportCommand(const QStringList& args, const QDateTime& now) {
  if (args.size() < 2) return Refused(QStringLiteral("rapor adı ve klasör gerekli."));
  const std::optional<ReportKind> kind = ReportNamed(args[0]);
  if (!kind) return Refused(QStringLiteral("\"%1\" diye bir rapor yok.").arg(args[0]));
  const ReportInfo& info = InfoOf(*kind);
  const QString folder = args[1];
  if (!QDir(folder).exists()) return Refused(QStringLiteral("\"%1\" klasörü yok.").arg(folder));

  // Optional keeps an option that was not given apart from one given with an empty value.
  std::optional<QString> from, to, account;
  std::vector<std::pair<FileKind, QString>> outputs;
  // Options come in pairs with their values, hence the step of two. The word after an option is
  // taken as its value even if it looks like another option.
  for (qsizetype i = 2; i < args.size(); i += 2) {
    const QString& option = args[i];
    if (i + 1 >= args.size())
      return Refused(QStringLiteral("%1 seçeneğinin değeri verilmedi.").arg(option));
    const QString& value = args[i + 1];
    std::optional<QString>* text = nullptr;
    if (option == u"--from")
      text = &from;
    else if (option == u"--to")
      text = &to;
    else if (option == u"--account")
      text = &account;
    else if (option == u"--csv")
      outputs.push_back({FileKind::kCsv, value});
    else if (option == u"--pdf")
      outputs.push_back({FileKind::kPdf, value});
    else
      return Refused(QStringLiteral("bilinmeyen seçenek: %1").arg(option));
    // text is set only for the options that may be given once; --csv and --pdf leave it null and
    // may repeat.
    if (text) {
      if (*text) return Refused(QStringLiteral("%1 iki kez verildi.").arg(option));
      *text = value;
    }
  }
  if (outputs.empty()) return Refused(QStringLiteral("--csv ya da --pdf ile bir dosya verin."));
  if (!info.overRange && (from || to))
    return Refused(QStringLiteral("%1 bir tarih aralığı almaz.").arg(QLatin1String(info.name)));
  // An empty code counts as missing here, while the next check refuses --account even with an
  // empty value.
  if (info.ofAccount && (!account || account->isEmpty()))
    return Refused(QStringLiteral("cari-ekstre için --account KOD gerekli."));
  if (!info.ofAccount && account)
    return Refused(QStringLiteral("%1 bir cari hesap almaz.").arg(QLatin1String(info.name)));

  ReportRequest request{*kind, {}, account.value_or(QString())};
  if (info.overRange) {
    // A side left out becomes today: on 18 December, --from 01/12/2026 alone covers the 1st to the
    // 18th.
    const QString today = DayText(now.date());
    auto range = ReadRange(from.value_or(today), to.value_or(today));
    if (!range.ok()) return Refused(QString::fromStdString(range.status().message()));
    request.range = *range;
  }
  // Made once for all outputs, so a CSV and a PDF of the same run hold the same figures.
  auto report = MakeReport(folder, request, now);
  if (!report.ok())
    return {
        2,
        {},
        QStringLiteral("pelvora-mdb: %1\n").arg(QString::fromStdString(report.status().message()))};
  CommandOutcome outcome{0, {}, {}};
  // A file that fails does not stop the ones after it. The exit code stays 2 from then on, while
  // out still names each file that was written.
  for (const auto& [fileKind, path] : outputs) {
    const jet::Status s = WriteReportTo(path, *report, fileKind);
    if (!s.ok()) {
      outcome.exitCode = 2;
      outcome.error += QStringLiteral("pelvora-mdb: %1\n").arg(QString::fromStdString(s.message()));
      continue;
    }
    outcome.out += QStringLiteral("Yazıldı: %1\n").arg(path);
  }
  return outcome;
}

}  // namespace reports
