// What the screens see of their host, the main window's deck of screens: the shared state,
// the controls the host lays down for every screen (panels, search boxes, close buttons),
// the keyboard panel, the data sources and pick lists, clearing all text boxes, and the
// hooks that let a screen add its own steps to opening and activation. The screens of
// records/ and movements/ receive it when they build their controls onto their panel.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "screens/screen.h"
#include "screens/screen_state.h"

class QPushButton;

namespace store {
class DataSource;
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

  virtual QWidget* panel(Screen screen) = 0;                  // Frame1(n)
  virtual toolkit::TextBox* searchBox(Screen screen) = 0;     // KlvTxt(n)
  virtual QPushButton* closeButton(Screen screen) = 0;        // ExitCmd(n)
  virtual QWidget* keyboardPanel() = 0;                       // PeronKlv

  virtual store::DataSource& dataCari() = 0;
  virtual store::DataSource& dataStok() = 0;
  virtual store::DataSource& dataStokHar() = 0;
  virtual PickList& pickList(ListKind list) = 0;
  PickList& cariList() { return pickList(ListKind::kAccounts); }    // CariDBList
  PickList& stokList() { return pickList(ListKind::kStockItems); }  // StokDBList

  // Every text box of the window in the window's control order: text := "", then the
  // event loop runs once before the next box.
  virtual void clearAllTextBoxes() = 0;

  // Hooks for the screens: run as the last step of opening `screen`, and at every
  // activation of the main window after the panels' tops are reset.
  virtual void addOpenHook(std::function<void(Screen screen)> hook) = 0;
  virtual void addActivationHook(std::function<void()> hook) = 0;

  // Finds a control by its design name, e.g. control<QPushButton>("Cmd0(1)").
  template <class T = QWidget>
  T* control(const QString& name) {
    return window()->findChild<T*>(name);
  }
};

}  // namespace screens
