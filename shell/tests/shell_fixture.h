// A main window on an empty temporary application folder, shown and active, with message
// boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "screens/pick_list.h"
#include "shell/ana_menu.h"
#include "store/store_error.h"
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
  screens::FormState& state() { return window_->state(); }
  template <class T = QWidget>
  T* find(const QString& name) {
    return window_->findChild<T*>(name);
  }
  // The named control; the test fails when the window lacks it (a stand-in then keeps the
  // rest of the test from touching a null pointer).
  template <class T>
  T* findOrMake(const QString& name, QWidget* parent = nullptr) {
    if (T* found = find<T>(name)) return found;
    ADD_FAILURE() << "the window has no control named " << name.toStdString();
    auto* made = new T(parent ? parent : window_.get());
    made->setObjectName(name);
    return made;
  }
  void open(int screen) { w().menuButton(screen)->click(); }

  QTemporaryDir folder_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

}  // namespace shell
