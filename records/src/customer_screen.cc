#include "customer_screen.h"

#include "field_rules.h"
#include "records/design_names.h"
#include "store/data_source.h"
#include "store/value_text.h"
#include "toolkit/design.h"

namespace records {
namespace {

namespace cari = store::cari;

struct BoxDesign {
  toolkit::Twips place;
  int maxLength;
  int labelIndex;  // the label beside the box does not share its index
  const char* caption;
  toolkit::Twips labelPlace;
};

// By column of DataCari.
const std::array<BoxDesign, cari::kColumnCount> kBoxes{{
    {{2340, 540, 5145, 660}, 50, 0, " Cari Kod", {240, 540, 2055, 660}},
    {{2340, 1320, 11835, 660}, 100, 1, " Ünvan", {240, 1320, 2055, 660}},
    {{2340, 2100, 5145, 2280}, 250, 2, " Adres", {240, 2100, 2055, 660}},
    {{9720, 2100, 4455, 660}, 50, 3, " Gsm", {7635, 2100, 2055, 660}},
    {{9720, 2880, 4455, 660}, 50, 5, " Telefon", {7635, 2880, 2055, 660}},
    {{9720, 3660, 4455, 660}, 50, 4, " Yetkili", {7635, 3660, 2055, 660}},
}};

// Gsm and Telefon keep what phone numbers are written with; every other box, the contact
// person's name in Yetkili too, takes any text.
bool IsPhoneBox(int column) { return column == cari::kGsm || column == cari::kTelefon; }

}  // namespace

CustomerScreen::CustomerScreen(screens::ScreenHost& host)
    : QObject(host.window()), host_(host), edits_(BuildControls()) {}

std::vector<toolkit::TextBox*> CustomerScreen::BuildControls() {
  QWidget* panel = host_.panel(screens::Screen::kCustomers);
  for (int i = 0; i < cari::kColumnCount; ++i) {
    const BoxDesign& d = kBoxes[i];
    toolkit::MakeLabel(panel, toolkit::Indexed(QStringLiteral("Label0"), d.labelIndex),
                       QString::fromUtf8(d.caption), d.labelPlace);
    toolkit::TextBox* box =
        toolkit::MakeTextBox(panel, names::CustomerBox(i), d.place, d.maxLength);
    boxes_[i] = box;
    box->onChange([this, i] { BoxChanged(i); });
    box->onGotFocus([this, i] { BoxGotFocus(i); });
    ConnectFocusLostColour(*box);
  }
  // A long address shows whole, from its start, over the box's lines (the keyboard has no
  // Enter key: the text stays one line).
  boxes_[cari::kAdres]->setWrapping(true);

  newRecord_ = toolkit::MakeButton(panel, names::kCustomerNew, QStringLiteral("Yeni Kayıt"),
                                   {7680, 150, 2415, 1065});
  edit_ = toolkit::MakeButton(panel, names::kCustomerEdit, QStringLiteral("Düzelt"),
                              {10170, 150, 2415, 1065});
  for (QPushButton* button : {newRecord_, edit_}) button->setEnabled(false);
  connect(newRecord_, &QPushButton::clicked, this, [this] { Save(true); });
  connect(edit_, &QPushButton::clicked, this, [this] { Save(false); });

  takenItemName_ =
      toolkit::MakeTextBox(panel, names::kTakenItemName, {13410, -930, 1815, 660}, 32767);
  return {boxes_.begin(), boxes_.end()};
}

void CustomerScreen::BoxChanged(int column) {
  if (edits_.UserChanged(column) && IsPhoneBox(column))
    SayRefused(host_, edits_.KeepPhone(column), kPhoneAllowed);
}

void CustomerScreen::Forget() {
  shown_.forget();
  edits_.Forget();
}

void CustomerScreen::BoxGotFocus(int column) {
  toolkit::TextBox& box = *boxes_[column];
  MarkFocusedField(host_, box, column);
  host_.state().keyTarget = &box;
  if (newRecord_->isEnabled()) {  // new-record mode: the box takes the search box's text
    toolkit::TextBox* search = host_.searchBox(screens::Screen::kCustomers);
    box.setText(search->text());
    search->setText(QString());
  }
}

void CustomerScreen::SearchMissed() {
  newRecord_->setEnabled(true);
  edit_->setEnabled(false);
  boxes_[cari::kCariKod]->setEnabled(true);
  // From a record shown to a new one: what the boxes show belongs to the old record. What
  // the user put into them for the new one (no record shown) stays.
  if (shown_.held()) edits_.Fill([](int) { return QString(); });
  Forget();
}

void CustomerScreen::Take(const std::shared_ptr<store::RecordSet>& set) {
  edits_.Fill([&](int column) { return store::ValueText(set->Field(column)); });
  newRecord_->setEnabled(false);
  edit_->setEnabled(true);
  boxes_[cari::kCariKod]->setEnabled(false);
  shown_.holdCurrent(set);
}

void CustomerScreen::Close(bool ownScreen) {
  edit_->setEnabled(false);
  newRecord_->setEnabled(false);
  if (ownScreen) Forget();
}

void CustomerScreen::Save(bool newRecord) {
  if (!newRecord && !shown_.checkHeld(host_.window())) return;
  RunSave(host_, newRecord_, newRecord, [&] {
    const std::shared_ptr<store::RecordSet> set = WritableSet(host_.dataCari());
    store::RecordSet* target = set.get();
    if (newRecord) {
      newRecord_->setEnabled(false);
      set->AddNew();
      set->SetField(cari::kCariKod, boxes_[cari::kCariKod]->text());
    } else {
      target = &shown_.beginEdit();  // the account the boxes show; its code stays
    }
    for (int i = cari::kUnvan; i < cari::kColumnCount; ++i) {
      if (newRecord || edits_.changed(i)) target->SetField(i, boxes_[i]->text());
    }
    target->Update();
    if (newRecord) shown_.holdAdded(set);
    edits_.MarkStored();
  });
}

}  // namespace records
