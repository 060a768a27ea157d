// The main window AnaMenu: the menu of eight buttons, the six screens' panels with their
// search boxes and close buttons, the on-screen keyboard, the three data sources and the
// two pick lists, and the state the screens share. It takes the application folder (where
// the data files lie) as an argument, so tests can run it on a temporary folder.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "screens/form.h"

class QFrame;

namespace shell {

class Keyboard;

class AnaMenu : public QWidget, public screens::Form {
  Q_OBJECT
 public:
  explicit AnaMenu(const QString& applicationFolder, QWidget* parent = nullptr);
  ~AnaMenu() override;

  // screens::Form
  QWidget* window() override { return this; }
  screens::FormState& state() override { return state_; }
  QString applicationFolder() const override { return folder_; }
  QWidget* panel(int screen) override;
  toolkit::TextBox* searchBox(int screen) override;
  QPushButton* closeButton(int screen) override;
  QPushButton* menuButton(int index) override;
  QWidget* keyboardPanel() override;
  store::DataSource& dataCari() override { return *dataCari_; }
  store::DataSource& dataStok() override { return *dataStok_; }
  store::DataSource& dataStokHar() override { return *dataStokHar_; }
  screens::PickList& cariList() override { return *cariList_; }
  screens::PickList& stokList() override { return *stokList_; }
  void clearAllTextBoxes() override;
  void addOpenHook(std::function<void(int screen)> hook) override;
  void addActivationHook(std::function<void()> hook) override;

  Keyboard& keyboard() { return *keyboard_; }

  // What the menu buttons and the close buttons do (their clicks run these).
  void menuClick(int index);
  void closeScreen();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void buildDataSources();
  void buildMenu();
  void buildPanels();
  void installScreens();
  void load();
  void applyMinimumSize();
  void activate();
  void runBackup();

  QString folder_;
  screens::FormState state_;
  std::array<QPushButton*, 8> menu_{};
  std::array<QFrame*, 6> panels_{};
  std::array<toolkit::TextBox*, 6> searchBoxes_{};
  std::array<QPushButton*, 6> closeButtons_{};
  Keyboard* keyboard_ = nullptr;
  store::DataSource* dataCari_ = nullptr;
  store::DataSource* dataStok_ = nullptr;
  store::DataSource* dataStokHar_ = nullptr;
  screens::PickList* cariList_ = nullptr;
  screens::PickList* stokList_ = nullptr;
  std::vector<std::function<void(int)>> openHooks_;
  std::vector<std::function<void()>> activationHooks_;
  bool activatedOnce_ = false;
  bool leftForOwnWindow_ = false;  // the last deactivation went to another window of ours
};

}  // namespace shell
