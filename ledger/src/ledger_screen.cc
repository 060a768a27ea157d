/*
 * Runs the screen around one held account. A take from the customer list holds the account's
 * record, then refreshStatement reads its movements and cash lines afresh and shows the lines and
 * balance. Choosing a cash line loads it into the boxes for correcting or deleting. Adding,
 * correcting and deleting each write through a cash record set and refresh again, so what is shown
 * comes from the store. The `row` of a shown cash line is a position in `shownCash_`, so the grid
 * and that record set must be replaced together.
 */
#include "ledger/ledger_screen.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "cash_line.h"
#include "ledger_screen_impl.h"
#include "screens/notice_line.h"
#include "screens/number_box.h"
#include "screens/run_handler.h"
#include "screens/screen_host.h"
#include "screens/take.h"
#include "statement.h"
#include "statement_grid.h"
#include "store/columns.h"
#include "store/record_set.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace ledger {
namespace {

constexpr screens::Screen kScreen = screens::Screen::kAccountMovements;
// The boxes count as field boxes 2 and 3 (screens::ScreenState::focusedField): the keys go to
// them, not to the search box, once touched.
constexpr int kAmountField = 2;
constexpr int kTextField = 3;

// The statement's rows: an account's movements by its title (DataStok.Mdb has no index on
// CariUnvan: the store keeps a text → rows map of the column, made ahead at start-up), its
// cash lines by its code (through the index on CariKod), each in date order.
store::RecordSource MovementsOf(const QString& title) {
  return {store::stokhareket::kTable, store::stokhareket::kTarihName, false,
          store::stokhareket::kCariUnvanName, title};
}
store::RecordSource CashLinesOf(const QString& code) {
  return {store::carihareket::kTable, store::carihareket::kTarihName, false,
          store::carihareket::kCariKodName, code};
}

// The side carries the sign, so the amount is shown without one: -150 appears as 150 with
// "Alacaklı". A balance without a side is replaced by a plain 0.0, so -0.004 cannot show a minus
// sign.
QString BalanceText(double balance) {
  const QString side = BalanceSide(balance);
  const QString amount = screens::FormatAmount(side.isEmpty() ? 0.0 : std::fabs(balance));
  return side.isEmpty() ? QStringLiteral(" %1").arg(amount)
                        : QStringLiteral(" %1 %2").arg(amount, side);
}

}  // namespace

// The hooks and callbacks set here capture `this`, so the screen must live as long as the host and
// the boxes can call them.
LedgerScreen::LedgerScreen(screens::ScreenHost& host, Clock now, QObject* parent)
    : QObject(parent),
      host_(host),
      panel_(BuildLedgerPanel(host.panel(kScreen))),
      now_(now ? std::move(now) : Clock(&QDateTime::currentDateTime)),
      movements_(QStringLiteral("DataCariStokHar"), host.tableCache(), this),
      cashLines_(QStringLiteral("DataCariHar"), host.tableCache(), this) {
  panel_.amount->onGotFocus([this] { boxFocused(panel_.amount, kAmountField); });
  panel_.text->onGotFocus([this] { boxFocused(panel_.text, kTextField); });
  // The text is filtered only while the amount box is the host's current field; changes made while
  // another field is current are left alone.
  panel_.amount->onChange([this] {
    if (host_.state().focusedField == kAmountField) screens::KeepNumber(panel_.amount);
  });
  for (toolkit::TextBox* box : {panel_.amount, panel_.text}) {
    box->onLostFocus([box] { box->setBackColor(toolkit::colour::kWhite); });
    box->installEventFilter(this);
  }
  connect(panel_.kind, &QPushButton::clicked, this, &LedgerScreen::toggleKind);
  connect(panel_.add, &QPushButton::clicked, this, &LedgerScreen::addLine);
  connect(panel_.correct, &QPushButton::clicked, this, &LedgerScreen::correctLine);
  connect(panel_.deleteLine, &QPushButton::clicked, this, &LedgerScreen::deleteLine);
  connect(panel_.grid, &StatementGrid::choiceChanged, this, &LedgerScreen::lineChosen);

  // The hook filters by screen and by list, because takes meant for other screens or from other
  // lists must not replace the account held here.
  host_.addTakeHook([this](const screens::Take& take) {
    if (take.screen == kScreen && take.list == screens::ListKind::kAccounts) fillFromTake(take);
  });
  // "Yeni Kayıt" is enabled before an account is taken, so addLine has to check for one itself.
  host_.addOpenHook([this](screens::Screen screen) {
    if (screen != kScreen) return;
    forgetAccount();
    panel_.add->setEnabled(true);
  });
  // The next opening starts with collections again. The caption and `collection_` must be set
  // together, since addLine stores the flag and the user sees the caption.
  host_.addCloseHook([this](screens::Screen closed) {
    if (closed != kScreen) return;
    forgetAccount();
    collection_ = true;
    panel_.kind->setText(QStringLiteral("Tahsilat"));
    panel_.add->setEnabled(false);
  });
  // Another program's lines show when the window comes back.
  host_.addActivationHook([this] {
    if (account_.held()) screens::RunHandler(host_.window(), [this] { refreshStatement(); });
  });
  // The map of the movements' titles is made before the screen is first opened, so that
  // even the first statement reads only its own rows.
  host_.addPreparation([this] {
    // No account is known yet, so the title is empty. The source must name the same table and
    // column as the one refreshStatement sets, or the map prepared would not be the one it needs.
    movements_.setDatabaseName(host_.dataStokHar().DatabaseName());
    movements_.FilterAhead(MovementsOf(QString()));
  });
}

// Makes the box the target of the keys before the keyboard appears, and raises the keyboard above
// the grid, whose place it shares.
void LedgerScreen::boxFocused(toolkit::TextBox* box, int field) {
  host_.state().focusedField = field;
  host_.state().keyTarget = box;
  host_.keyboardPanel()->show();
  host_.keyboardPanel()->raise();
  box->setBackColor(toolkit::colour::kCyan);
}

void LedgerScreen::fillFromTake(const screens::Take& take) {
  // The record must be held first: the two texts and refreshStatement all read from `account_`,
  // not from the take.
  account_.hold(take.records, take.position, store::cari::kCariKod);
  panel_.code->setText(account_.heldText(store::cari::kCariKod));
  panel_.title->setText(QStringLiteral(" ") + account_.heldText(store::cari::kUnvan));
  host_.keyboardPanel()->hide();  // the statement shows where the keyboard stood
  refreshStatement();
}

// The record set is dropped along with the grid's lines, so no old row number can be applied to
// another account's cash lines.
void LedgerScreen::forgetAccount() {
  account_.forget();
  shownCash_.reset();
  panel_.title->clear();
  panel_.balance->clear();
  panel_.grid->showLines({});
}

void LedgerScreen::refreshStatement() {
  // The code and title come from the held record, not from what the boxes show. For each source
  // the order is database name, record source, Refresh, and only then its Recordset is read.
  const QString code = account_.heldText(store::cari::kCariKod);
  const QString title = account_.heldText(store::cari::kUnvan);
  cashLines_.setDatabaseName(host_.dataCari().DatabaseName());
  cashLines_.setRecordSource(CashLinesOf(code));
  cashLines_.Refresh();
  movements_.setDatabaseName(host_.dataStokHar().DatabaseName());
  // An account without a title has no sales: a movement without an account is nobody's.
  movements_.setRecordSource(title.isEmpty() ? store::RecordSource{} : MovementsOf(title));
  movements_.Refresh();
  // Kept because chosenCashLine later moves this very set to a line's `row`; positions counted in
  // another set could point to a different record.
  shownCash_ = cashLines_.Recordset();
  Statement statement = ReadStatement(*movements_.Recordset(), *shownCash_);
  panel_.balance->setText(BalanceText(statement.totals.Balance()));
  panel_.grid->showLines(std::move(statement.lines));
}

// A cash line chosen fills the boxes with its amount and explanation, for "Düzelt".
void LedgerScreen::lineChosen() {
  const StatementLine* line = panel_.grid->chosenLine();
  // Lines with a negative `row` have no cash record behind them, so both buttons go off and the
  // boxes keep their text.
  const bool cash = line && line->row >= 0;
  panel_.correct->setEnabled(cash);
  panel_.deleteLine->setEnabled(cash);
  if (!cash) return;
  // correctLine reads this text back through ReadAmount, so it must be in a form that function
  // accepts.
  panel_.amount->setText(
      screens::FormatNumberText(store::FormatTurkishNumber(line->amount, {false, 2})));
  panel_.text->setText(line->text);
}

// Sets the kind of the next added line; correctLine does not change the kind of an existing one.
void LedgerScreen::toggleKind() {
  collection_ = !collection_;
  panel_.kind->setText(collection_ ? QStringLiteral("Tahsilat") : QStringLiteral("Ödeme"));
}

// An empty result means the user has already seen the reason, so callers simply return.
std::optional<double> LedgerScreen::amountOrSayWhy() {
  const AmountRead read = ReadAmount(panel_.amount->text());
  if (!read.value) toolkit::ShowMessage(host_.window(), read.refusal);
  return read.value;
}

void LedgerScreen::addLine() {
  screens::RunHandler(host_.window(), [this] {
    // The code is what ties a cash line to its account in CashLinesOf; a line saved with an empty
    // one would appear in no account's statement.
    const QString code = account_.heldText(store::cari::kCariKod);
    if (!account_.held() || code.isEmpty()) {
      toolkit::ShowMessage(
          host_.window(),
          QStringLiteral("Önce listeden bir cari seçin: satır bir cariye yazılır."));
      return;
    }
    const std::optional<double> amount = amountOrSayWhy();
    if (!amount) return;
    // A clock reading of 14:05:09.750 is stored as 14:05:09. Two lines saved within one second
    // therefore get the same time, and their order in the statement is the order they were read
    // in.
    const QDateTime when = now_();
    // To the whole second, as the statement shows it.
    const QDateTime second(when.date(),
                           QTime(when.time().hour(), when.time().minute(), when.time().second()));
    const std::shared_ptr<store::RecordSet> lines = cashLines_.Recordset();
    AddCashLine(*lines, code, second, *amount, collection_, panel_.text->text());
    // The boxes are emptied after the save, so a save that throws leaves the typed text in place.
    panel_.amount->setText(QString());
    panel_.text->setText(QString());
    refreshStatement();
    host_.showNotice(screens::kSavedNotice);
  });
}

// Returns `shownCash_` standing on the chosen line, or null after telling the user to choose one.
// The pointer is not owned by the caller and must not be used after refreshStatement, which
// replaces the set.
store::RecordSet* LedgerScreen::chosenCashLine() {
  const StatementLine* line = panel_.grid->chosenLine();
  if (!line || line->row < 0 || !shownCash_) {
    toolkit::ShowMessage(host_.window(),
                         QStringLiteral("Önce tablodan bir tahsilat ya da ödeme satırı seçin."));
    return nullptr;
  }
  shownCash_->SetAbsolutePosition(line->row);
  return shownCash_.get();
}

void LedgerScreen::correctLine() {
  screens::RunHandler(host_.window(), [this] {
    store::RecordSet* lines = chosenCashLine();
    if (!lines) return;
    // The line is checked before the amount, so with neither in order the user is first asked to
    // choose a line.
    const std::optional<double> amount = amountOrSayWhy();
    if (!amount) return;
    CorrectCashLine(*lines, *amount, panel_.text->text());
    refreshStatement();
    host_.showNotice(screens::kEditSavedNotice);
  });
}

void LedgerScreen::deleteLine() {
  screens::RunHandler(host_.window(), [this] {
    // May be null here, but it is first used after chosenCashLine has returned a record set, which
    // it does only when a cash line is chosen.
    const StatementLine* line = panel_.grid->chosenLine();
    store::RecordSet* lines = chosenCashLine();
    if (!lines) return;
    const QString question = QStringLiteral("%1 tarihli %2 tutarındaki %3 satırı silinsin mi?")
                                 .arg(line->when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                      screens::FormatAmount(line->amount), KindCaption(line->kind));
    if (!toolkit::AskYesNo(host_.window(), question)) return;
    lines->SetAbsolutePosition(line->row);  // the question's event loop may have moved it
    lines->Delete();
    // The chosen record is gone, so the choice is dropped before the statement is read and shown
    // again.
    panel_.grid->forgetChoice();
    panel_.amount->setText(QString());
    panel_.text->setText(QString());
    refreshStatement();
    host_.showNotice(QStringLiteral("Satır silindi."));
  });
}

bool LedgerScreen::eventFilter(QObject* watched, QEvent* event) {
  // The caret moves without selecting text, and the event is passed on, so the box still handles
  // the release itself.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* box = qobject_cast<toolkit::TextBox*>(watched)) box->end(false);  // caret to the end
  }
  return QObject::eventFilter(watched, event);
}

void InstallLedgerScreen(screens::ScreenHost& host, Clock now) {
  // The panel becomes the Qt parent and deletes the screen with itself, so no pointer is kept
  // here.
  new LedgerScreen(host, std::move(now), host.panel(kScreen));
}

}  // namespace ledger
