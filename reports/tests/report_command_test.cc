// pelvora-mdb report, run as a scheduled job would run it: through pelvora-mdb, which hands
// the command to pelvora-mdb-report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "report_shop.h"
#include "reports/make_report.h"
#include "reports/report_files.h"

namespace reportstest {
namespace {

struct ToolRun {
  int exitCode = -1;
  QString out, err;
};

// Runs the tool to its end and collects what it printed. The exit code stays -1 when the process
// does not start, takes over 60 seconds or crashes, so none of these passes for a status the tool
// chose.
ToolRun PelvoraMdb(const QStringList& args) {
  QProcess p;
  p.start(PELVORA_MDB, args);
  ToolRun run;
  if (!p.waitForFinished(60000)) return run;
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.out = QString::fromUtf8(p.readAllStandardOutput());
  run.err = QString::fromUtf8(p.readAllStandardError());
  return run;
}

// The CSV's lines after its heading line, which carries the time it was made.
QByteArray Body(const QByteArray& csv) { return csv.mid(csv.indexOf("\r\n")); }

// Makes five reports through the tool and compares each CSV with one made in this process from the
// same shop folder and request. The two sides use different clocks, the tool its own and
// MakeReport kNow, so Body is what can be compared.
TEST(ReportCommand, WritesWhatTheScreenWrites) {
  shoptest::ShopFolder folder(SampleShop());
  AddCashTable(folder.path(), SampleCashLines());
  QTemporaryDir out;
  struct Case {
    QStringList args;
    reports::ReportRequest request;
  };
  const std::vector<Case> cases = {
      {{"gunluk-satis", "--from", "01/12/2026", "--to", "18/12/2026"},
       {reports::ReportKind::kDailySales, {QDate(2026, 12, 1), kToday}, {}}},
      {{"stok-durumu"}, {reports::ReportKind::kStockStatus, {}, {}}},
      {{"cari-bakiyeler"}, {reports::ReportKind::kAccountBalances, {}, {}}},
      {{"cari-ekstre", "--account", "C001", "--from", "1/12/2026", "--to", "31/12/2026"},
       {reports::ReportKind::kAccountStatement, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, "C001"}},
      {{"en-cok-satanlar", "--from", "15/12/2026", "--to", "18/12/2026"},
       {reports::ReportKind::kTopSellers, {QDate(2026, 12, 15), kToday}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const QString csv = out.filePath(c.args[0] + ".csv");
    QStringList args = {"report", c.args[0], folder.path()};
    // The report's name is already in place before the folder, so mid(1) adds just the options of
    // the case, and the output path comes last.
    args << c.args.mid(1) << "--csv" << csv;
    const ToolRun run = PelvoraMdb(args);
    // A failed run may leave no file to compare, so the test stops here and shows what the tool
    // said on its error stream.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Yazıldı: " + csv + "\n");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto expected = reports::MakeReport(folder.path(), c.request, kNow);
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(Body(file.readAll()), Body(reports::CsvOf(*expected)));
  }
}

TEST(ReportCommand, WritesAPdfAndACsvTogether) {
  shoptest::ShopFolder folder(SampleShop());
  QTemporaryDir out;
  const ToolRun run = PelvoraMdb({"report", "stok-durumu", folder.path(), "--pdf",
                                  out.filePath("s.pdf"), "--csv", out.filePath("s.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QFile pdf(out.filePath("s.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Just the signature that opens a PDF is checked here; the pages themselves are read with
  // poppler in the tests of the report files.
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
  EXPECT_TRUE(QFile::exists(out.filePath("s.csv")));
}

// Each command must be refused with status 2, the reason on the error stream and nothing on
// standard output, so a scheduled job can tell it from a success. The reason is matched by a
// fragment, which leaves the words around it free to change.
TEST(ReportCommand, BadArgumentsAreNamedWithExitStatusTwoAndWriteNothing) {
  shoptest::ShopFolder folder(SampleShop());
  QTemporaryDir out;
  const QString csv = out.filePath("r.csv");
  const QString f = folder.path();
  struct Case {
    QStringList args;
    QString said;
  };
  // The last two have well-formed arguments: one names an account the shop does not have, the
  // other a CSV in a folder that does not exist. They end with status 2 like the mistakes in the
  // command line.
  const std::vector<Case> cases = {
      {{}, "rapor adı ve klasör gerekli"},
      {{"gunluk-satis"}, "rapor adı ve klasör gerekli"},
      {{"aylik", f, "--csv", csv}, "\"aylik\" diye bir rapor yok"},
      {{"stok-durumu", f + "/yok", "--csv", csv}, "klasörü yok"},
      {{"stok-durumu", f}, "--csv ya da --pdf ile bir dosya verin"},
      {{"stok-durumu", f, "--csv"}, "--csv seçeneğinin değeri verilmedi"},
      {{"stok-durumu", f, "--xml", csv}, "bilinmeyen seçenek: --xml"},
      {{"stok-durumu", f, "--from", "01/12/2026", "--csv", csv},
       "stok-durumu bir tarih aralığı almaz"},
      {{"gunluk-satis", f, "--from", "2026-12-01", "--csv", csv},
       "İlk gün \"2026-12-01\" bir tarih değil"},
      {{"gunluk-satis", f, "--from", "31/12/2026", "--to", "01/12/2026", "--csv", csv},
       "son günden (01/12/2026) sonra olamaz"},
      {{"gunluk-satis", f, "--to", "01/12/2026", "--to", "02/12/2026", "--csv", csv},
       "--to iki kez verildi"},
      {{"cari-ekstre", f, "--csv", csv}, "cari-ekstre için --account KOD gerekli"},
      {{"cari-bakiyeler", f, "--account", "C001", "--csv", csv},
       "cari-bakiyeler bir cari hesap almaz"},
      {{"cari-ekstre", f, "--account", "YOK", "--csv", csv}, "\"YOK\" kodlu cari hesap bulunamadı"},
      {{"stok-durumu", f, "--csv", out.filePath("yok/r.csv")}, "Rapor yazılamadı"},
  };
  for (const Case& c : cases) {
    const ToolRun run = PelvoraMdb(QStringList{"report"} << c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.said)) << c.args.join(' ').toStdString() << "\n"
                                          << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    // The cases share one output folder, so a file written by one case would also fail those after
    // it.
    EXPECT_FALSE(QFile::exists(csv));
  }
}

}  // namespace
}  // namespace reportstest
