// Screen 2 through the real window, as a user works it: the range typed or chosen, a report
// shown with its totals and chart, an account taken for its statement, the report written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "jet/fault_file_system.h"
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

// The report files' file system: a fault-injecting one whose writer, when the test holds it,
// waits at the file it makes until the test lets it go (ten seconds at most).
class HeldFileSystem final : public jet::FileSystem {
 public:
  // The test sets hold to make the writer wait, and the writer sets holding while it does. They
  // are atomic because the two sides run on different threads.
  std::atomic<bool> hold{false}, holding{false};
  jet::FaultFileSystem fault{jet::FileSystem::Default()};

  jet::Result<std::unique_ptr<jet::File>> Open(const std::string& path,
                                               jet::OpenMode mode) override {
    // Holding just the creation of a new file stops a write at its first step, before anything is
    // on the disk; other opens go straight through.
    if (mode == jet::OpenMode::kCreateNew) {
      // A writer on the window's thread would wait for ever: it gives up, and the test fails.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (hold && std::chrono::steady_clock::now() < end) {
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      holding = false;
    }
    return fault.Open(path, mode);
  }
  bool Exists(const std::string& path) override { return fault.Exists(path); }
  jet::Status Remove(const std::string& path) override { return fault.Remove(path); }
  jet::Status Rename(const std::string& from, const std::string& to) override {
    return fault.Rename(from, to);
  }
  jet::Status SyncDirectory(const std::string& dir) override { return fault.SyncDirectory(dir); }
  jet::Result<jet::FileStamp> Stat(const std::string& path) override { return fault.Stat(path); }
  jet::Result<jet::FileOwnership> Ownership(const std::string& path) override {
    return fault.Ownership(path);
  }
  jet::Status SetOwnership(const std::string& path, const jet::FileOwnership& o) override {
    return fault.SetOwnership(path, o);
  }
};

class ReportScreenTest : public ::testing::Test {
 protected:
  // The screen gets a clock that stands still at kNow, so its "today", the time in its headings
  // and the names of its files are the same in every run. Its report files go through fs_, where a
  // test can hold them or make them fail.
  ReportScreenTest()
      : driver_(SampleShop(), {records::InstallRecordScreens, [this](screens::ScreenHost& host) {
                                 reports::InstallReportScreen(
                                     host, [] { return kNow; }, &fs_);
                               }}) {
    AddCashTable(driver_.applicationFolder(), SampleCashLines());
    driver_.Open(Screen::kReports);
  }

  // Clicking a disabled button does nothing, so without these checks a test could go on as if it
  // had tapped. A failed ASSERT leaves this function but not the test that called it, which still
  // runs its next lines.
  void Tap(const QString& button) {
    QPushButton* b = driver_.control<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    ASSERT_TRUE(b->isEnabled()) << button.toStdString();
    b->click();
  }
  // Touches the box first so that the keys go to it, then empties it with the on-screen delete
  // key, "Sil", because typing adds to the text that opening or a range button put there.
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
  QString Caption(const QString& button) { return driver_.control<QPushButton>(button)->text(); }
  QString ReportsOfToday() const {
    return QDir(driver_.applicationFolder()).filePath("Raporlar/20261218");
  }

  HeldFileSystem fs_;  // before the driver, whose screen writes through it
  shoptest::ScreenDriver driver_;
};

TEST_F(ReportScreenTest, OpensOnTodayAndTheRangeButtonsFillTheDateBoxes) {
  EXPECT_EQ(driver_.Text(names::kFromBox), "18/12/2026");
  EXPECT_EQ(driver_.Text(names::kToBox), "18/12/2026");
  // No report is shown yet, so there is nothing to write and both file buttons are disabled.
  EXPECT_FALSE(driver_.Enabled(names::kPdf));
  EXPECT_FALSE(driver_.Enabled(names::kCsv));
  struct Case {
    reports::NamedRange range;
    const char* from;
    const char* to;
  };
  // Today comes last, when the boxes hold the whole year. On a screen just opened its tap would
  // leave the boxes as they were and prove nothing.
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
  // Just the first day is typed. The last stays at the 18th, set on opening, so the report covers
  // four days.
  TypeInto(names::kFromBox, "15/12/2026");
  EXPECT_TRUE(driver_.host().keyboardPanel()->isVisible());
  EXPECT_EQ(driver_.Text(names::kFromBox), "15/12/2026");
  // The search box keeps the focus while a date is typed, so this checks that the keys did not
  // reach it as well.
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
  // Rows 0 to 3 are the four days, so the totals are row 4. The grid shows a point between
  // thousands and a comma before the decimals.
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
    // Messages of the round before are dropped, so a count of one below means that this tap said
    // exactly one thing.
    driver_.messages.clear();
    TypeInto(names::kFromBox, c.from);
    TypeInto(names::kToBox, c.to);
    Tap(names::ReportButton(reports::ReportKind::kTopSellers));
    ASSERT_EQ(driver_.messages.size(), 1) << c.from;
    EXPECT_TRUE(driver_.messages[0].contains(c.said)) << driver_.messages[0].toStdString();
    // A refused range makes no report, so the view stays hidden as it was on opening.
    EXPECT_FALSE(Visible(names::kView));
  }
}

TEST_F(ReportScreenTest, TheStatementsAccountIsTakenFromTheSearchedList) {
  Tap(names::ReportButton(reports::ReportKind::kAccountStatement));
  // No account has been taken yet, so the statement is refused and the user is told to search for
  // one first.
  ASSERT_EQ(driver_.messages.size(), 1);
  EXPECT_TRUE(driver_.messages[0].contains("önce arama kutusuna"));
  // No box was touched before typing, so the letters go to the search box and bring up the list of
  // accounts.
  driver_.Type("DEM");
  ASSERT_TRUE(driver_.Shown("CariDBList"));
  // The row taken is the one the search made current, so the code checked next also shows that the
  // search landed on the right account.
  shoptest::ScreenDriver::DoubleClick(driver_.cariList(), driver_.cariList().currentIndex().row());
  EXPECT_EQ(driver_.Text(names::kAccountCode), "C003");
  EXPECT_EQ(driver_.control<QLabel>(names::kAccountTitle)->text().trimmed(), "Demir Nalbur");
  Tap(names::RangeButton(reports::NamedRange::kThisMonth));
  Tap(names::ReportButton(reports::ReportKind::kAccountStatement));
  // This is still the message of the first tap: the statement made now added none.
  ASSERT_EQ(driver_.messages.size(), 1) << driver_.messages.join('\n').toStdString();
  EXPECT_TRUE(driver_.control<QLabel>(names::kHeading)
                  ->text()
                  .startsWith("Cari Ekstre: C003 Demir Nalbur"));
  // Brought forward, the purchase of the 15th, the payment of the 16th, the purchase of the 18th.
  EXPECT_EQ(GridText(0, 1), "Devir");
  EXPECT_EQ(GridText(1, 1), "Alış");
  // Column 4 is the running balance, below zero after a purchase. The purchase of 900 gives -900,
  // a payment of 500 brings it to -400, and a purchase of 1,200 takes it to -1,600.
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
  // The model gives a background for marked rows and an invalid value for other data rows, so
  // isValid tells the two apart.
  EXPECT_TRUE(grid()->model()->index(1, 2).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(grid()->model()->index(0, 2).data(Qt::BackgroundRole).isValid());
}

TEST_F(ReportScreenTest, PdfAndCsvWriteTheReportShownAndSayWhere) {
  Tap(names::RangeButton(reports::NamedRange::kThisMonth));
  Tap(names::ReportButton(reports::ReportKind::kTopSellers));
  // A tap on a file button comes back after its file is written and the message given, so the PDF
  // tapped next is not refused as a second write.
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
  // The expected report is made from the same folder, range and clock, so the whole file can be
  // compared, heading and time included.
  auto expected = reports::MakeReport(
      folder, {reports::ReportKind::kTopSellers, {QDate(2026, 12, 1), QDate(2026, 12, 31)}, {}},
      kNow);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(file.readAll(), reports::CsvOf(*expected));
}

TEST_F(ReportScreenTest, AWriteThatFailsSaysSoAndLeavesNoFile) {
  // A plain file takes the name the folder needs, so the folder cannot be made and the save fails
  // before a report file is begun.
  QFile blocker(QDir(driver_.applicationFolder()).filePath("Raporlar"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Tap(names::ReportButton(reports::ReportKind::kAccountBalances));
  Tap(names::kCsv);
  ASSERT_EQ(driver_.messages.size(), 1);
  EXPECT_TRUE(driver_.messages[0].startsWith("Rapor klasörü açılamadı"));
  EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

// The PDF is painted and written beside the window: while its writer is held, the window
// answers taps (a range chosen, another report made), the button says it is writing, and a
// tap on "PDF" or "CSV" starts nothing; the file written is the report shown at the tap.
TEST_F(ReportScreenTest, TheWindowAnswersWhileAPdfIsWrittenAndASecondTapStartsNothing) {
  Tap(names::RangeButton(reports::NamedRange::kThisMonth));
  Tap(names::ReportButton(reports::ReportKind::kTopSellers));
  // Set before the tap, so that the writer is caught when it comes to create its file.
  fs_.hold = true;
  QStringList captions;
  bool answered = false;
  QTimer probe;
  // This runs inside the tap on "PDF" below, which returns when the write is over but lets the
  // window handle timers meanwhile. The probe waits until the writer is known to be held, then
  // plays the user's taps once.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!fs_.holding || answered) return;
    // Set before the taps, so a timeout that arrives while they are handled cannot play them a
    // second time.
    answered = true;
    captions << Caption(names::kPdf);
    Tap(names::RangeButton(reports::NamedRange::kThisYear));
    captions << driver_.Text(names::kFromBox);
    Tap(names::kPdf);
    Tap(names::kCsv);
    // Replaces the report on the screen while the earlier one is still being written; the file
    // must hold the top sellers all the same.
    Tap(names::ReportButton(reports::ReportKind::kAccountBalances));
    captions << driver_.control<QLabel>(names::kHeading)->text().section(' ', 0, 1);
    // Lets the writer go on. Otherwise it would wait out its ten seconds, and the tap with it.
    fs_.hold = false;
  });
  probe.start(10);
  Tap(names::kPdf);
  probe.stop();

  ASSERT_TRUE(answered) << "the writer was never held";
  EXPECT_EQ(captions, (QStringList{"Yazılıyor", "01/01/2026", "Cari Bakiyeler"}));
  const QString pdf = ReportsOfToday() + "/143005 En Çok Satanlar.pdf";
  // The two refusals come first, one for each tap made while the writer was held; the message of
  // the write itself can follow only after its release.
  EXPECT_EQ(driver_.messages, (QStringList{reports::WritingText(), reports::WritingText(),
                                           "Rapor yazıldı:\n" + pdf}));
  // A single file shows that the refused taps were dropped, not kept for later.
  EXPECT_EQ(QDir(ReportsOfToday()).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});
  EXPECT_EQ(Caption(names::kPdf), "PDF");
  EXPECT_EQ(Caption(names::kCsv), "CSV");
  // The next tap writes again: the report shown now.
  driver_.messages.clear();
  Tap(names::kCsv);
  EXPECT_EQ(driver_.messages,
            QStringList{"Rapor yazıldı:\n" + ReportsOfToday() + "/143005 Cari Bakiyeler.csv"});
}

// A file that fails at any step of its writing (made, written, synced, renamed), as on a full
// disk, says so in Turkish and leaves nothing behind, and the button is itself again.
TEST_F(ReportScreenTest, AFileThatFailsAtAnyStepSaysSoAndLeavesNothing) {
  Tap(names::ReportButton(reports::ReportKind::kStockStatus));
  for (const QString& button : {QString(names::kPdf), QString(names::kCsv)}) {
    for (int step = 1; step <= 4; ++step) {
      SCOPED_TRACE(button.toStdString() + " step " + std::to_string(step));
      driver_.messages.clear();
      // One file system serves all eight rounds, so it is reset before each to count the step from
      // this write and not from earlier ones.
      fs_.fault.Reset();
      fs_.fault.FailAt(step);
      Tap(button);
      ASSERT_EQ(driver_.messages.size(), 1u);
      EXPECT_TRUE(driver_.messages[0].startsWith("Rapor yazılamadı: "))
          << driver_.messages[0].toStdString();
      EXPECT_EQ(QDir(ReportsOfToday()).entryList(QDir::Files), QStringList{});
      EXPECT_EQ(Caption(button), button == names::kPdf ? "PDF" : "CSV");
    }
  }
  fs_.fault.Reset();
  // No step has the number -1, so nothing fails from here on, and the same screen must write
  // normally after its eight failures.
  fs_.fault.FailAt(-1);
  driver_.messages.clear();
  Tap(names::kPdf);
  EXPECT_EQ(driver_.messages,
            QStringList{"Rapor yazıldı:\n" + ReportsOfToday() + "/143005 Stok Durumu.pdf"});
}

TEST_F(ReportScreenTest, ClosingForgetsTheReportShown) {
  Tap(names::ReportButton(reports::ReportKind::kAccountBalances));
  driver_.Close();
  driver_.Open(Screen::kReports);
  EXPECT_FALSE(Visible(names::kView));
  EXPECT_FALSE(driver_.Enabled(names::kCsv));
  // An empty model shows that the report itself was let go, not just hidden with the view.
  EXPECT_EQ(grid()->model()->rowCount(), 0);
}

}  // namespace
}  // namespace reportstest
