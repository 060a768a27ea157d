// Drives the real host of the screens (screens::ScreenDeck) on a window of its own, over a
// shop folder, as a user would: opens and closes screens, taps the on-screen keyboard's
// keys, touches boxes, clicks and double-clicks pick-list entries, and records the message
// boxes instead of showing them. The screens of the rooms under test are installed by the
// installers given, in that order, before the data sources open.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "screens/screen_deck.h"
#include "testing/shop_folder.h"

namespace screens {
class PickList;
}  // namespace screens

namespace shoptest {

class ScreenDriver {
 public:
  using Installer = std::function<void(screens::ScreenHost&)>;

  explicit ScreenDriver(const DataFiles& files = {}, const std::vector<Installer>& installers = {});
  ~ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  screens::ScreenDeck& host() { return *deck_; }
  screens::ScreenState& state() { return deck_->state(); }
  QWidget* window() { return window_.get(); }
  const ShopFolder& folder() const { return folder_; }
  QString applicationFolder() const { return folder_.path(); }
  screens::PickList& cariList() { return deck_->cariList(); }
  screens::PickList& stokList() { return deck_->stokList(); }
  toolkit::TextBox* searchBox(screens::Screen screen) { return deck_->searchBox(screen); }

  void Open(screens::Screen screen);  // the menu button of `screen`
  void Close();                       // "Kapat" of the open screen
  void Activate();                    // the window becomes the active window again
  // A tap on the on-screen key showing `caption` ("Sil", " " for the space bar, "Ş"); a
  // character the keyboard has no key for is typed as such a key would type it.
  void Key(const QString& caption);
  void Type(const QString& text);      // one tap per character
  void Touch(const QString& boxName);  // the user touches a box: a focus request

  template <class T = QWidget>
  T* control(const QString& name) {
    return window_->findChild<T*>(name);
  }
  toolkit::TextBox* Box(const QString& name);
  QString Text(const QString& name);
  bool Enabled(const QString& name);
  bool Shown(const QString& name);  // not hidden itself (its panel may be)

  // The shown texts of a pick list, in order.
  static QStringList Entries(screens::PickList& list);
  // The user taps / double taps entry `row` of a list.
  static void Click(screens::PickList& list, int row);
  static void DoubleClick(screens::PickList& list, int row);

  // Every row of a table as the file holds it now.
  std::vector<Row> ReadTable(const QString& file, const QString& table) const {
    return folder_.ReadTable(file, table);
  }

  // The line of news over the screen: its text while it shows ("" when hidden, its padding
  // trimmed); its timers wait until the test lets them run out.
  QString Notice();
  void ExpireNotices();

  QStringList messages;   // every message box shown, in order
  QStringList questions;  // every question asked, in order; answered with `answer`
  bool answer = true;

 private:
  ShopFolder folder_;
  std::unique_ptr<QWidget> window_;
  screens::ScreenDeck* deck_ = nullptr;
  std::vector<std::function<void()>> noticeTimers_;
};

}  // namespace shoptest
