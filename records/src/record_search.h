// The incremental search of the search boxes and the pick lists' reactions: locate (click),
// take (double click) and the step buttons. The searched set is the one the data source had
// open before this search re-pointed it, and the search finishes only after the refresh,
// which lets queued keystrokes search in between; both are relied on and kept.
#pragma once

#include <QObject>
#include <QPushButton>
#include <QString>
#include <array>

#include "screens/pick_list.h"
#include "screens/screen_host.h"
#include "search_screen.h"
#include "store/data_source.h"
#include "store/record_source.h"

namespace records {

class StockScreen;

// One pick list and what its search needs.
struct ListConfig {
  screens::ListKind kind = screens::ListKind::kAccounts;
  screens::PickList* list = nullptr;
  store::DataSource* source = nullptr;
  QString codeColumn, nameColumn;
  store::RecordSource byName, byCode;
  std::array<QPushButton*, 2> steps{};  // by screens::Step
  bool stock = false;
};

class RecordSearch : public QObject {
 public:
  // `customer` and `stock` receive the outcomes of their screens; `takenItemName` is
  // Cursortxt, the name of the stock item taken last.
  RecordSearch(screens::ScreenHost& host, SearchScreen& customer, StockScreen& stock,
               toolkit::TextBox* takenItemName);

  void Search(screens::Screen box);  // change of KlvTxt(box)
  void Locate(ListConfig& cfg);      // click on a list
  void Take(ListConfig& cfg);        // double click on a list
  void Step(ListConfig& cfg, screens::Step step);

  ListConfig& accounts() { return accounts_; }
  ListConfig& stock() { return stock_; }

 protected:
  // ↑ and ↓ typed into the customer or stock search box: a step of its list, when shown.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Finds the typed text on one list and shows or hides the list; `outcome`, the screen
  // that reacts to a hit or a miss, is null on the movement screen.
  void SearchList(ListConfig& cfg, SearchScreen* outcome);
  bool StockNameDiffersFromCursor();
  void PositionOnTouchedEntry(ListConfig& cfg, store::RecordSet& set, const QString& column);
  QString TakeKeyColumn(const ListConfig& cfg) const;

  screens::ScreenHost& host_;
  SearchScreen& customer_;
  StockScreen& stockScreen_;
  toolkit::TextBox* takenItemName_;
  ListConfig accounts_, stock_;
};

}  // namespace records
