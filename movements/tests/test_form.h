// A main window for tests: the six panels with their search boxes and close buttons, the
// keyboard panel, the three data sources on DataCari.Mdb and DataStok.Mdb in a folder, the
// two pick lists, clearing every text box, and the open and activation hooks. The record
// screens and the movement screen are installed on it as the real window installs them.
// Menu clicks, closing and on-screen key taps behave as the real window's do.
#pragma once

#include <QPushButton>
#include <memory>
#include <vector>

#include "screens/form.h"
#include "screens/pick_list.h"
#include "store/data_source.h"
#include "toolkit/text_box.h"

namespace movements::testing {

class TestForm : public screens::Form {
 public:
  // Creates empty data files in `folder` when missing and opens the data sources.
  explicit TestForm(const QString& folder);
  ~TestForm() override;

  QWidget* window() override { return window_.get(); }
  screens::FormState& state() override { return state_; }
  QString applicationFolder() const override { return folder_; }
  QWidget* panel(int screen) override { return panels_.at(screen); }
  toolkit::TextBox* searchBox(int screen) override { return searchBoxes_.at(screen); }
  QPushButton* closeButton(int screen) override { return closeButtons_.at(screen); }
  QPushButton* menuButton(int index) override { return menuButtons_.at(index); }
  QWidget* keyboardPanel() override { return keyboard_; }
  store::DataSource& dataCari() override { return cari_; }
  store::DataSource& dataStok() override { return stok_; }
  store::DataSource& dataStokHar() override { return stokHar_; }
  screens::PickList& cariList() override { return *cariList_; }
  screens::PickList& stokList() override { return *stokList_; }
  void clearAllTextBoxes() override;
  void addOpenHook(std::function<void(int)> hook) override { openHooks_.push_back(hook); }
  void addActivationHook(std::function<void()> hook) override {
    activationHooks_.push_back(hook);
  }

  void openScreen(int screen);  // a menu click
  void closeScreen();           // the open screen's "Kapat"
  void activate();              // the window becoming active
  void tapKey(const QString& key);  // an on-screen key: a caption, or "Sil"

 private:
  QString folder_;
  screens::FormState state_;
  store::DataSource cari_{QStringLiteral("DataCari")};
  store::DataSource stok_{QStringLiteral("DataStok")};
  store::DataSource stokHar_{QStringLiteral("DataStokHar")};
  std::unique_ptr<QWidget> window_;
  std::vector<QWidget*> panels_;
  std::vector<toolkit::TextBox*> searchBoxes_;
  std::vector<QPushButton*> closeButtons_, menuButtons_;
  QWidget* keyboard_ = nullptr;
  screens::PickList* cariList_ = nullptr;
  screens::PickList* stokList_ = nullptr;
  std::vector<std::function<void(int)>> openHooks_;
  std::vector<std::function<void()>> activationHooks_;
};

}  // namespace movements::testing
