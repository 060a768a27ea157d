// A main window on an empty temporary application folder, shown and active, with message
// boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include "screens/pick_list.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

// Readable texts in failure messages (QString lives in the global namespace).
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
  return os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QString& s, std::ostream* os) { *os << s; }

namespace shell {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    toolkit::SetMessageHook([this](const QString& text) { messages_ << text; });
    window_ = std::make_unique<AnaMenu>(folder_.path());
    window_->show();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(window_->isActiveWindow());
  }
  void TearDown() override {
    window_.reset();
    toolkit::SetMessageHook({});
  }

  AnaMenu& w() { return *window_; }
  screens::ScreenDeck& deck() { return window_->deck(); }
  screens::ScreenState& state() { return deck().state(); }
  // Screens by their design index, as the tests walk them.
  static screens::Screen At(int n) { return *screens::ScreenAt(n); }
  QWidget* panel(int n) { return deck().panel(At(n)); }
  toolkit::TextBox* searchBox(int n) { return deck().searchBox(At(n)); }
  QPushButton* closeButton(int n) { return deck().closeButton(At(n)); }
  template <class T = QWidget>
  T* find(const QString& name) {
    return window_->findChild<T*>(name);
  }
  void open(int screen) { w().menuButton(screen)->click(); }

  QTemporaryDir folder_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

}  // namespace shell
