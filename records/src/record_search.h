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

// One pick list and what its search needs.
struct ListConfig {
  screens::PickList* list = nullptr;
  store::DataSource* source = nullptr;
  QString codeColumn, nameColumn;
  store::RecordSource byName, byCode;
  std::array<QPushButton*, 2> steps{};  // 0 previous, 1 next
  bool stock = false;
};

class RecordSearch : public QObject {
 public:
  // `customer` and `stock` receive the outcomes of screens 0 and 1.
  RecordSearch(screens::ScreenHost& host, SearchScreen& customer, SearchScreen& stock);

  void Search(screens::Screen box);  // change of KlvTxt(box)
  void Locate(ListConfig& cfg);  // click on a list
  void Take(ListConfig& cfg);    // double click on a list
  void Step(ListConfig& cfg, int k);

  ListConfig& accounts() { return accounts_; }
  ListConfig& stock() { return stock_; }

 private:
  // Steps 3 to 8 of a search on one list; `outcome` null on screen 4.
  void SearchList(ListConfig& cfg, SearchScreen* outcome);
  bool StockNameDiffersFromCursor();
  void PositionOnTouchedEntry(ListConfig& cfg, store::RecordSet& set, const QString& column);
  QString TakeKeyColumn(const ListConfig& cfg) const;
  void TakeOnMovementScreen(const ListConfig& cfg, store::RecordSet& set);
  void SetText(const QString& box, const QString& text);
  void SetEnabled(const QString& control, bool enabled);

  screens::ScreenHost& host_;
  SearchScreen& customer_;
  SearchScreen& stockScreen_;
  ListConfig accounts_, stock_;
};

}  // namespace records
