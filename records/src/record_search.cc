#include "record_search.h"

#include "screens/run_handler.h"
#include "store/data_sources.h"
#include "store/value_text.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace records {
namespace {

using store::Criterion;
using store::RecordSource;

ListConfig MakeConfig(screens::PickList& list, store::DataSource& source, const QString& table,
                      const QString& code, const QString& name, bool stock) {
  ListConfig cfg;
  cfg.list = &list;
  cfg.source = &source;
  cfg.codeColumn = code;
  cfg.nameColumn = name;
  cfg.byName = RecordSource::OrderedBy(table, name);
  cfg.byCode = RecordSource::OrderedBy(table, code);
  cfg.stock = stock;
  return cfg;
}

bool HasCurrentRecord(const store::RecordSet* set) {
  return set && set->RecordCount() > 0 && set->AbsolutePosition() >= 0;
}

}  // namespace

RecordSearch::RecordSearch(screens::ScreenHost& host, SearchScreen& customer, SearchScreen& stock)
    : QObject(host.window()),
      host_(host),
      customer_(customer),
      stockScreen_(stock),
      accounts_(MakeConfig(host.cariList(), host.dataCari(), QStringLiteral("DataCari"),
                           QStringLiteral("CariKod"), QStringLiteral("Unvan"), false)),
      stock_(MakeConfig(host.stokList(), host.dataStok(), QStringLiteral("DataStok"),
                        QStringLiteral("StokKod"), QStringLiteral("StokAd"), true)) {
  for (int k = 0; k < 2; ++k) {
    accounts_.steps[k] = host.control<QPushButton>(QStringLiteral("UpCmd0(%1)").arg(k));
    stock_.steps[k] = host.control<QPushButton>(QStringLiteral("UpCmd1(%1)").arg(k));
  }
  for (screens::Screen screen : screens::kAllScreens) {
    if (toolkit::TextBox* box = host.searchBox(screen))
      box->onChange([this, screen] { Search(screen); });
  }
  for (ListConfig* cfg : {&accounts_, &stock_}) {
    connect(cfg->list, &screens::PickList::Click, this, [this, cfg] { Locate(*cfg); });
    connect(cfg->list, &screens::PickList::DblClick, this, [this, cfg] { Take(*cfg); });
    for (int k = 0; k < 2; ++k) {
      if (cfg->steps[k])
        connect(cfg->steps[k], &QPushButton::clicked, this, [this, cfg, k] { Step(*cfg, k); });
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
        SetEnabled(QStringLiteral("Cmd4(0)"), false);
        SetEnabled(QStringLiteral("Cmd4(1)"), false);
        cfg = state.searchedList == screens::ListKind::kStockItems ? &stock_ : &accounts_;
        SearchList(*cfg, nullptr);
        break;
      case screens::Screen::kCustomers:
        cfg = &accounts_;
        SearchList(*cfg, &customer_);
        break;
      case screens::Screen::kStockItems:
        cfg = &stock_;
        // Right after a take the search box carries values for the item's boxes.
        if (StockNameDiffersFromCursor()) SearchList(*cfg, &stockScreen_);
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
  const auto* cursor = host_.control<toolkit::TextBox>(QStringLiteral("Cursortxt"));
  return !cursor || text != cursor->text();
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
    if (cfg.stock) {
      if (QWidget* picture = host_.control(QStringLiteral("Picture1"))) picture->show();
    }

    const std::shared_ptr<store::RecordSet> set = cfg.source->Recordset();
    if (set && set->RecordCount() > 0) {
      const QString key = TakeKeyColumn(cfg);
      PositionOnTouchedEntry(cfg, *set, key);
      if (HasCurrentRecord(set.get()) &&
          store::ValueText(set->Field(key)) == cfg.list->SelectedText()) {
        if (!cfg.stock && screen == screens::Screen::kCustomers) customer_.Take(set);
        else if (cfg.stock && screen == screens::Screen::kStockItems) stockScreen_.Take(set);
        else if (screen == screens::Screen::kStockMovements) TakeOnMovementScreen(cfg, *set);
      }
    }
    if (state.keyTarget) state.keyTarget->setText(QString());
  });
}

void RecordSearch::TakeOnMovementScreen(const ListConfig& cfg, store::RecordSet& set) {
  QWidget* keyboard = host_.keyboardPanel();
  if (!cfg.stock) {
    SetText(QStringLiteral("Text4(0)"), store::ValueText(set.Field(cfg.nameColumn)));
    if (keyboard) keyboard->hide();
    return;
  }
  if (keyboard) keyboard->hide();
  SetText(QStringLiteral("Text4(1)"), store::ValueText(set.Field(cfg.nameColumn)));
  SetText(QStringLiteral("Text4(4)"), store::ValueText(set.Field(2)));  // Maliyet
  SetText(QStringLiteral("Text4(3)"), store::ValueText(set.Field(3)));  // Fiyat
}

void RecordSearch::Step(ListConfig& cfg, int k) {
  // Every step goes on when the one before failed (past either end of the set).
  std::shared_ptr<store::RecordSet> set;
  store::IgnoreErrors([&] { set = cfg.source->Recordset(); });
  if (!set) return;
  store::IgnoreErrors([&] { k == 1 ? set->MoveNext() : set->MovePrevious(); });
  store::IgnoreErrors([&] {
    const QString column =
        cfg.list->DisplayField() == cfg.nameColumn ? cfg.nameColumn : cfg.codeColumn;
    cfg.list->setSelectedText(store::ValueText(set->Field(column)));
  });
}

void RecordSearch::SetText(const QString& box, const QString& text) {
  if (auto* target = host_.control<toolkit::TextBox>(box)) target->setText(text);
}

void RecordSearch::SetEnabled(const QString& control, bool enabled) {
  if (QWidget* w = host_.control(control)) w->setEnabled(enabled);
}

}  // namespace records
