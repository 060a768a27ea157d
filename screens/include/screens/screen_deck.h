// The deck of screens the main window lays down on itself, the one host of the screens for
// the program and for the tests: the three data sources with their caption bars, the two
// pick lists with their step buttons, the six panels with their search boxes and close
// buttons, and the on-screen keyboard; the shared state; the steps of opening, closing and
// activation with the screens' hooks; and the announcements of searches and takes. The menu
// that chooses a screen is the main window's own. Building it installs screens::RunHandler
// as the toolkit's handler seam.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <vector>

#include "screens/screen_host.h"
#include "store/table_cache.h"

class QFrame;

namespace screens {

class Keyboard;
class NoticeLine;

class ScreenDeck : public QObject, public ScreenHost {
  Q_OBJECT
 public:
  // Builds every control onto `window`, hidden; the data sources stay closed until
  // openDataSources().
  ScreenDeck(QWidget* window, QString applicationFolder);
  ~ScreenDeck() override;

  // ScreenHost
  QWidget* window() override { return window_; }
  ScreenState& state() override { return state_; }
  QString applicationFolder() const override { return folder_; }
  QWidget* panel(Screen screen) override;
  toolkit::TextBox* searchBox(Screen screen) override;
  QPushButton* closeButton(Screen screen) override;
  QWidget* keyboardPanel() override;
  store::TableCache& tableCache() override { return tables_; }
  store::DataSource& dataCari() override { return *dataCari_; }
  store::DataSource& dataStok() override { return *dataStok_; }
  store::DataSource& dataStokHar() override { return *dataStokHar_; }
  PickList& pickList(ListKind list) override;
  QPushButton* stepButton(ListKind list, Step step) override;
  void clearAllTextBoxes() override;
  void showNotice(const QString& text) override;
  void addOpenHook(std::function<void(Screen)> hook) override;
  void addPreparation(std::function<void()> step) override;
  void addCloseHook(std::function<void(Screen)> hook) override;
  void addActivationHook(std::function<void()> hook) override;
  void announceSearch(Screen screen) override;
  void addSearchHook(std::function<void(Screen)> hook) override;
  void announceTake(const Take& take) override;
  void addTakeHook(std::function<void(const Take&)> hook) override;

  Keyboard& keyboard() { return *keyboard_; }
  NoticeLine& noticeLine() { return *notice_; }

  // Binds the data sources to the data files of the application folder and refreshes them;
  // a data file that cannot be read is then named, with the reason, in one message. A
  // later refresh that first meets an unreadable file says so too.
  void openDataSources();

  // The first steps of every menu click: every text box is emptied while the state says
  // the boxes are being cleared, and the movement screen's search looks for accounts again.
  void clearForMenuClick();
  // The rest of opening `screen`: its panel and the keyboard come up, its search box takes
  // the focus and the keys, its pick list comes to the front; then the open hooks run.
  void show(Screen screen);
  // A menu click on the button of `screen`, apart from the menu's own colours.
  void open(Screen screen);
  // The open screen's close button: hides its panel, the keyboard, both pick lists and their
  // step buttons, lets every screen put its controls back to their closed state (the close
  // hooks) and sets the focused field to 0. The boxes' texts, the open screen in the state,
  // the list searched and the key target stay as they are.
  void close();
  // Each activation of the main window: the panels' tops back to 0, then the hooks.
  void activate();
  // Starts the screens' preparations (once; the main window calls it after its first
  // paint): one step per turn of the event loop, under a busy cursor. `done`, when given,
  // runs after the last (at once when they have all run). prepared() tells whether they
  // have all run.
  void prepareAhead(std::function<void()> done = {});
  bool prepared() const { return nextPreparation_ >= preparations_.size(); }

 private:
  void buildDataSources();
  void buildPanels();
  void buildStepButtons();
  // After a refresh: says which data files became unreadable, or had another file's
  // journal set aside, since it last said so.
  void reportUnreadableFiles();
  void runNextPreparation();
  template <class... Args, class... Given>
  static void RunHooks(const std::vector<std::function<void(Args...)>>& hooks,
                       const Given&... args);

  QWidget* window_;
  QString folder_;
  ScreenState state_;
  std::array<QFrame*, kScreenCount> panels_{};
  std::array<toolkit::TextBox*, kScreenCount> searchBoxes_{};
  std::array<QPushButton*, kScreenCount> closeButtons_{};
  Keyboard* keyboard_ = nullptr;
  NoticeLine* notice_ = nullptr;
  store::TableCache tables_;  // the data sources' (each keeps its parts alive for its sets)
  store::DataSource* dataCari_ = nullptr;
  store::DataSource* dataStok_ = nullptr;
  store::DataSource* dataStokHar_ = nullptr;
  QStringList unreadableSaid_;  // the files' lines the last message (or refresh) named
  QStringList noticesSaid_;     // the set-aside journals the last message named
  bool openingDataSources_ = false;
  PickList* cariList_ = nullptr;
  PickList* stokList_ = nullptr;
  std::array<QPushButton*, 2> cariSteps_{}, stokSteps_{};  // by Step
  std::vector<std::function<void(Screen)>> openHooks_, closeHooks_, searchHooks_;
  std::vector<std::function<void()>> activationHooks_;
  std::vector<std::function<void()>> preparations_;
  size_t nextPreparation_ = 0;
  bool preparing_ = false;
  std::function<void()> preparedHook_;
  std::vector<std::function<void(const Take&)>> takeHooks_;
};

}  // namespace screens
