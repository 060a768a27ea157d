// The incremental search of the search boxes and the pick lists' reactions: locate (click),
// take (double click) and the step buttons. A keystroke finds once, in the order the list is
// about to show (the code, else the name), re-points the data source and refreshes it; the
// refresh lets queued keystrokes search in between, and the search finishes with what the
// last of them found: the list selects that row by its position.
#pragma once

#include <QObject>
#include <QPushButton>
#include <QString>
#include <array>
#include <memory>

#include "screens/pick_list.h"
#include "screens/screen_host.h"
#include "search_screen.h"
#include "store/data_source.h"
#include "store/record_source.h"

namespace records {

class StockScreen;

// What a list's last search found: the set it found in (the one the refresh then shows),
// the row there (-1: none), and the column and text it found by.
struct ListFind {
  std::shared_ptr<store::RecordSet> set;
  int row = -1;
  QString column, text;
};

// One pick list and what its search needs.
struct ListConfig {
  screens::ListKind kind = screens::ListKind::kAccounts;
  screens::PickList* list = nullptr;
  store::DataSource* source = nullptr;
  QString codeColumn, nameColumn;
  store::RecordSource byName, byCode;
  std::array<QPushButton*, 2> steps{};  // by screens::Step
  bool stock = false;
  ListFind found;  // shared with a search that the refresh lets run in between
};

class RecordSearch : public QObject {
 public:
  // `customer` and `stock` receive the outcomes of their screens; `takenItemName` is
  // Cursortxt, the name of the stock item taken last.
  RecordSearch(screens::ScreenHost& host, SearchScreen& customer, StockScreen& stock,
               toolkit::TextBox* takenItemName);

  void search(screens::Screen box);    // change of KlvTxt(box)
  void locate(ListConfig& cfg);        // touch on a list
  void take(ListConfig& cfg);          // double touch on a list
  void enter(screens::Screen screen);  // Enter typed into the screen's search box
  void step(ListConfig& cfg, screens::Step step);

  ListConfig& accounts() { return accounts_; }
  ListConfig& stock() { return stock_; }

 protected:
  // ↑ and ↓ typed into the customer, stock or count search box: a step of its list, when
  // shown.
  // Enter typed into a search box (a barcode scanner ends each code with it) takes the
  // entry the list has selected, as a double touch would; on the stock screen a code that
  // found nothing goes into the code box for a new item.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool takingByEnter_ = false;
  // Finds the typed text on one list and shows or hides the list; `outcome`, the screen
  // that reacts to a hit or a miss, is null on the movement and count screens, which hear
  // of the search and the take through the host.
  void searchList(ListConfig& cfg, SearchScreen* outcome);
  // The first row, in the set `order` opens, whose `column` begins with `text`.
  static ListFind findIn(const ListConfig& cfg, const store::RecordSource& order,
                         const QString& column, const QString& text);
  bool stockNameDiffersFromCursor();
  void positionOnTouchedEntry(ListConfig& cfg, store::RecordSet& set, const QString& column);
  QString takeKeyColumn(const ListConfig& cfg) const;

  screens::ScreenHost& host_;
  SearchScreen& customer_;
  StockScreen& stockScreen_;
  toolkit::TextBox* takenItemName_;
  ListConfig accounts_, stock_;
};

}  // namespace records
