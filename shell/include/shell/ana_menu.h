// The main window AnaMenu: the menu of nine buttons over the deck of six screens, the
// backup and restore buttons and the minimum-size rule. It takes the application folder (where
// the data files or Pelvora.ini lie) as an argument, so tests can run it on a temporary folder;
// where the shop's data are is decided once, as it opens its data sources.
#pragma once

#include <QWidget>
#include <array>

class QPushButton;

namespace screens {
class ScreenDeck;
}  // namespace screens

namespace shell {

class AnaMenu : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMenuButtons = 9;
  static constexpr int kBackupButton = 6;   // "Yedek Al"
  static constexpr int kCloseButton = 7;    // "Kapat": ends the program
  static constexpr int kRestoreButton = 8;  // "Geri Yükle"

  explicit AnaMenu(const QString& applicationFolder, QWidget* parent = nullptr);
  ~AnaMenu() override;

  // The screens, their keyboard, data sources, lists and shared state.
  screens::ScreenDeck& deck() { return *deck_; }
  QPushButton* menuButton(int index);  // Command1(n), n = 0..8
  // The menu button pressed last: green while the menu shows, yellow again at the next click.
  int lastMenuButton() const { return lastMenuButton_; }

  // What a click on menu button `index` does.
  void menuClick(int index);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // Refused while a backup runs, with a message.
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // The first paint starts the screens' preparations, after it: the menu shows first.
  void paintEvent(QPaintEvent* e) override;

 private:
  void buildMenu();
  void installScreens();
  void load();
  void applyMinimumSize();
  void runBackup();
  void runRestore();

  QString folder_;
  QString restoreRefusal_;  // on the server: why restoring the folder's files refuses
  QString backupRefusal_;   // an unusable setting: why the backup refuses
  QString serverConninfo_;  // on the server: the database "Yedek Al" dumps
  screens::ScreenDeck* deck_ = nullptr;
  std::array<QPushButton*, kMenuButtons> menu_{};
  int lastMenuButton_ = 0;
  bool activatedOnce_ = false;
  bool leftForOwnWindow_ = false;  // the last deactivation went to another window of ours
};

}  // namespace shell
