#include "count_screen.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include "movement_grid.h"
#include "movement_panel.h"
#include "movements/design_names.h"
#include "screens/number_box.h"
#include "screens/notice_line.h"
#include "screens/run_handler.h"
#include "screens/screen_host.h"
#include "screens/take.h"
#include "stock_count.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/record_source.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

namespace stok = store::stok;
using toolkit::Twips;

constexpr screens::Screen kScreen = screens::Screen::kCarriedOverStock;
// The count box is typed into directly: as a field of index 2 or more, the keyboard's keys
// go to it, not to the search box.
constexpr int kCountField = 2;

// A label showing a value: white, as the stock screen's quantity.
QLabel* MakeValueLabel(QWidget* panel, int i, Twips place, Qt::Alignment align) {
  QLabel* l = toolkit::MakeLabel(panel, names::CountLabel(i), QString(), place);
  l->setAlignment(align | Qt::AlignVCenter);
  toolkit::SetBackColor(l, toolkit::colour::kWhite);
  return l;
}

// A number as the movement boxes show it ("#,##0.00"), with its sign; no value: 0.
QString Shown(const QVariant& value) { return screens::FormatAmount(value.toDouble()) + u' '; }

}  // namespace

CountScreen::CountScreen(screens::ScreenHost& host, Clock now, QObject* parent)
    : QObject(parent),
      host_(host),
      now_(now ? std::move(now) : Clock(&QDateTime::currentDateTime)) {
  build(host.panel(kScreen));
  count_->onGotFocus([this] { countFocused(); });
  count_->onChange([this] { countChanged(); });
  count_->onLostFocus([this] { count_->setBackColor(toolkit::colour::kWhite); });
  // A tap on any of its boxes brings the keyboard back over the grid.
  for (QObject* box : std::initializer_list<QObject*>{code_, count_, host.searchBox(kScreen)})
    box->installEventFilter(this);
  connect(save_, &QPushButton::clicked, this, &CountScreen::save);
  host_.addTakeHook([this](const screens::Take& take) {
    if (take.screen == kScreen && take.list == screens::ListKind::kStockItems) fillFromTake(take);
  });
  // A search looks for another item: the one shown is no longer the one counted.
  host_.addSearchHook([this](screens::Screen screen) {
    if (screen == kScreen) forgetItem();
  });
  host_.addOpenHook([this](screens::Screen screen) {
    if (screen == kScreen) forgetItem();
  });
  host_.addCloseHook([this](screens::Screen closed) {
    if (closed == kScreen) forgetItem();
  });
  host_.addActivationHook([this] { grid_->LoadGridLayout(); });
}

void CountScreen::build(QWidget* panel) {
  using namespace toolkit::colour;
  const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight;
  toolkit::MakeLabel(panel, names::CountLabel(0), QStringLiteral(" Stok Kod"),
                     {240, 540, 2055, 660});
  code_ = toolkit::MakeTextBox(panel, names::CountBox(0), {2340, 540, 5145, 660}, 50);
  code_->setLocked(true);  // filled by the take only
  name_ = MakeValueLabel(panel, 1, {2340, 1320, 11835, 660}, left);
  toolkit::MakeLabel(panel, names::CountLabel(2), QStringLiteral(" Eldeki"),
                     {240, 2100, 2055, 660});
  onHand_ = MakeValueLabel(panel, 3, {2340, 2100, 5145, 660}, right);
  toolkit::MakeLabel(panel, names::CountLabel(4), QStringLiteral(" Sayılan"),
                     {240, 2880, 2055, 660});
  count_ = toolkit::MakeTextBox(panel, names::CountBox(1), {2340, 2880, 5145, 660}, 50);
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totals_ = MakeValueLabel(panel, 5, {2340, 3660, 11835, 660}, left);
  save_ = toolkit::MakeButton(panel, names::kCountSave, QStringLiteral("Kaydet"),
                              {7680, 150, 2415, 1065});
  save_->setFocusPolicy(Qt::NoFocus);  // a tap leaves the keys where they were
  save_->setEnabled(false);
  // Where the keyboard stands: shown while the keyboard is hidden.
  grid_ = new MovementGrid(host_.dataStokHar(), host_.applicationFolder(), panel);
  grid_->setObjectName(names::kCountGrid);
  toolkit::PlaceTwips(grid_, 210, 5340, 14865, kGridHeightTwips);
}

// The item taken: its code, name, quantity on hand, totals and cost, and its movements in
// the grid. The keyboard goes until a box is touched; a scanned item (taken by Enter) makes
// the count box the target at once, as the sale screen does with its quantity.
void CountScreen::fillFromTake(const screens::Take& take) {
  store::RecordSet& records = *take.records;
  const int at = take.position;
  {
    const QScopedValueRollback filling(filling_, true);
    code_->setText(records.TextAt(at, stok::kStokKod));
    count_->setText(QString());
  }
  item_.hold(take.records, at, stok::kStokAd);
  name_->setText(u' ' + records.TextAt(at, stok::kStokAd));
  onHand_->setText(Shown(records.ValueAt(at, stok::kAdet)));
  totals_->setText(
      QStringLiteral(" Alınan: %1   Satılan: %2   Maliyet: %3")
          .arg(screens::FormatAmount(records.ValueAt(at, stok::kAlisMiktar).toDouble()),
               screens::FormatAmount(records.ValueAt(at, stok::kSatisMiktar).toDouble()),
               screens::FormatAmount(records.ValueAt(at, stok::kMaliyet).toDouble())));
  save_->setEnabled(true);
  host_.keyboardPanel()->hide();
  store::DataSource& movements = host_.dataStokHar();
  movements.setRecordSource(store::RecordSource::Movements(code_->text()));
  store::RefreshDataSource(movements);
  if (take.byEnter) {
    // The scanned code leaves the search box now: the take empties the box the keys go to,
    // which is the count box from here on.
    host_.searchBox(kScreen)->setText(QString());
    toolkit::RequestFocus(count_);
  }
}

void CountScreen::countFocused() {
  host_.state().focusedField = kCountField;
  host_.state().keyTarget = count_;
  count_->setBackColor(toolkit::colour::kCyan);
  host_.keyboardPanel()->show();
}

// The number boxes' rule while the user types; the texts the screen sets are left alone,
// and so is the clearing of every box that opens a screen. An emptied count box stays
// empty, unlike a sale's quantity: a "0" there would be a count, and "Kaydet" would empty
// the item's stock where the user meant to type one.
void CountScreen::countChanged() {
  if (filling_ || host_.state().clearingBoxes || host_.state().keyTarget != count_) return;
  if (!count_->text().isEmpty()) screens::KeepNumber(count_);
}

void CountScreen::save() {
  screens::RunHandler(host_.window(), [this] {
    const SaveOutcome outcome = SaveStockCount(host_.dataStokHar(), count_->text(), item_, now_());
    if (outcome.kind == SaveOutcome::Kind::kRefused) {
      toolkit::ShowMessage(host_.window(), outcome.message);
      return;
    }
    if (outcome.kind == SaveOutcome::Kind::kUnchanged) {
      // The item is counted all the same: the next one may follow.
      readyForNextItem();
      host_.showNotice(outcome.message);
      return;
    }
    host_.keyboardPanel()->hide();
    // The store's message, shown as every handler's failure is; the count stays to retry.
    if (outcome.error) throw *outcome.error;
    // The count's line, at the end of the item's movements, is the grid's chosen row.
    const std::shared_ptr<store::RecordSet> movements = host_.dataStokHar().Recordset();
    store::IgnoreErrors([&] { movements->MoveLast(); });
    grid_->chooseCurrent();
    readyForNextItem();
    host_.showNotice(screens::kSavedNotice);
  });
}

void CountScreen::forgetItem() {
  item_.forget();
  {
    const QScopedValueRollback filling(filling_, true);
    code_->setText(QString());
    count_->setText(QString());
  }
  for (QLabel* label : {name_, onHand_, totals_}) label->clear();
  save_->setEnabled(false);
}

void CountScreen::readyForNextItem() {
  forgetItem();
  host_.state().focusedField = 0;
  toolkit::TextBox* search = host_.searchBox(kScreen);
  host_.state().keyTarget = search;
  toolkit::RequestFocus(search);
}

// A tap on a box brings the keyboard back over the grid: the count box takes the keys, the
// code box (filled by the take only) sends them to the search box.
void CountScreen::tapped(QObject* box) {
  if (box == count_) {
    host_.keyboardPanel()->show();
    count_->end(false);  // caret to the end
    return;
  }
  host_.state().focusedField = 0;
  toolkit::TextBox* search = host_.searchBox(kScreen);
  host_.state().keyTarget = search;
  host_.keyboardPanel()->show();
  toolkit::RequestFocus(search);
}

bool CountScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) tapped(watched);
  return QObject::eventFilter(watched, event);
}

void InstallCountScreen(screens::ScreenHost& host, Clock now) {
  new CountScreen(host, std::move(now), host.panel(kScreen));
}

}  // namespace movements
