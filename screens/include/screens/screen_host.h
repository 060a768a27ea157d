// What the screens see of their host, the main window's deck of screens: the shared state,
// the controls the host lays down for every screen (panels, search boxes, close buttons),
// the keyboard panel, the data sources and pick lists with their step buttons, clearing all
// text boxes, the hooks that let a screen add its own steps to opening, closing and
// activation, and the announcements by which screens tell each other of a search or a take.
// Each screen owns its controls: no screen reaches another's, by name or otherwise.
#pragma once

#include <QString>
#include <functional>

#include "screens/screen.h"
#include "screens/screen_state.h"
#include "screens/take.h"

class QPushButton;
class QWidget;

namespace store {
class DataSource;
class TableCache;
}  // namespace store

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace screens {

class PickList;

class ScreenHost {
 public:
  virtual ~ScreenHost() = default;

  virtual QWidget* window() = 0;
  virtual ScreenState& state() = 0;
  virtual QString applicationFolder() const = 0;

  virtual QWidget* panel(Screen screen) = 0;               // Frame1(n)
  virtual toolkit::TextBox* searchBox(Screen screen) = 0;  // KlvTxt(n)
  virtual QPushButton* closeButton(Screen screen) = 0;     // ExitCmd(n)
  virtual QWidget* keyboardPanel() = 0;                    // PeronKlv

  // What the store keeps of the data files (views, open transactions, live record sets):
  // the data sources open through it, and a failed handler cancels its pending edits.
  virtual store::TableCache& tableCache() = 0;
  virtual store::DataSource& dataCari() = 0;
  virtual store::DataSource& dataStok() = 0;
  virtual store::DataSource& dataStokHar() = 0;
  virtual PickList& pickList(ListKind list) = 0;
  PickList& cariList() { return pickList(ListKind::kAccounts); }    // CariDBList
  PickList& stokList() { return pickList(ListKind::kStockItems); }  // StokDBList
  // A pick list's step buttons, UpCmd0(k) on the customer panel and UpCmd1(k) on the stock
  // panel: hidden until a search on that screen shows the list.
  virtual QPushButton* stepButton(ListKind list, Step step) = 0;

  // Every text box of the window in the window's control order: text := "", then the
  // event loop runs once before the next box.
  virtual void clearAllTextBoxes() = 0;

  // A short line over the open screen, gone by itself after two seconds, needing no tap: a
  // save's confirmation ("Kaydedildi."), a character a box refused. Opening or closing a
  // screen takes it away.
  virtual void showNotice(const QString& text) = 0;

  // Hooks for the screens, run in the order added: as the last step of opening `screen`;
  // within the close button's steps, once the panel, the keyboard and the lists are hidden
  // and before the focused field goes back to 0 (each screen puts its controls back to
  // their closed state; `screen` is the one closed); and at every activation of the main
  // window after the panels' tops are reset.
  virtual void addOpenHook(std::function<void(Screen screen)> hook) = 0;
  // Work a screen can do before it is first opened (sorting a list's orders), so that the
  // opening does not wait for it: once the main window shows, the host runs each step once,
  // in the order added, each in a turn of the event loop of its own, so a tap in between
  // waits for one step at most. An opening still does itself whatever is not done yet.
  virtual void addPreparation(std::function<void()> step) = 0;
  virtual void addCloseHook(std::function<void(Screen screen)> hook) = 0;
  virtual void addActivationHook(std::function<void()> hook) = 0;

  // Announcements between screens. The search announces each search of a search box as it
  // begins (`screen` is the open one), and each take; the hooks run inside the announcement,
  // in the order added.
  virtual void announceSearch(Screen screen) = 0;
  virtual void addSearchHook(std::function<void(Screen screen)> hook) = 0;
  virtual void announceTake(const Take& take) = 0;
  virtual void addTakeHook(std::function<void(const Take& take)> hook) = 0;
};

}  // namespace screens
