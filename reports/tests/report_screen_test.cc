// Screen 2 through the real window, as a user works it: the range typed or chosen, a report
// shown with its totals and chart, an account taken for its statement, the report written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "records/records.h"
#include "report_shop.h"
#include "reports/design_names.h"
#include "reports/make_report.h"
#include "reports/report_files.h"
#include "reports/report_screen.h"
#include "screens/pick_list.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"

namespace reportstest {
namespace {

using screens::Screen;
namespace names = reports::names;

class ReportScreenTest : public ::testing::Test {
 protected:
  ReportScreenTest()
      : driver_(SampleShop(), {records::InstallRecordScreens, [](screens::ScreenHost& host) {
                                 reports::InstallReportScreen(host, [] { return kNow; });
                               }}) {
    AddCashTable(driver_.applicationFolder(), SampleCashLines());
    driver_.Open(Screen::kReports);
  }

  void Tap(const QString& button) {
    QPushButton* b = driver_.control<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    ASSERT_TRUE(b->isEnabled()) << button.toStdString();
    b->click();
  }
  void TypeInto(const QString& box, const QString& text) {
    driver_.Touch(box);
    while (!driver_.Text(box).isEmpty()) driver_.Key("Sil");
    driver_.Type(text);
  }
  QTableView* grid() { return driver_.control<QTableView>(names::kGrid); }
  QString GridText(int row, int column) {
    return grid()->model()->index(row, column).data().toString();
  }
  bool Visible(const QString& name) { return driver_.control<QWidget>(name)->isVisible(); }

  shoptest::ScreenDriver driver_;
};

TEST_F(ReportScreenTest, OpensOnTodayAndTheRangeButtonsFillTheDateBoxes) {
  EXPECT_EQ(driver_.Text(names::kFromBox), "18/12/2026");
  EXPECT_EQ(driver_.Text(names::kToBox), "18/12/2026");
  EXPECT_FALSE(driver_.Enabled(names::kPdf));
  EXPECT_FALSE(driver_.Enabled(names::kCsv));
  struct Case {
    reports::NamedRange range;
    const char* from;
    const char* to;
  };
  for (const Case& c :
       std::vector<Case>{{reports::NamedRange::kThisMonth, "01/12/2026", "31/12/2026"},
                         {reports::NamedRange::kThisWeek, "14/12/2026", "20/12/2026"},
                         {reports::NamedRange::kThisYear, "01/01/2026", "31/12/2026"},
                         {reports::NamedRange::kToday, "18/12/2026", "18/12/2026"}}) {
    Tap(names::RangeButton(c.range));
    EXPECT_EQ(driver_.Text(names::kFromBox), c.from);
    EXPECT_EQ(driver_.Text(names::kToBox), c.to);
  }
}

TEST_F(ReportScreenTest, ARangeTypedOnTheKeyboardShowsTheDailySalesWithTotalsAndChart) {
  TypeInto(names::kFromBox, "15/12/2026");
  EXPECT_TRUE(driver_.host().keyboardPanel()->isVisible());
  EXPECT_EQ(driver_.Text(names::kFromBox), "15/12/2026");
  EXPECT_TRUE(driver_.searchBox(Screen::kReports)->text().isEmpty());
  Tap(names::ReportButton(reports::ReportKind::kDailySales));
  ASSERT_TRUE(driver_.messages.isEmpty()) << driver_.messages.join('\n').toStdString();
  EXPECT_FALSE(driver_.host().keyboardPanel()->isVisible());
  EXPECT_TRUE(Visible(names::kView));
  EXPECT_TRUE(Visible(names::kChart));
  // 15, 16, 17 and 18 December, then the totals and the summary.
  ASSERT_EQ(grid()->model()->rowCount(), 6);
  EXPECT_EQ(GridText(0, 0), "15.12.2026");
  EXPECT_EQ(GridText(0, 3), "405,50");  // 75,5 + 3 × 110
  EXPECT_EQ(GridText(0, 6), "900,00");  // 10 × 90
  EXPECT_EQ(GridText(4, 0), "Toplam");
  EXPECT_EQ(GridText(4, 6), "2.100,00");  // 900 + 20 × 60
  const QString heading = driver_.control<QLabel>(names::kHeading)->text();
  EXPECT_TRUE(heading.contains("Günlük Satış") && heading.contains("15.12.2026 - 18.12.2026") &&
              heading.contains("Hazırlanma: 18.12.2026 14:30:05"))
      << heading.toStdString();
  EXPECT_TRUE(driver_.Enabled(names::kPdf));
  EXPECT_TRUE(driver_.Enabled(names::kCsv));
  // A touch on the search box, which kept the focus, brings the keyboard back to search with.
  QTest::mouseClick(driver_.searchBox(Screen::kReports), Qt::LeftButton);
  EXPECT_TRUE(driver_.host().keyboardPanel()->isVisible());
}

TEST_F(ReportScreenTest, ATextThatIsNoDateIsRefusedWithAMessage) {
  struct Case {
    const char* from;
    const char* to;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"31/02/2026", "18/12/2026", "İlk gün \"31/02/2026\" bir tarih değil"},
      {"01/12/2026", "18122026", "Son gün \"18122026\" bir tarih değil"},
      {"18/12/2026", "01/12/2026", "sonra olamaz"},
  };
  for (const Case& c : cases) {
    driver_.messages.clear();
    TypeInto(names::kFromBox, c.from);
    TypeInto(names::kToBox, c.to);
    Tap(names::ReportButton(reports::ReportKind::kTopSellers));
    ASSERT_EQ(driver_.messages.size(), 1) << c.from;
    EXPECT_TRUE(driver_.messages[0].contains(c.said)) << driver_.messages[0].toStdString();
    EXPECT_FALSE(Visible(names::kView));
  }
}

TEST_F(ReportScreenTest, TheStatementsAccountIsTakenFromTheSearchedList) {
  Tap(names::ReportButton(reports::ReportKind::kAccountStatement));
  ASSERT_EQ(driver_.messages.size(), 1);
  EXPECT_TRUE(driver_.messages[0].contains("önce arama kutusuna"));
  driver_.Type("DEM");
  ASSERT_TRUE(driver_.Shown("CariDBList"));
  shoptest::ScreenDriver::DoubleClick(driver_.cariList(), driver_.cariList().currentIndex().row());
  EXPECT_EQ(driver_.Text(names::kAccountCode), "C003");
  EXPECT_EQ(driver_.control<QLabel>(names::kAccountTitle)->text().trimmed(), "Demir Nalbur");
  Tap(names::RangeButton(reports::NamedRange::kThisMonth));
  Tap(names::ReportButton(reports::ReportKind::kAccountStatement));
  ASSERT_EQ(driver_.messages.size(), 1) << driver_.messages.join('\n').toStdString();
  EXPECT_TRUE(driver_.control<QLabel>(names::kHeading)
                  ->text()
                  .startsWith("Cari Ekstre: C003 Demir Nalbur"));
  // Brought forward, the purchase of the 15th, the payment of the 16th, the purchase of the 18th.
  EXPECT_EQ(GridText(0, 1), "Devir");
  EXPECT_EQ(GridText(1, 1), "Alış");
  EXPECT_EQ(GridText(1, 4), "-900,00");
  EXPECT_EQ(GridText(2, 1), "Ödeme");
  EXPECT_EQ(GridText(2, 4), "-400,00");
  EXPECT_EQ(GridText(3, 4), "-1.600,00");
}

TEST_F(ReportScreenTest, TheStockReportMarksItemsBelowZero) {
  Tap(names::ReportButton(reports::ReportKind::kStockStatus));
  EXPECT_FALSE(Visible(names::kChart));
  // In code order: S2 "Çay 500 g" holds -3.
  EXPECT_EQ(GridText(1, 0), "S2");
  EXPECT_TRUE(grid()->model()->index(1, 2).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(grid()->model()->index(0, 2).data(Qt::BackgroundRole).isValid());
}

TEST_F(ReportScreenTest, PdfAndCsvWriteTheReportShownAndSayWhere) {
  Tap(names::RangeButton(reports::NamedRange::kThisMonth));
  Tap(names::ReportButton(reports::ReportKind::kTopSellers));
  Tap(names::kCsv);
  Tap(names::kPdf);
  ASSERT_EQ(driver_.messages.size(), 2) << driver_.messages.join('\n').toStdString();
  const QString folder = driver_.applicationFolder();
  const QString csv = QDir(folder).filePath("Raporlar/20261218/143005 En Çok Satanlar.csv");
  EXPECT_EQ(driver_.messages[0], "Rapor yazıldı:\n" + csv);
  EXPECT_EQ(
      driver_.messages[1],
      "Rapor yazıldı:\n" + QDir(folder).filePath("Raporlar/20261218/143005 En Çok Satanlar.pdf"));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  auto expected = reports::MakeReport(
      folder, {reports::ReportKind::kTopSellers, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, {}},
      kNow);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(file.readAll(), reports::CsvOf(*expected));
}

TEST_F(ReportScreenTest, AWriteThatFailsSaysSoAndLeavesNoFile) {
  QFile blocker(QDir(driver_.applicationFolder()).filePath("Raporlar"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Tap(names::ReportButton(reports::ReportKind::kAccountBalances));
  Tap(names::kCsv);
  ASSERT_EQ(driver_.messages.size(), 1);
  EXPECT_TRUE(driver_.messages[0].startsWith("Rapor klasörü açılamadı"));
  EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST_F(ReportScreenTest, ClosingForgetsTheReportShown) {
  Tap(names::ReportButton(reports::ReportKind::kAccountBalances));
  driver_.Close();
  driver_.Open(Screen::kReports);
  EXPECT_FALSE(Visible(names::kView));
  EXPECT_FALSE(driver_.Enabled(names::kCsv));
  EXPECT_EQ(grid()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace reportstest
