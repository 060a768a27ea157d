// What the screens see of the main window: its shared state, the per-screen controls that
// the window itself owns (panels, search boxes, close buttons), the keyboard panel, the
// data sources and pick lists, and clearing all text boxes. The main window implements it;
// screens receive it when they build their controls onto their panel.
//
// Controls are also reachable by object name, which is the control's design name with its
// index, e.g. "Cmd0(1)", "Text1(3)", "UpCmd0(0)" (QObject::findChild on window()).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "screens/form_state.h"

class QPushButton;

namespace store {
class DataSource;
}  // namespace store

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace screens {

class PickList;

class Form {
 public:
  virtual ~Form() = default;

  virtual QWidget* window() = 0;
  virtual FormState& state() = 0;
  virtual QString applicationFolder() const = 0;

  virtual QWidget* panel(int screen) = 0;              // Frame1(n), n = 0..5
  virtual toolkit::TextBox* searchBox(int screen) = 0;          // KlvTxt(n)
  virtual QPushButton* closeButton(int screen) = 0;    // ExitCmd(n)
  virtual QPushButton* menuButton(int index) = 0;      // Command1(n), n = 0..7
  virtual QWidget* keyboardPanel() = 0;                // PeronKlv

  virtual store::DataSource& dataCari() = 0;
  virtual store::DataSource& dataStok() = 0;
  virtual store::DataSource& dataStokHar() = 0;
  virtual screens::PickList& cariList() = 0;             // CariDBList
  virtual screens::PickList& stokList() = 0;             // StokDBList

  // Every text box of the window in the window's control order: text := "", then the
  // event loop runs once before the next box.
  virtual void clearAllTextBoxes() = 0;

  // Hooks for the screens: run after a menu click has opened `screen` (its last step), and
  // at every activation of the main window after the panels' tops are reset.
  virtual void addOpenHook(std::function<void(int screen)> hook) = 0;
  virtual void addActivationHook(std::function<void()> hook) = 0;

  // Finds a control by its design name, e.g. control<QPushButton>("Cmd0(1)").
  template <class T = QWidget>
  T* control(const QString& name) {
    return window()->findChild<T*>(name);
  }
};

}  // namespace screens
