#include "record_search.h"

#include <QKeyEvent>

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
      box->onChange([this, screen] { Search(screen); });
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
      const bool searched =
          movements || opened == (cfg == &stock_ ? Screen::kStockItems : Screen::kCustomers);
      if (!searched) continue;
      cfg->source->SortAhead(cfg->byName);
      cfg->source->SortAhead(cfg->byCode);
    }
  });
  // The arrow keys of a hardware keyboard, typed into the search box, step the list as the
  // step buttons do.
  for (screens::Screen screen : {screens::Screen::kCustomers, screens::Screen::kStockItems})
    host.searchBox(screen)->installEventFilter(this);
  for (ListConfig* cfg : {&accounts_, &stock_}) {
    connect(cfg->list, &screens::PickList::Click, this, [this, cfg] { Locate(*cfg); });
    connect(cfg->list, &screens::PickList::DblClick, this, [this, cfg] { Take(*cfg); });
    for (screens::Step step : {screens::Step::kPrevious, screens::Step::kNext}) {
      connect(cfg->steps[static_cast<int>(step)], &QPushButton::clicked, this,
              [this, cfg, step] { Step(*cfg, step); });
    }
  }
}

void RecordSearch::Search(screens::Screen box) {
  toolkit::TextBox* changed = host_.searchBox(box);
  if (!changed || changed->text().isEmpty()) return;
  screens::RunHandler(host_.window(), [&] {
    screens::ScreenState& state = host_.state();
    ListConfig* cfg = nullptr;
    switch (state.currentScreen) {
      case screens::Screen::kStockMovements:
        host_.announceSearch(state.currentScreen);
        cfg = state.searchedList == screens::ListKind::kStockItems ? &stock_ : &accounts_;
        SearchList(*cfg, nullptr);
        break;
      case screens::Screen::kCustomers:
        host_.announceSearch(state.currentScreen);
        cfg = &accounts_;
        SearchList(*cfg, &customer_);
        break;
      case screens::Screen::kStockItems:
        cfg = &stock_;
        // Right after a take the search box carries values for the item's boxes; the user
        // is told that it does not search, or a code typed to find the next item would
        // seem to find nothing.
        if (StockNameDiffersFromCursor()) {
          host_.announceSearch(state.currentScreen);
          SearchList(*cfg, &stockScreen_);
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

void RecordSearch::SearchList(ListConfig& cfg, SearchScreen* outcome) {
  screens::ScreenState& state = host_.state();
  cfg.list->setDisplayField(cfg.nameColumn);
  cfg.source->setRecordSource(cfg.byName);
  // Still the set of the previous record source, in its order: the new one opens at the
  // refresh below.
  const std::shared_ptr<store::RecordSet> searched = cfg.source->Recordset();
  const QString text = state.keyTarget ? state.keyTarget->text() : QString();
  const bool searchable = searched && searched->RecordCount() > 0;
  if (searchable) {
    searched->FindFirst(Criterion::BeginsWith(cfg.codeColumn, text));
    if (searched->NoMatch()) {
      searched->FindFirst(Criterion::BeginsWith(cfg.nameColumn, text));
    } else {
      cfg.list->setDisplayField(cfg.codeColumn);
      cfg.source->setRecordSource(cfg.byCode);
    }
  }
  // Lets queued keystrokes run: a second search may run to its end here, on the same
  // searched set; this one then finishes with what that one left.
  store::RefreshDataSource(*cfg.source);

  if (!searchable || searched->NoMatch()) {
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
  state.listKeyField = cfg.list->DisplayField();
  cfg.list->setSelectedText(store::ValueText(searched->Field(state.listKeyField)));
  // The entry the search selected is the current record: the step buttons and the arrow
  // keys go on from it, not from the top of the list where the refresh left the set.
  const std::shared_ptr<store::RecordSet> shown = cfg.source->Recordset();
  if (const int row = cfg.list->SelectedRow(); shown && row >= 0 && row < shown->RecordCount())
    shown->SetAbsolutePosition(row);
}

bool RecordSearch::StockNameDiffersFromCursor() {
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

void RecordSearch::PositionOnTouchedEntry(ListConfig& cfg, store::RecordSet& set,
                                          const QString& column) {
  // The entry the user touched, also when an earlier entry shows the same text.
  const int row = cfg.list->SelectedRow();
  if (row >= 0 && row < set.RecordCount()) {
    set.SetAbsolutePosition(row);
    return;
  }
  set.FindFirst(Criterion::Equals(column, cfg.list->SelectedText()));
}

void RecordSearch::Locate(ListConfig& cfg) {
  screens::RunHandler(host_.window(), [&] {
    const std::shared_ptr<store::RecordSet> set = cfg.source->Recordset();
    if (!set || set->RecordCount() == 0) return;
    const QString column =
        cfg.list->DisplayField() == cfg.nameColumn ? cfg.nameColumn : cfg.codeColumn;
    PositionOnTouchedEntry(cfg, *set, column);
    if (!cfg.stock) return;
    const QString code = store::ValueText(set->Field(cfg.codeColumn));
    store::DataSource& movements = host_.dataStokHar();
    movements.setRecordSource(RecordSource::Movements(code));
    store::RefreshDataSource(movements);
  });
}

QString RecordSearch::TakeKeyColumn(const ListConfig& cfg) const {
  // The column of the last hit; when that hit was the other list's (screen 4 can leave
  // this list visible beneath it), the column this list shows.
  const QString& key = host_.state().listKeyField;
  if (key == cfg.codeColumn || key == cfg.nameColumn) return key;
  return cfg.list->DisplayField();
}

void RecordSearch::Take(ListConfig& cfg) {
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
      const QString key = TakeKeyColumn(cfg);
      PositionOnTouchedEntry(cfg, *set, key);
      if (HasCurrentRecord(set.get()) &&
          store::ValueText(set->Field(key)) == cfg.list->SelectedText()) {
        if (!cfg.stock && screen == screens::Screen::kCustomers)
          customer_.Take(set);
        else if (cfg.stock && screen == screens::Screen::kStockItems)
          stockScreen_.Take(set);
        else if (screen == screens::Screen::kStockMovements)
          host_.announceTake({screen, cfg.kind, set, set->AbsolutePosition()});
      }
    }
    if (state.keyTarget) state.keyTarget->setText(QString());
  });
}

bool RecordSearch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
  ListConfig& cfg = watched == host_.searchBox(screens::Screen::kStockItems) ? stock_ : accounts_;
  if (cfg.list->isHidden()) return false;
  Step(cfg, key == Qt::Key_Down ? screens::Step::kNext : screens::Step::kPrevious);
  return true;
}

void RecordSearch::Step(ListConfig& cfg, screens::Step step) {
  // Every step goes on when the one before failed (past either end of the set).
  std::shared_ptr<store::RecordSet> set;
  store::IgnoreErrors([&] { set = cfg.source->Recordset(); });
  if (!set) return;
  store::IgnoreErrors(
      [&] { step == screens::Step::kNext ? set->MoveNext() : set->MovePrevious(); });
  store::IgnoreErrors([&] {
    const QString column =
        cfg.list->DisplayField() == cfg.nameColumn ? cfg.nameColumn : cfg.codeColumn;
    cfg.list->setSelectedText(store::ValueText(set->Field(column)));
  });
}

}  // namespace records
