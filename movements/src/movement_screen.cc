#include "movement_screen.h"

#include <QEvent>
#include <QPushButton>

#include "movement_grid.h"
#include "movement_save.h"
#include "movements/movements.h"
#include "number_text.h"
#include "screens/pick_list.h"
#include "screens/run_handler.h"
#include "screens/screen_host.h"
#include "store/data_source.h"
#include "toolkit/click_label.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

constexpr screens::Screen kScreen = screens::Screen::kStockMovements;
const QString kNoAmount = QStringLiteral("0 ");

}  // namespace

MovementScreen::MovementScreen(screens::ScreenHost& host, QObject* parent)
    : QObject(parent),
      host_(host),
      panel_(BuildMovementPanel(host.panel(kScreen), host.dataStokHar(),
                                host.applicationFolder())) {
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
  connect(panel_.cmd[1], &QPushButton::clicked, this, &MovementScreen::save);
  connect(panel_.cmd[0], &QPushButton::clicked, this, [this] {
    screens::RunHandler(host_.window(), [this] { DeleteMovementRow(host_); });
  });
  connect(&host_.dataStokHar(), &store::DataSource::repositioned, this,
          &MovementScreen::followMovementCount);
  // A take of another item with the very name box 1 shows changes no text: remember the
  // item again after every take (the take's own handler was connected before this one).
  connect(&host_.stokList(), &screens::PickList::DblClick, this, [this] {
    const QString shown = panel_.box[1]->text();
    if (host_.state().currentScreen == kScreen && !shown.isEmpty())
      item_.rememberCurrent(host_.dataStok(), shown);
  });
  if (QPushButton* close = host_.closeButton(kScreen)) {
    connect(close, &QPushButton::clicked, this, [this] { item_.forget(); });
  }
  host_.addOpenHook([this](screens::Screen screen) {
    if (screen == kScreen) setAmount(kNoAmount);
  });
  host_.addActivationHook([this] { panel_.grid->LoadGridLayout(); });
}

// A: the selector labels choose what the search box looks for.
void MovementScreen::chooseSearch(int label) {
  if (label >= 2) return;
  toolkit::SetBackColor(panel_.label[0], toolkit::colour::kYellow);
  toolkit::SetBackColor(panel_.label[1], toolkit::colour::kYellow);
  toolkit::SetBackColor(panel_.label[label], toolkit::colour::kGreen);
  host_.state().searchedList = label == 1 ? screens::ListKind::kStockItems : screens::ListKind::kAccounts;
  host_.keyboardPanel()->show();
  toolkit::RequestFocus(host_.searchBox(kScreen));
}

// B. Whether this screen takes the customer screen's search text into a box is our choice:
// it does not; the account and the item come from the pick lists only.
void MovementScreen::boxFocused(int i) {
  host_.state().focusedField = i;
  if (i == 1) {
    for (int n : {2, 3, 4}) panel_.box[n]->setText(QStringLiteral("0"));
    setAmount(QStringLiteral("0"));
  } else {
    host_.keyboardPanel()->show();
  }
  panel_.box[i]->setBackColor(toolkit::colour::kCyan);
  host_.state().keyTarget = panel_.box[i];
}

// C. Each step goes on when the one before failed; nested runs for the same box end because
// re-formatting a formatted text changes nothing.
void MovementScreen::boxChanged(int i) {
  toolkit::TextBox* box = panel_.box[i];
  if (host_.state().focusedField > 1) {
    if (i > 1) {
      store::IgnoreErrors([&] {
        if (box->text().isEmpty()) {
          box->setText(QStringLiteral("0"));
          box->setSelection(1, -1);  // "0" selected, caret at 0: the next key replaces it
        } else {
          FormatNumberBox(box);
        }
      });
      store::IgnoreErrors([&] {
        if (!box->text().isEmpty() && !ReadNumber(box->text())) box->setText(box->text().chopped(1));
      });
      store::IgnoreErrors([&] {
        const auto price = ReadNumber(panel_.box[3]->text());
        const auto quantity = ReadNumber(panel_.box[2]->text());
        if (price && quantity) setAmount(FormatAmount(*price * *quantity));
      });
    }
    host_.state().searchedList = screens::ListKind::kAccounts;
  }
  if (i == 1) {
    // The take fills this box while DataStok stands on the item taken.
    if (box->text().isEmpty()) {
      item_.forget();
    } else {
      item_.rememberCurrent(host_.dataStok(), box->text());
    }
  }
  const bool account = !panel_.box[0]->text().isEmpty();
  for (int n : {2, 3, 4}) panel_.box[n]->setEnabled(account);
}

// D: the save button follows the amount.
void MovementScreen::setAmount(const QString& caption) {
  panel_.label[5]->setText(caption);
  panel_.cmd[1]->setEnabled(ReadNumber(caption).value_or(0) != 0);
}

// E
void MovementScreen::toggleKind() {
  const bool sale = panel_.kind->text() == QStringLiteral("Satış");
  panel_.kind->setText(sale ? QStringLiteral("Alış") : QStringLiteral("Satış"));
}

// G
void MovementScreen::save() {
  screens::RunHandler(host_.window(), [this] {
    if (!StoreMovementLine(host_, panel_, item_)) return;
    setAmount(kNoAmount);
    item_.forget();
    host_.clearAllTextBoxes();
    toolkit::RequestFocus(host_.searchBox(host_.state().currentScreen));
  });
}

// I
void MovementScreen::followMovementCount() {
  const std::shared_ptr<store::RecordSet> set = host_.dataStokHar().Recordset();
  int count = 0;
  if (set) store::IgnoreErrors([&] { count = set->RecordCount(); });
  panel_.cmd[0]->setEnabled(count != 0);
}

bool MovementScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* box = qobject_cast<toolkit::TextBox*>(watched)) box->end(false);  // caret to the end
  }
  return QObject::eventFilter(watched, event);
}

void InstallMovementScreen(screens::ScreenHost& host) { new MovementScreen(host, host.panel(kScreen)); }

}  // namespace movements
