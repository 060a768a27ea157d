// The files a report is written to: the CSV's form, the PDF read by poppler's tools, the
// place and name under Raporlar/, and a write that fails leaving no file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "jet/fault_file_system.h"
#include "report_shop.h"
#include "reports/date_range.h"
#include "reports/make_report.h"
#include "reports/report_files.h"

namespace reportstest {
namespace {

using namespace std::string_literals;

using reports::CellKind;
using reports::FileKind;
using reports::Report;
using reports::ReportKind;

// A report whose cells try the hard parts of the CSV form: a separator and quotes inside text, a
// negative and a very large number, an empty day, and a text that begins with a plus sign. Its
// time, kNow, fixes the heading and the file names expected below.
Report Small() {
  Report r;
  r.kind = ReportKind::kStockStatus;
  r.title = "Stok Durumu";
  r.madeAt = kNow;
  r.columns = {{"Kod", CellKind::kText}, {"Adet", CellKind::kNumber}, {"Gün", CellKind::kDay}};
  // The cells lie row by row in one flat list: nine cells in three columns make three rows, and
  // marked needs one entry for each row.
  r.cells = {"A;1", 1234.5, QDate(2026, 12, 1), "B\"2\"", -0.25, QVariant(), "+90 532",
             1e15,  kToday};
  r.marked = {false, true, false};
  r.totals = {"Toplam", 123456789.125, QVariant()};
  r.summary = {"Stok kartı: 3"};
  return r;
}

TEST(CsvFile, UsesTheFormTurkishSpreadsheetsOpen) {
  const QByteArray csv = reports::CsvOf(Small());
  // The UTF-8 byte order mark lets a spreadsheet recognise the encoding of the Turkish letters;
  // its three bytes are dropped before the text is compared.
  ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
  const QString text = QString::fromUtf8(csv.mid(3));
  // The comma is the decimal sign, 1234.5 becoming 1234,5, so semicolons part the cells. "A;1" is
  // quoted for its semicolon, the quotes of B"2" are doubled, and +90 532 gets an apostrophe so
  // that it is not taken for a formula. 1e15 is written out in digits without grouping, and the
  // day that is missing leaves its cell empty.
  EXPECT_EQ(text.toStdString(),
            "Stok Durumu;;Hazırlanma: 18.12.2026 14:30:05\r\n"
            "\r\n"
            "Kod;Adet;Gün\r\n"
            "\"A;1\";1234,5;01.12.2026\r\n"
            "\"B\"\"2\"\"\";-0,25;\r\n"
            "'+90 532;1000000000000000;18.12.2026\r\n"
            "Toplam;123456789,125;\r\n"
            "\r\n"
            "Stok kartı: 3\r\n"s);
}

bool PopplerInstalled() {
  return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
         !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// What `tool` (pdfinfo, pdftotext) prints for the PDF; empty when it fails.
QString Poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of pdfinfo. A failed run or a missing line gives -1,
// which matches no expected count.
int PagesOf(const QString& pdf) {
  const QString info = Poppler("pdfinfo", {pdf});
  for (const QString& line : info.split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

TEST(PdfFile, IsAValidA4PdfWithTitleRangeTimeChartAndPageNumbers) {
  if (!PopplerInstalled()) GTEST_SKIP() << "poppler-utils missing (scripts/install-deps --test)";
  struct Case {
    const char* name;
    int items;
    bool chart;
    int pages;  // as counted by hand from the layout: 49 lines a page, 32 under a chart
  };
  // Totals and summary add two lines to the items. 140 + 2 = 142 fits the 3 × 49 = 147 lines of
  // three pages, but 146 + 2 = 148 needs a fourth. Under a chart, 60 + 2 = 62 is more than 32 but
  // within 32 + 49 = 81, so two pages do.
  const std::vector<Case> cases = {
      {"a few rows", 3, false, 1},
      {"rows over three pages", 140, false, 3},
      {"a line more than three pages hold", 146, false, 4},
      {"a chart and two pages of rows", 60, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report r;
    r.kind = ReportKind::kDailySales;
    r.title = "Günlük Satış";
    r.rangeText = "01.12.2026 - 18.12.2026";
    r.madeAt = kNow;
    r.columns = {{"Tarih", CellKind::kDay}, {"Satış Tutarı", CellKind::kNumber}};
    for (int i = 0; i < c.items; ++i) {
      r.cells.push_back(QDate(2026, 1, 1).addDays(i));
      r.cells.push_back(100.0 * i);
      r.marked.push_back(false);
      if (c.chart) r.bars.push_back({QString::number(i), 100.0 * i});
    }
    if (c.chart) r.chartTitle = "Günlük Satış Tutarı";
    r.totals = {"Toplam", 1.0};
    r.summary = {"Hareketli gün: 3"};
    EXPECT_EQ(reports::PdfPageCount(r), c.pages);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.pdf");
    ASSERT_TRUE(reports::WriteReportTo(path, r, FileKind::kPdf).ok());
    EXPECT_EQ(PagesOf(path), c.pages);
    const QString info = Poppler("pdfinfo", {path});
    EXPECT_TRUE(info.contains("A4")) << info.toStdString();
    const QString first = Poppler("pdftotext", {"-f", "1", "-l", "1", "-layout", path, "-"});
    EXPECT_TRUE(first.contains("Günlük Satış")) << first.toStdString();
    EXPECT_TRUE(first.contains("01.12.2026 - 18.12.2026"));
    EXPECT_TRUE(first.contains("Hazırlanma: 18.12.2026 14:30:05"));
    // The chart's title differs from both the report's title and the column heading, so finding it
    // on the page tells whether the chart was drawn.
    EXPECT_EQ(first.contains("Günlük Satış Tutarı"), c.chart);
    const QString last = Poppler("pdftotext", {"-f", QString::number(c.pages), "-l",
                                               QString::number(c.pages), "-layout", path, "-"});
    // arg fills both places with the same number, so the last of four pages must read "Sayfa 4 /
    // 4".
    EXPECT_TRUE(last.contains(QStringLiteral("Sayfa %1 / %1").arg(c.pages))) << last.toStdString();
    EXPECT_TRUE(last.contains("Hareketli gün: 3"));
  }
}

// Every file under the folder, relative to it.
QStringList FilesUnder(const QString& folder) {
  QStringList files;
  // Hidden files are listed too, so a temporary file left under a dotted name would be seen.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

TEST(SaveReport, GoesUnderRaporlarByDayAndTimeAndNeverOverAnother) {
  QTemporaryDir folder;
  const Report r = Small();
  struct Case {
    FileKind kind;
    const char* expected;
  };
  // The three saves carry the same second. The second CSV finds its name taken and gets " (2)";
  // the PDF needs no number, as its extension already makes the name free.
  const std::vector<Case> cases = {{FileKind::kCsv, "Raporlar/20261218/143005 Stok Durumu.csv"},
                                   {FileKind::kCsv, "Raporlar/20261218/143005 Stok Durumu (2).csv"},
                                   {FileKind::kPdf, "Raporlar/20261218/143005 Stok Durumu.pdf"}};
  for (const Case& c : cases) {
    auto written = reports::SaveReport(folder.path(), r, c.kind);
    ASSERT_TRUE(written.ok()) << written.status().message();
    EXPECT_EQ(QDir(folder.path()).relativeFilePath(*written), c.expected);
  }
  QFile csv(folder.filePath("Raporlar/20261218/143005 Stok Durumu (2).csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_EQ(csv.readAll(), reports::CsvOf(r));
  EXPECT_EQ(FilesUnder(folder.path()).size(), 3);

  // The title is still "Stok Durumu", so the "Cari Ekstre" in the name comes from the kind. The
  // account code follows with its slash and space turned into underscores; a slash left in would
  // name a subfolder.
  Report statement = Small();
  statement.kind = ReportKind::kAccountStatement;
  statement.account = "C/01 x";
  EXPECT_TRUE(reports::ReportFilePath(folder.path(), statement, FileKind::kPdf)
                  .endsWith("Raporlar/20261218/143005 Cari Ekstre C_01_x.pdf"));
}

TEST(SaveReport, AFailedWriteSaysSoInTurkishAndLeavesNoFile) {
  // The writes of one file: create the temporary file, write it, sync it, rename it.
  for (FileKind kind : {FileKind::kCsv, FileKind::kPdf}) {
    for (int failing = 1; failing <= 4; ++failing) {
      SCOPED_TRACE(failing);
      QTemporaryDir folder;
      jet::FaultFileSystem fs(jet::FileSystem::Default());
      // Each round has a new folder and a new file system, so the step to fail is counted from
      // this write and leftovers of another round cannot mislead the check.
      fs.FailAt(failing);
      auto written = reports::SaveReport(folder.path(), Small(), kind, &fs);
      ASSERT_FALSE(written.ok());
      EXPECT_TRUE(
          QString::fromStdString(written.status().message()).startsWith("Rapor yazılamadı: "))
          << written.status().message();
      EXPECT_TRUE(QString::fromStdString(written.status().message()).contains("Disk dolu"));
      // Folders are not listed, so the day's folder may remain; what must be gone is the temporary
      // file and the finished one.
      EXPECT_EQ(FilesUnder(folder.path()), QStringList())
          << FilesUnder(folder.path()).join(", ").toStdString();
    }
  }
}

TEST(SaveReport, AFolderThatCannotBeMadeSaysSoAndWritesNothing) {
  QTemporaryDir folder;
  QFile blocker(folder.filePath("Raporlar"));  // a file where the folder would go
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto written = reports::SaveReport(folder.path(), Small(), FileKind::kCsv);
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(
      QString::fromStdString(written.status().message()).startsWith("Rapor klasörü açılamadı: "));
  EXPECT_EQ(FilesUnder(folder.path()), QStringList{"Raporlar"});
}

TEST(DateRange, DaysAreReadAsDayMonthYearAndOthersRefused) {
  struct Case {
    const char* text;
    QDate day;  // invalid: refused
  };
  // Day and month may have one digit, the year needs four, the parts are split by slashes, and
  // spaces around the text are ignored. 29/02/2024 is a day because 2024 is a leap year;
  // 29/02/2026 is none.
  const std::vector<Case> cases = {
      {"18/12/2026", QDate(2026, 12, 18)},
      {"1/2/2026", QDate(2026, 2, 1)},
      {" 01/02/2026 ", QDate(2026, 2, 1)},
      {"29/02/2024", QDate(2024, 2, 29)},
      {"29/02/2026", {}},
      {"31/04/2026", {}},
      {"18.12.2026", {}},
      {"2026/12/18", {}},
      {"18/12/26", {}},
      {"", {}},
      {"18/13/2026", {}},
      {"AB/CD/EFGH", {}},
  };
  for (const Case& c : cases) {
    const std::optional<QDate> day = reports::ParseDay(c.text);
    EXPECT_EQ(day.value_or(QDate()), c.day) << c.text;
  }
  // A range that cannot be read gives a message for the user instead: a wrong order names both
  // days, a bad day names which end it was and quotes the text.
  EXPECT_EQ(reports::ReadRange("01/12/2026", "18/12/2026")->to, kToday);
  EXPECT_EQ(reports::ReadRange("19/12/2026", "18/12/2026").status().message(),
            "İlk gün (19/12/2026) son günden (18/12/2026) sonra olamaz.");
  EXPECT_EQ(reports::ReadRange("01/12/2026", "32/12/2026").status().message(),
            "Son gün \"32/12/2026\" bir tarih değil; gün/ay/yıl olarak yazın, örneğin 18/12/2026.");
}

// A named range runs to the end of its week, month or year, not just up to today. Weeks go from
// Monday to Sunday, so Friday the 18th gives the 14th to the 20th.
TEST(DateRange, NamedRangesHoldToday) {
  using reports::NamedRange;
  struct Case {
    NamedRange range;
    QDate from, to;
  };
  // 18.12.2026 is a Friday.
  const std::vector<Case> cases = {
      {NamedRange::kToday, kToday, kToday},
      {NamedRange::kThisWeek, QDate(2026, 12, 14), QDate(2026, 12, 20)},
      {NamedRange::kThisMonth, QDate(2026, 12, 1), QDate(2026, 12, 31)},
      {NamedRange::kThisYear, QDate(2026, 1, 1), QDate(2026, 12, 31)},
  };
  for (const Case& c : cases) {
    const reports::DateRange r = reports::RangeOf(c.range, kToday);
    EXPECT_EQ(r.from, c.from) << reports::Caption(c.range).toStdString();
    EXPECT_EQ(r.to, c.to) << reports::Caption(c.range).toStdString();
  }
  // A Monday and a Sunday are in their own week.
  EXPECT_EQ(reports::RangeOf(NamedRange::kThisWeek, QDate(2026, 12, 14)).from, QDate(2026, 12, 14));
  EXPECT_EQ(reports::RangeOf(NamedRange::kThisWeek, QDate(2026, 12, 20)).from, QDate(2026, 12, 14));
}

}  // namespace
}  // namespace reportstest
