#include "record_search.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include "screens/run_handler.h"
#include "stock_screen.h"
#include "store/columns.h"
#include "store/data_sources.h"
#include "store/value_text.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace records {
namespace {

using store::Criterion;
using store::RecordSource;

ListConfig MakeConfig(screens::ScreenHost& host, screens::ListKind kind, store::DataSource& source,
                      const QString& table, const QString& code, const QString& name) {
  ListConfig cfg;
  cfg.kind = kind;
  cfg.list = &host.pickList(kind);
  cfg.source = &source;
  cfg.codeColumn = code;
  cfg.nameColumn = name;
  cfg.byName = RecordSource::OrderedBy(table, name);
  cfg.byCode = RecordSource::OrderedBy(table, code);
  cfg.stock = kind == screens::ListKind::kStockItems;
  for (screens::Step step : {screens::Step::kPrevious, screens::Step::kNext})
    cfg.steps[static_cast<int>(step)] = host.stepButton(kind, step);
  return cfg;
}

const QString kNotSearching =
    QStringLiteral("Aranmıyor: yazılanı bir kutuya dokunarak yerleştirin.");

bool HasCurrentRecord(const store::RecordSet* set) {
  return set && set->RecordCount() > 0 && set->AbsolutePosition() >= 0;
}

}  // namespace

RecordSearch::RecordSearch(screens::ScreenHost& host, SearchScreen& customer, StockScreen& stock,
                           toolkit::TextBox* takenItemName)
    : QObject(host.window()),
      host_(host),
      customer_(customer),
      stockScreen_(stock),
      takenItemName_(takenItemName),
      accounts_(MakeConfig(host, screens::ListKind::kAccounts, host.dataCari(), store::cari::kTable,
                           store::cari::kCariKodName, store::cari::kUnvanName)),
      stock_(MakeConfig(host, screens::ListKind::kStockItems, host.dataStok(), store::stok::kTable,
                        store::stok::kStokKodName, store::stok::kStokAdName)) {
  for (screens::Screen screen : screens::kAllScreens) {
    if (toolkit::TextBox* box = host.searchBox(screen))
      box->onChange([this, screen] { search(screen); });
  }
  // A screen that searches a list has both its orders sorted and their columns folded as
  // it opens, so that the first key typed waits for none of it; with big files that is the
  // most of a first opening, so it is done ahead, once the menu shows (the items first:
  // they are the most), and the opening finds it done.
  // A part at a time: a tap meanwhile waits for one part at most.
  using Part = store::DataSource::AheadPart;
  for (ListConfig* cfg : {&stock_, &accounts_}) {
    for (const store::RecordSource* order : {&cfg->byName, &cfg->byCode}) {
      for (Part part : {Part::kRead, Part::kSort, Part::kFold})
        host.addPreparation([cfg, order, part] { cfg->source->SortAhead(*order, part); });
    }
  }
  host.addOpenHook([this](screens::Screen opened) {
    using screens::Screen;
    const bool movements = opened == Screen::kStockMovements;
    for (ListConfig* cfg : {&accounts_, &stock_}) {
      const bool searched = movements ||
                            opened == (cfg == &stock_ ? Screen::kStockItems : Screen::kCustomers) ||
                            (cfg == &stock_ && opened == Screen::kCarriedOverStock) ||
                            (cfg == &accounts_ && opened == Screen::kReports) ||
                            (cfg == &accounts_ && opened == Screen::kAccountMovements);
      if (!searched) continue;
      cfg->source->SortAhead(cfg->byName);
      cfg->source->SortAhead(cfg->byCode);
    }
  });
  // The arrow keys of a hardware keyboard, typed into the search box, step the list as the
  // step buttons do.
  for (screens::Screen screen :
       {screens::Screen::kCustomers, screens::Screen::kStockItems,
        screens::Screen::kAccountMovements, screens::Screen::kStockMovements,
        screens::Screen::kCarriedOverStock})
    host.searchBox(screen)->installEventFilter(this);
  for (ListConfig* cfg : {&accounts_, &stock_}) {
    connect(cfg->list, &screens::PickList::touched, this, [this, cfg] { locate(*cfg); });
    connect(cfg->list, &screens::PickList::chosen, this, [this, cfg] { take(*cfg); });
    for (screens::Step step : {screens::Step::kPrevious, screens::Step::kNext}) {
      connect(cfg->steps[static_cast<int>(step)], &QPushButton::clicked, this,
              [this, cfg, step] { this->step(*cfg, step); });
    }
  }
}

void RecordSearch::search(screens::Screen box) {
  toolkit::TextBox* changed = host_.searchBox(box);
  if (!changed || changed->text().isEmpty()) return;
  screens::RunHandler(host_.window(), [&] {
    screens::ScreenState& state = host_.state();
    ListConfig* cfg = nullptr;
    switch (state.currentScreen) {
      case screens::Screen::kStockMovements:
        host_.announceSearch(state.currentScreen);
        cfg = state.searchedList == screens::ListKind::kStockItems ? &stock_ : &accounts_;
        searchList(*cfg, nullptr);
        break;
      case screens::Screen::kCarriedOverStock:  // the count: a stock item, as on screen 4
        host_.announceSearch(state.currentScreen);
        cfg = &stock_;
        searchList(*cfg, nullptr);
        break;
      case screens::Screen::kCustomers:
        host_.announceSearch(state.currentScreen);
        cfg = &accounts_;
        searchList(*cfg, &customer_);
        break;
      case screens::Screen::kAccountMovements:
      case screens::Screen::kReports:
        // An account for the account lines' screen or a statement: found as on the movement
        // screen, taken by that screen from the announcement.
        host_.announceSearch(state.currentScreen);
        cfg = &accounts_;
        searchList(*cfg, nullptr);
        break;
      case screens::Screen::kStockItems:
        cfg = &stock_;
        // Right after a take the search box carries values for the item's boxes; the user
        // is told that it does not search, or a code typed to find the next item would
        // seem to find nothing.
        if (stockNameDiffersFromCursor()) {
          host_.announceSearch(state.currentScreen);
          searchList(*cfg, &stockScreen_);
        } else {
          host_.showNotice(kNotSearching);
        }
        break;
      default:
        return;
    }
    if (QPushButton* exit = host_.closeButton(state.currentScreen))
      exit->setVisible(cfg->list->isHidden());
  });
}

ListFind RecordSearch::findIn(const ListConfig& cfg, const RecordSource& order,
                              const QString& column, const QString& text) {
  ListFind found{cfg.source->OpenAhead(order), -1, column, text};
  found.row = found.set->FindRow(Criterion::BeginsWith(column, text));
  return found;
}

void RecordSearch::searchList(ListConfig& cfg, SearchScreen* outcome) {
  screens::ScreenState& state = host_.state();
  const QString text = state.keyTarget ? state.keyTarget->text() : QString();
  // One find, in the order the list is about to show: the code, else the name.
  cfg.found = findIn(cfg, cfg.byCode, cfg.codeColumn, text);
  if (cfg.found.row < 0) cfg.found = findIn(cfg, cfg.byName, cfg.nameColumn, text);
  const bool byCode = cfg.found.row >= 0 && cfg.found.column == cfg.codeColumn;
  cfg.list->setDisplayField(byCode ? cfg.codeColumn : cfg.nameColumn);
  cfg.source->setRecordSource(byCode ? cfg.byCode : cfg.byName);
  // Lets queued keystrokes run: a second search may run to its end here; this one then
  // finishes with what that one found.
  store::RefreshDataSource(*cfg.source);

  const ListFind& found = cfg.found;
  if (found.row < 0) {
    cfg.list->hide();
    if (outcome) outcome->SearchMissed();
    return;
  }
  cfg.list->show();
  if (outcome) {
    for (QPushButton* step : cfg.steps)
      if (step) step->show();
    outcome->SearchHit();
  } else {
    cfg.list->raise();
  }
  state.listKeyField = cfg.list->displayField();
  // The refresh opened the very set the find ran on, so the row found is the entry to
  // select. When another program wrote to the file in between, the set the refresh read
  // is searched once more.
  const std::shared_ptr<store::RecordSet> shown = cfg.source->Recordset();
  int row = found.row;
  if (!shown->ShowsSameRowsAs(*found.set))
    row = shown->FindRow(Criterion::BeginsWith(found.column, found.text));
  cfg.list->setSelectedRow(row);
  // The entry the search selected is the current record: the step buttons and the arrow
  // keys go on from it, not from the top of the list where the refresh left the set.
  if (row >= 0 && row < shown->RecordCount()) shown->SetAbsolutePosition(row);
}

bool RecordSearch::stockNameDiffersFromCursor() {
  // With no current item, or an item without a name, there is nothing the typing could be
  // meant for: search.
  const std::shared_ptr<store::RecordSet> set = host_.dataStok().Recordset();
  if (!HasCurrentRecord(set.get())) return true;
  QVariant name;
  try {
    name = set->Field(stock_.nameColumn);
  } catch (const store::StoreError&) {
    return true;
  }
  const QString text = store::ValueText(name);
  if (text.isEmpty()) return true;
  return text != takenItemName_->text();
}

void RecordSearch::positionOnTouchedEntry(ListConfig& cfg, store::RecordSet& set,
                                          const QString& column) {
  // The entry the user touched, also when an earlier entry shows the same text.
  const int row = cfg.list->selectedRow();
  if (row >= 0 && row < set.RecordCount()) {
    set.SetAbsolutePosition(row);
    return;
  }
  set.FindFirst(Criterion::Equals(column, cfg.list->selectedText()));
}

void RecordSearch::locate(ListConfig& cfg) {
  screens::RunHandler(host_.window(), [&] {
    const std::shared_ptr<store::RecordSet> set = cfg.source->Recordset();
    if (!set || set->RecordCount() == 0) return;
    const QString column =
        cfg.list->displayField() == cfg.nameColumn ? cfg.nameColumn : cfg.codeColumn;
    positionOnTouchedEntry(cfg, *set, column);
    if (!cfg.stock) return;
    const QString code = store::ValueText(set->Field(cfg.codeColumn));
    store::DataSource& movements = host_.dataStokHar();
    movements.setRecordSource(RecordSource::Movements(code));
    store::RefreshDataSource(movements);
  });
}

QString RecordSearch::takeKeyColumn(const ListConfig& cfg) const {
  // The column of the last hit; when that hit was the other list's (screen 4 can leave
  // this list visible beneath it), the column this list shows.
  const QString& key = host_.state().listKeyField;
  if (key == cfg.codeColumn || key == cfg.nameColumn) return key;
  return cfg.list->displayField();
}

void RecordSearch::take(ListConfig& cfg) {
  screens::RunHandler(host_.window(), [&] {
    screens::ScreenState& state = host_.state();
    const screens::Screen screen = state.currentScreen;
    cfg.list->hide();
    for (QPushButton* step : cfg.steps)
      if (step) step->hide();
    if (QPushButton* exit = host_.closeButton(screen)) exit->show();
    if (cfg.stock) stockScreen_.ShowPictureBox();

    const std::shared_ptr<store::RecordSet> set = cfg.source->Recordset();
    if (set && set->RecordCount() > 0) {
      const QString key = takeKeyColumn(cfg);
      positionOnTouchedEntry(cfg, *set, key);
      if (HasCurrentRecord(set.get()) &&
          store::ValueText(set->Field(key)) == cfg.list->selectedText()) {
        if (!cfg.stock && screen == screens::Screen::kCustomers)
          customer_.Take(set);
        else if (cfg.stock && screen == screens::Screen::kStockItems)
          stockScreen_.Take(set);
        else if (screen == screens::Screen::kStockMovements ||
                 screen == screens::Screen::kReports ||
                 (cfg.stock && screen == screens::Screen::kCarriedOverStock) ||
                 (!cfg.stock && screen == screens::Screen::kAccountMovements))
          host_.announceTake({screen, cfg.kind, set, set->AbsolutePosition(), takingByEnter_});
      }
    }
    if (state.keyTarget) state.keyTarget->setText(QString());
  });
}

bool RecordSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const screens::Screen screen = host_.state().currentScreen;
    if (watched == host_.searchBox(screen)) enter(screen);
    return true;
  }
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  if (watched == host_.searchBox(screens::Screen::kStockMovements)) return false;
  const bool items = watched == host_.searchBox(screens::Screen::kStockItems) ||
                     watched == host_.searchBox(screens::Screen::kCarriedOverStock);
  ListConfig& cfg = items ? stock_ : accounts_;
  if (cfg.list->isHidden()) return false;
  step(cfg, key == Qt::Key_Down ? screens::Step::kNext : screens::Step::kPrevious);
  return true;
}

void RecordSearch::enter(screens::Screen screen) {
  ListConfig* cfg = &accounts_;
  if (screen == screens::Screen::kStockItems || screen == screens::Screen::kCarriedOverStock ||
      (screen == screens::Screen::kStockMovements &&
       host_.state().searchedList == screens::ListKind::kStockItems)) {
    cfg = &stock_;
  }
  if (!cfg->list->isHidden()) {
    const QScopedValueRollback byEnter(takingByEnter_, true);
    take(*cfg);
  } else if (screen == screens::Screen::kStockItems) {
    stockScreen_.takeSearchTextAsCode();
  }
}

void RecordSearch::step(ListConfig& cfg, screens::Step step) {
  // Every step goes on when the one before failed (past either end of the set).
  std::shared_ptr<store::RecordSet> set;
  store::IgnoreErrors([&] { set = cfg.source->Recordset(); });
  if (!set) return;
  store::IgnoreErrors(
      [&] { step == screens::Step::kNext ? set->MoveNext() : set->MovePrevious(); });
  store::IgnoreErrors([&] {
    const QString column =
        cfg.list->displayField() == cfg.nameColumn ? cfg.nameColumn : cfg.codeColumn;
    cfg.list->setSelectedText(store::ValueText(set->Field(column)));
  });
}

}  // namespace records
