/*
 * Runs the report screen: it reads the account and day boxes, makes the chosen report, shows it
 * and writes it to a file on request. The constructor ties the controls and the host's open, close
 * and take hooks to the methods. make() puts its result in shown_, which write() needs, so the PDF
 * and CSV buttons stay disabled until a report is shown and again after closing. The keyboard and
 * the report view share one place, so showing a report hides the keyboard and touching a box
 * brings it back.
 */
#include "report_screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "report_table_model.h"
#include "reports/make_report.h"
#include "screens/run_handler.h"
#include "screens/screen_host.h"
#include "screens/take.h"
#include "store/columns.h"
#include "store/record_set.h"
#include "toolkit/beside_window.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace reports {
namespace {

constexpr screens::Screen kScreen = screens::Screen::kReports;
// The date boxes' field numbers: 2 and above make a box the keys' target while it has the
// focus, as the other screens' field boxes do.
constexpr int kFromField = 2;
constexpr int kToField = 3;

QString Message(const jet::Status& s) { return QString::fromStdString(s.message()); }

}  // namespace

// An empty clock stands for the system's time; a given one decides both the named ranges and the
// time put on reports.
ReportScreen::ReportScreen(screens::ScreenHost& host, Clock now, jet::FileSystem* fs,
                           QObject* parent)
    : QObject(parent),
      host_(host),
      panel_(BuildReportPanel(host.panel(kScreen))),
      now_(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })),
      fs_(fs) {
  panel_.from->onGotFocus([this] { boxFocused(panel_.from, kFromField); });
  panel_.to->onGotFocus([this] { boxFocused(panel_.to, kToField); });
  for (toolkit::TextBox* box : {panel_.from, panel_.to})
    box->onLostFocus([box] { box->setBackColor(toolkit::colour::kWhite); });
  for (int i = 0; i < int(panel_.ranges.size()); ++i) {
    connect(panel_.ranges[size_t(i)], &QPushButton::clicked, this,
            [this, i] { chooseRange(static_cast<NamedRange>(i)); });
  }
  for (const ReportInfo& info : AllReports()) {
    connect(panel_.reports[size_t(info.kind)], &QPushButton::clicked, this,
            [this, kind = info.kind] { make(kind); });
  }
  // A press in a box that already has the focus brings no focus event, so the filter is what shows
  // the keyboard again after a report has hidden it.
  for (QWidget* box : {static_cast<QWidget*>(host_.searchBox(kScreen)),
                       static_cast<QWidget*>(panel_.from), static_cast<QWidget*>(panel_.to)})
    box->installEventFilter(this);
  connect(panel_.pdf, &QPushButton::clicked, this, [this] { write(FileKind::kPdf); });
  connect(panel_.csv, &QPushButton::clicked, this, [this] { write(FileKind::kCsv); });
  panel_.pdf->setEnabled(false);
  panel_.csv->setEnabled(false);
  // The hook checks both screen and list, so an account taken on another screen leaves this one
  // alone.
  host_.addTakeHook([this](const screens::Take& take) {
    if (take.screen == kScreen && take.list == screens::ListKind::kAccounts) takeAccount(take);
  });
  host_.addOpenHook([this](screens::Screen screen) {
    if (screen == kScreen) opened();
  });
  host_.addCloseHook([this](screens::Screen screen) {
    if (screen == kScreen) closed();
  });
}

bool ReportScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) showKeyboard();
  // The press is passed on, so the box still gets it and can place its cursor.
  return QObject::eventFilter(watched, event);
}

void ReportScreen::showKeyboard() {
  host_.keyboardPanel()->show();
  // Raised as well as shown, because ShowReport raises the view over the same place.
  host_.keyboardPanel()->raise();
}

void ReportScreen::boxFocused(toolkit::TextBox* box, int field) {
  host_.state().focusedField = field;
  host_.state().keyTarget = box;
  box->setBackColor(toolkit::colour::kCyan);
  showKeyboard();
}

// Fills in the two boxes and makes no report; make() reads the days back from there, so named and
// typed ranges take the same path.
void ReportScreen::chooseRange(NamedRange range) {
  screens::RunHandler(host_.window(), [&] {
    const DateRange days = RangeOf(range, now_().date());
    panel_.from->setText(DayText(days.from));
    panel_.to->setText(DayText(days.to));
  });
}

// Checks the input first, then makes the report. Each failure ends with a message and leaves the
// report shown before, and shown_, as they were.
void ReportScreen::make(ReportKind kind) {
  screens::RunHandler(host_.window(), [&] {
    const ReportInfo& info = InfoOf(kind);
    // The range stays at its default for a report that doesn't run over days, and the boxes are
    // then not read, so wrong text in them can't stop it.
    ReportRequest request{kind, {}, panel_.accountCode->text().trimmed()};
    if (info.ofAccount && request.account.isEmpty()) {
      toolkit::ShowMessage(host_.window(),
                           QStringLiteral("Cari Ekstre için önce arama kutusuna yazıp listeden "
                                          "bir cari hesap seçin."));
      return;
    }
    if (info.overRange) {
      auto range = ReadRange(panel_.from->text(), panel_.to->text());
      if (!range.ok()) {
        toolkit::ShowMessage(host_.window(), Message(range.status()));
        return;
      }
      request.range = *range;
    }
    // A year of a big shop's movements takes most of a second: the cursor says so meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto report = MakeReport(host_.applicationFolder(), request, now_());
    // Put back before the result is checked, so an error message doesn't appear under the waiting
    // cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!report.ok()) {
      toolkit::ShowMessage(host_.window(), Message(report.status()));
      return;
    }
    shown_ = std::make_shared<const Report>(std::move(*report));
    host_.keyboardPanel()->hide();
    ShowReport(panel_, shown_);
    panel_.pdf->setEnabled(true);
    panel_.csv->setEnabled(true);
  });
}

void ReportScreen::write(FileKind kind) {
  screens::RunHandler(host_.window(), [&] {
    if (!shown_) return;
    // The window stays usable during a write, so either button can be tapped again. Turning that
    // away also keeps the caption saved below the real one, not the "Yazılıyor" of a running
    // write.
    if (writing_) {
      toolkit::ShowMessage(host_.window(), WritingText());
      return;
    }
    // The stock report's 2,041 pages take seconds to paint: they are painted and written
    // beside the window, which stays usable. The work holds the report, which a new report
    // or the screen's closing lets go of meanwhile.
    writing_ = true;
    // Screen and button may be destroyed while the work runs; these pointers then turn null.
    const QPointer<ReportScreen> self(this);
    const QPointer<QPushButton> button = kind == FileKind::kPdf ? panel_.pdf : panel_.csv;
    const QString caption = button->text();
    button->setText(QStringLiteral("Yazılıyor"));  // one line: the screens' font fits no two
    const std::shared_ptr<const Report> report = shown_;
    const QString folder = host_.applicationFolder();
    // The work gets its own copies of folder, file system pointer and report, so it doesn't reach
    // through a screen that may be gone.
    jet::FileSystem* fs = fs_;
    jet::Result<QString> written = jet::Status::IoError("");
    // The program ending meanwhile waits for the whole file, then says nothing more.
    const bool ended = toolkit::RunBesideWindow(
        [&](const std::atomic<bool>&) { written = SaveReport(folder, *report, kind, fs); });
    if (button) button->setText(caption);
    // Has to come before writing_ and host_ are used, since both belong to the screen.
    if (!self) return;
    writing_ = false;
    if (!ended) return;
    toolkit::ShowMessage(host_.window(), written.ok()
                                             ? QStringLiteral("Rapor yazıldı:\n%1").arg(*written)
                                             : Message(written.status()));
  });
}

// Fills the account box, which is locked against typing, from the record at the take's position,
// and shows the account's title beside the days. The record set must not be null.
void ReportScreen::takeAccount(const screens::Take& take) {
  store::RecordSet& records = *take.records;
  panel_.accountCode->setText(records.TextAt(take.position, store::cari::kCariKod));
  panel_.accountTitle->setText(QLatin1Char(' ') +
                               records.TextAt(take.position, store::cari::kUnvan));
  panel_.accountTitle->show();
  host_.keyboardPanel()->hide();
}

void ReportScreen::opened() {
  const QString today = DayText(now_().date());
  // Today goes into empty boxes alone, so days still standing there are kept.
  if (panel_.from->text().isEmpty()) panel_.from->setText(today);
  if (panel_.to->text().isEmpty()) panel_.to->setText(today);
}

// Lets go of the report in shown_, the model and the chart, so its memory can be freed; a write
// still running keeps its own share until it ends.
void ReportScreen::closed() {
  shown_.reset();
  panel_.view->hide();
  panel_.model->setReport(nullptr);
  panel_.chart->setReport(nullptr);
  panel_.accountTitle->clear();
  panel_.accountTitle->hide();
  panel_.pdf->setEnabled(false);
  panel_.csv->setEnabled(false);
}

QString WritingText() {
  return QStringLiteral("Rapor yazılıyor; bitmesi bekleniyor. Bitince yeniden deneyin.");
}

void InstallReportScreen(screens::ScreenHost& host, Clock now, jet::FileSystem* fs) {
  // The host's panel becomes the parent and deletes the screen with itself, so the pointer needn't
  // be kept.
  new ReportScreen(host, std::move(now), fs, host.panel(kScreen));
}

}  // namespace reports
