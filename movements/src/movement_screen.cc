#include "movement_screen.h"

#include <QEvent>
#include <QPushButton>

#include "movement_grid.h"
#include "movement_save.h"
#include "movements/movements.h"
#include "screens/number_box.h"
#include "screens/notice_line.h"
#include "screens/run_handler.h"
#include "screens/screen_host.h"
#include "screens/take.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "toolkit/click_label.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

constexpr screens::Screen kScreen = screens::Screen::kStockMovements;
const QString kNoAmount = QStringLiteral("0 ");
// A second tap on "Satır Sil" this soon after a delete is the other half of a double tap on
// the touch screen, not a wish to delete the next row too.
constexpr qint64 kDoubleTapMs = 500;

}  // namespace

MovementScreen::MovementScreen(screens::ScreenHost& host, Clock now, QObject* parent)
    : QObject(parent),
      host_(host),
      panel_(BuildMovementPanel(host.panel(kScreen), host.dataStokHar(), host.applicationFolder())),
      now_(now ? std::move(now) : Clock(&QDateTime::currentDateTime)) {
  for (int i = 0; i < static_cast<int>(panel_.label.size()); ++i) {
    connect(panel_.label[i], &toolkit::ClickLabel::clicked, this, [this, i] { chooseSearch(i); });
  }
  for (int i = 0; i < static_cast<int>(panel_.box.size()); ++i) {
    toolkit::TextBox* box = panel_.box[i];
    box->onGotFocus([this, i] { boxFocused(i); });
    box->onChange([this, i] { boxChanged(i); });
    box->onLostFocus([box] { box->setBackColor(toolkit::colour::kWhite); });
    box->installEventFilter(this);
  }
  connect(panel_.kind, &QPushButton::clicked, this, &MovementScreen::toggleKind);
  connect(panel_.save, &QPushButton::clicked, this, &MovementScreen::save);
  connect(panel_.deleteRow, &QPushButton::clicked, this, &MovementScreen::deleteRow);
  connect(panel_.grid, &MovementGrid::choiceChanged, this, &MovementScreen::followChosenRow);
  host_.keyboardPanel()->installEventFilter(this);  // shown, it covers the grid
  host_.addTakeHook([this](const screens::Take& take) {
    if (take.screen == kScreen) fillFromTake(take);
  });
  host_.addSearchHook([this](screens::Screen screen) {
    if (screen != kScreen) return;
    panel_.deleteRow->setEnabled(false);
    panel_.save->setEnabled(false);
  });
  host_.addCloseHook([this](screens::Screen closed) {
    close();
    if (closed == kScreen) item_.forget();
  });
  host_.addOpenHook([this](screens::Screen screen) {
    if (screen == kScreen) setAmount(kNoAmount);
  });
  host_.addActivationHook([this] { panel_.grid->LoadGridLayout(); });
}

// The selectors choose what the search box looks for; the other labels choose nothing.
void MovementScreen::chooseSearch(int label) {
  if (label != kAccountSelector && label != kItemSelector) return;
  toolkit::SetBackColor(panel_.label[kAccountSelector], toolkit::colour::kYellow);
  toolkit::SetBackColor(panel_.label[kItemSelector], toolkit::colour::kYellow);
  toolkit::SetBackColor(panel_.label[label], toolkit::colour::kGreen);
  host_.state().searchedList =
      label == kItemSelector ? screens::ListKind::kStockItems : screens::ListKind::kAccounts;
  host_.keyboardPanel()->show();
  toolkit::RequestFocus(host_.searchBox(kScreen));
}

// Whether this screen takes the customer screen's search text into a box is our choice: it
// does not; the account and the item come from the pick lists only. Touching the item box
// starts a new line's numbers from 0.
void MovementScreen::boxFocused(int i) {
  host_.state().focusedField = i;
  if (i == kItemBox) {
    for (int n : {kQuantityBox, kPriceBox, kCostBox}) panel_.box[n]->setText(QStringLiteral("0"));
    setAmount(QStringLiteral("0"));
  } else {
    host_.keyboardPanel()->show();
  }
  panel_.box[i]->setBackColor(toolkit::colour::kCyan);
  host_.state().keyTarget = panel_.box[i];
}

// A number box keeps a number in the screen's format and the amount follows price and
// quantity; the number boxes take input only once the line names an account.
void MovementScreen::boxChanged(int i) {
  toolkit::TextBox* box = panel_.box[i];
  if (host_.state().focusedField > kItemBox) {
    if (i > kItemBox) keepNumber(box);
    // A number typed: the search box looks for accounts again.
    host_.state().searchedList = screens::ListKind::kAccounts;
  }
  if (i == kItemBox && box->text().isEmpty()) item_.forget();
  const bool account = !panel_.box[kAccountBox]->text().isEmpty();
  for (int n : {kQuantityBox, kPriceBox, kCostBox}) panel_.box[n]->setEnabled(account);
}

// The box keeps a number; the amount follows price and quantity.
void MovementScreen::keepNumber(toolkit::TextBox* box) {
  screens::KeepNumber(box);
  store::IgnoreErrors([&] {
    const auto price = store::ReadTurkishNumber(panel_.box[kPriceBox]->text(), screens::kBoxNumber);
    const auto quantity =
        store::ReadTurkishNumber(panel_.box[kQuantityBox]->text(), screens::kBoxNumber);
    if (price && quantity) setAmount(screens::FormatAmount(*price * *quantity));
  });
}

// A take on this screen: an account fills the account box; an item fills its name, cost
// and price and becomes the item the line names. The keyboard goes until a box is touched.
void MovementScreen::fillFromTake(const screens::Take& take) {
  store::RecordSet& records = *take.records;
  if (take.list == screens::ListKind::kAccounts) {
    panel_.box[kAccountBox]->setText(records.TextAt(take.position, store::cari::kUnvan));
    host_.keyboardPanel()->hide();
    return;
  }
  host_.keyboardPanel()->hide();
  panel_.box[kItemBox]->setText(records.TextAt(take.position, store::stok::kStokAd));
  item_.hold(take.records, take.position, store::stok::kStokAd);
  panel_.box[kCostBox]->setText(records.TextAt(take.position, store::stok::kMaliyet));
  panel_.box[kPriceBox]->setText(records.TextAt(take.position, store::stok::kFiyat));
  // A scanned item: the quantity is what the cashier enters next.
  if (take.byEnter) toolkit::RequestFocus(panel_.box[kQuantityBox]);
}

// The save button follows the amount.
void MovementScreen::setAmount(const QString& caption) {
  panel_.label[kAmountLabel]->setText(caption);
  panel_.save->setEnabled(store::ReadTurkishNumber(caption, screens::kBoxNumber).value_or(0) != 0);
}

void MovementScreen::toggleKind() {
  sale_ = !sale_;
  showKind();
}

void MovementScreen::showKind() {
  panel_.kind->setText(sale_ ? QStringLiteral("Satış") : QStringLiteral("Alış"));
}

void MovementScreen::save() {
  screens::RunHandler(host_.window(), [this] {
    const SaveOutcome outcome =
        SaveMovementLine(host_.dataStokHar(), ReadMovementLine(panel_, sale_), item_, now_());
    if (outcome.kind == SaveOutcome::Kind::kRefused) {
      toolkit::ShowMessage(host_.window(), outcome.message);
      return;
    }
    host_.keyboardPanel()->hide();
    toolkit::SetBackColor(panel_.label[kItemSelector], toolkit::colour::kYellow);
    // The store's message, shown as every handler's failure is.
    if (outcome.error) throw *outcome.error;
    // The line just saved, at the end of the grid's set, becomes the chosen row in view.
    const std::shared_ptr<store::RecordSet> movements = host_.dataStokHar().Recordset();
    store::IgnoreErrors([&] { movements->MoveLast(); });
    panel_.grid->chooseCurrent();
    setAmount(kNoAmount);
    item_.forget();
    host_.clearAllTextBoxes();
    toolkit::RequestFocus(host_.searchBox(host_.state().currentScreen));
    host_.showNotice(screens::kSavedNotice);
  });
}

void MovementScreen::deleteRow() {
  const QDateTime tapped = now_();
  if (lastDelete_.isValid() && lastDelete_.msecsTo(tapped) >= 0 &&
      lastDelete_.msecsTo(tapped) < kDoubleTapMs)
    return;
  if (!chosenRowShown()) {  // only the row the user sees chosen is ever deleted
    followChosenRow();
    return;
  }
  screens::RunHandler(host_.window(), [&] {
    const DeleteOutcome outcome = DeleteMovementRow(host_);
    if (outcome == DeleteOutcome::kNothing) return;
    lastDelete_ = tapped;
    if (outcome == DeleteOutcome::kDeletedTotalsKept) {
      toolkit::ShowMessage(host_.window(), QStringLiteral("Satır silindi. Satırın stok kartı "
                                                          "bulunamadığından stok miktarları "
                                                          "değiştirilmedi."));
    }
  });
  followChosenRow();
}

// The close button of any screen: a sale again, the account selector chosen.
void MovementScreen::close() {
  sale_ = true;
  showKind();
  toolkit::SetBackColor(panel_.label[kAccountSelector], toolkit::colour::kGreen);
  toolkit::SetBackColor(panel_.label[kItemSelector], toolkit::colour::kYellow);
}

// "Satır Sil" is usable while the grid shows a chosen row whole, not under the keyboard.
bool MovementScreen::chosenRowShown() const {
  const QRect row = panel_.grid->chosenRowInView();
  if (row.isEmpty()) return false;
  const QWidget* keyboard = host_.keyboardPanel();
  if (!keyboard->isVisible()) return true;
  const QRect onScreen(panel_.grid->viewport()->mapToGlobal(row.topLeft()), row.size());
  const QRect covered(keyboard->mapToGlobal(QPoint(0, 0)), keyboard->size());
  return !covered.intersects(onScreen);
}

void MovementScreen::followChosenRow() { panel_.deleteRow->setEnabled(chosenRowShown()); }

bool MovementScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_.keyboardPanel() &&
      (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    followChosenRow();
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* box = qobject_cast<toolkit::TextBox*>(watched)) box->end(false);  // caret to the end
  }
  return QObject::eventFilter(watched, event);
}

void InstallMovementScreen(screens::ScreenHost& host, Clock now) {
  new MovementScreen(host, std::move(now), host.panel(kScreen));
}

}  // namespace movements
