// A main window for the screens' tests: the six panels with search boxes and close buttons,
// the keyboard panel, the three data sources over DataCari.Mdb and DataStok.Mdb in a
// temporary folder, the two pick lists, clearing all text boxes, the menu click and the
// close button's steps, and a keyboard that types as the on-screen keys do. Message boxes
// are recorded instead of shown.
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "jet/value.h"
#include "screens/form.h"
#include "screens/pick_list.h"
#include "store/data_source.h"
#include "toolkit/text_box.h"

namespace records::testing {

using Row = std::vector<jet::Value>;

// Rows for the data files; a file is not created at all when `create` is false.
struct DataFiles {
  bool createCari = true;
  bool createStok = true;
  std::vector<Row> accounts;  // DataCari: CariKod, Unvan, Adres, Gsm, Telefon, Yetkili
  std::vector<Row> items;     // DataStok: StokKod, StokAd, Maliyet, Fiyat, Adet, Alis, Satis, Resim
  std::vector<Row> movements; // StokHareket
};

// Short forms for rows.
jet::Value T(const char* text);
jet::Value N(double number);
jet::Value L(int64_t number);
inline jet::Value Null() { return jet::Null{}; }
Row Account(const char* code, const char* name, const char* gsm = "");
Row Item(const char* code, jet::Value name, double cost = 0, double price = 0,
         jet::Value adet = jet::Null{}, jet::Value resim = jet::Null{});

// Writes DataCari.Mdb and DataStok.Mdb with the given rows into `folder`.
void WriteDataFiles(const QString& folder, const DataFiles& files);

class TestForm : public QWidget, public screens::Form {
 public:
  explicit TestForm(const DataFiles& files);
  ~TestForm() override;

  // screens::Form
  QWidget* window() override { return this; }
  screens::FormState& state() override { return state_; }
  QString applicationFolder() const override { return dir_.path(); }
  QWidget* panel(int screen) override { return panels_[screen]; }
  toolkit::TextBox* searchBox(int screen) override { return search_[screen]; }
  QPushButton* closeButton(int screen) override { return exit_[screen]; }
  QPushButton* menuButton(int index) override { return nullptr; }
  QWidget* keyboardPanel() override { return keyboard_; }
  store::DataSource& dataCari() override { return *cari_; }
  store::DataSource& dataStok() override { return *stok_; }
  store::DataSource& dataStokHar() override { return *stokHar_; }
  screens::PickList& cariList() override { return *cariList_; }
  screens::PickList& stokList() override { return *stokList_; }
  void clearAllTextBoxes() override;
  void addOpenHook(std::function<void(int)> hook) override { openHooks_.push_back(hook); }
  void addActivationHook(std::function<void()>) override {}

  void Open(int screen);                // the menu click on button `screen`
  void Close();                         // "Kapat" of the open screen
  void Key(const QString& caption);     // a tap on an on-screen key ("Sil", " " or a caption)
  void Type(const QString& text);       // one key per character
  void Touch(const QString& boxName);   // the user touches a box (focus request)
  toolkit::TextBox* Box(const QString& name) { return control<toolkit::TextBox>(name); }
  QString Text(const QString& name) { return Box(name)->text(); }
  bool Enabled(const QString& name) { return control(name)->isEnabled(); }
  bool Shown(const QString& name) { return !control(name)->isHidden(); }
  // Shown texts of a pick list, in order.
  static QStringList Entries(screens::PickList& list);
  // The user taps / double taps entry `row` of a list.
  static void Click(screens::PickList& list, int row);
  static void DoubleClick(screens::PickList& list, int row);

  // Rows of a table read back through the engine.
  std::vector<Row> ReadTable(const QString& file, const QString& table);

  QStringList messages;

 private:
  QTemporaryDir dir_;
  screens::FormState state_;
  std::array<QWidget*, 6> panels_{};
  std::array<toolkit::TextBox*, 6> search_{};
  std::array<QPushButton*, 6> exit_{};
  QWidget* keyboard_ = nullptr;
  store::DataSource* cari_ = nullptr;
  store::DataSource* stok_ = nullptr;
  store::DataSource* stokHar_ = nullptr;
  screens::PickList* cariList_ = nullptr;
  screens::PickList* stokList_ = nullptr;
  std::vector<std::function<void(int)>> openHooks_;
};

}  // namespace records::testing
