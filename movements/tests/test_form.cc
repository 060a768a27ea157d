/*
 * Builds a complete window in the constructor and then drives it through the same steps a user
 * would: opening a screen, closing it and tapping keys. The six panels lie stacked at one
 * position, so the stacking order decides what is seen, and one keyboard panel serves them all.
 * The handlers and methods meet in state_: CurrentScreen picks the panel, search box and menu
 * button by index, and KeyTarget is the box that taps write to.
 */
#include "test_form.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "movements/movements.h"
#include "records/records.h"
#include "store/data_sources.h"
#include "store/table_layouts.h"
#include "toolkit/ui.h"

namespace movements::testing {
namespace {

// Indexed("Frame1", 2) gives "Frame1(2)", the same form closeScreen() looks up as "Label4(0)".
QString Indexed(const char* name, int i) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

}  // namespace

// EXPECT_TRUE records a failure without stopping, so construction goes on even when the data files
// could not be made.
TestForm::TestForm(const QString& folder) : folder_(folder), window_(new QWidget) {
  const jet::Status created = store::CreateDataFiles(folder_);
  EXPECT_TRUE(created.ok()) << created.ToString();
  window_->setObjectName(QStringLiteral("AnaMenu"));
  window_->setFont(toolkit::DesignFont(24));
  toolkit::PlaceTwips(window_.get(), 0, 0, 15240, 10455);
  for (int i = 0; i < 8; ++i) {
    menuButtons_.push_back(new QPushButton(window_.get()));
    menuButtons_.back()->setObjectName(Indexed("Command1", i));
  }
  cariList_ = new screens::PickList(cari_, QStringLiteral("Unvan"), window_.get());
  cariList_->setObjectName(QStringLiteral("CariDBList"));
  stokList_ = new screens::PickList(stok_, QStringLiteral("StokAd"), window_.get());
  stokList_->setObjectName(QStringLiteral("StokDBList"));
  for (QWidget* list : {static_cast<QWidget*>(cariList_), static_cast<QWidget*>(stokList_)}) {
    toolkit::PlaceTwips(list, 240, 30, 13815, 4515);
    list->hide();
  }
  for (int n = 0; n < 6; ++n) {
    auto* panel = new QWidget(window_.get());
    panel->setObjectName(Indexed("Frame1", n));
    toolkit::PlaceTwips(panel, 0, 0, 15225, 10470);
    panel->hide();
    panels_.push_back(panel);
    auto* search = new toolkit::TextBox(panel);
    search->setObjectName(Indexed("KlvTxt", n));
    search->setMaxLength(100);
    toolkit::PlaceTwips(search, 2340, 4590, n == 0 ? 11835 : 7755, 660);
    // The key target is looked up by CurrentScreen when focus arrives, while the colour goes to
    // the box that received it.
    search->onGotFocus([this, search] {
      state_.KeyTarget = searchBoxes_.at(static_cast<int>(state_.CurrentScreen));
      search->setBackColor(toolkit::colour::kCyan);
    });
    search->onLostFocus([search] { search->setBackColor(toolkit::colour::kWhite); });
    searchBoxes_.push_back(search);
    auto* close = new QPushButton(QStringLiteral("Kapat"), panel);
    close->setObjectName(Indexed("ExitCmd", n));
    toolkit::PlaceTwips(close, 12660, 150, 2415, 1065);
    QObject::connect(close, &QPushButton::clicked, [this] { closeScreen(); });
    closeButtons_.push_back(close);
  }
  keyboard_ = new QWidget(window_.get());
  keyboard_->setObjectName(QStringLiteral("PeronKlv"));
  toolkit::PlaceTwips(keyboard_, 210, 5340, 14865, 5025);
  keyboard_->hide();

  // Runs once the panels, lists and keyboard exist, and before activate(), so hooks added by then
  // are run by it.
  records::InstallRecordScreens(*this);
  InstallMovementScreen(*this);
  store::OpenDataSources(folder_, cari_, stok_, stokHar_);
  window_->show();
  activate();
}

// window_ is declared after the data sources, so it and its child widgets are destroyed before
// them.
TestForm::~TestForm() = default;

void TestForm::clearAllTextBoxes() {
  for (toolkit::TextBox* box : window_->findChildren<toolkit::TextBox*>()) {
    box->setText(QString());
    toolkit::LetEventLoopRunOnce();
  }
}

// Takes 0 to 5, one per panel. SearchTarget is 2 only while the boxes are cleared.
void TestForm::openScreen(int screen) {
  state_.SearchTarget = 2;
  clearAllTextBoxes();
  state_.SearchTarget = 0;
  // Yellow comes before green so that reopening the current screen leaves its button green.
  toolkit::SetBackColor(menuButtons_.at(static_cast<int>(state_.CurrentScreen)), toolkit::colour::kYellow);
  toolkit::SetBackColor(menuButtons_.at(screen), toolkit::colour::kGreen);
  state_.CurrentScreen = static_cast<float>(screen);
  panels_.at(screen)->show();
  panels_.at(screen)->raise();
  keyboard_->show();
  // Raised after the panel, which would otherwise cover it.
  keyboard_->raise();
  state_.KeyTarget = searchBoxes_.at(screen);
  toolkit::RequestFocus(searchBoxes_.at(screen));
  if (screen == 0 || screen == 3) cariList_->raise();
  if (screen == 1 || screen == 4) stokList_->raise();
  for (const auto& hook : openHooks_) hook(screen);
}

// CurrentScreen is kept, so the next openScreen() knows which button to turn yellow.
void TestForm::closeScreen() {
  panels_.at(static_cast<int>(state_.CurrentScreen))->hide();
  keyboard_->hide();
  cariList_->hide();
  if (QWidget* kind = control(QStringLiteral("cmd41")))
    static_cast<QPushButton*>(kind)->setText(QStringLiteral("Satış"));
  if (QWidget* l = control(QStringLiteral("Label4(0)"))) toolkit::SetBackColor(l, toolkit::colour::kGreen);
  if (QWidget* l = control(QStringLiteral("Label4(1)"))) toolkit::SetBackColor(l, toolkit::colour::kYellow);
  state_.FocusedField = 0;
}

void TestForm::activate() {
  for (QWidget* p : panels_) p->move(p->x(), 0);
  for (const auto& hook : activationHooks_) hook();
}

void TestForm::tapKey(const QString& key) {
  // Must precede reading KeyTarget, which the search box's focus handler sets.
  if (state_.FocusedField < 2)
    toolkit::RequestFocus(searchBoxes_.at(static_cast<int>(state_.CurrentScreen)));
  toolkit::TextBox* target = state_.KeyTarget;
  if (!target) return;
  QString text = target->text();
  if (key == QStringLiteral("Sil")) {
    text.chop(1);
  } else {
    text += key;
  }
  target->setText(text);
  // Works on the text read back from the box: "Ali " plus a space ends as "Ali ".
  target->setText(target->text().replace(QStringLiteral("  "), QStringLiteral(" ")));
  if (target->text() == QStringLiteral(" ")) target->setText(QString());
  toolkit::RequestFocus(target);
  target->end(false);
}

}  // namespace movements::testing
