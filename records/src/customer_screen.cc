#include "customer_screen.h"

#include "field_rules.h"
#include "store/data_source.h"
#include "store/value_text.h"
#include "toolkit/design.h"

namespace records {
namespace {

struct BoxDesign {
  toolkit::Twips rect;
  int maxLength;
  int labelIndex;  // the label beside the box does not share its index
  const char* caption;
  toolkit::Twips labelRect;
};

const std::array<BoxDesign, 6> kBoxes{{
    {{2340, 540, 5145, 660}, 50, 0, " Cari Kod", {240, 540, 2055, 660}},
    {{2340, 1320, 11835, 660}, 100, 1, " Ünvan", {240, 1320, 2055, 660}},
    {{2340, 2100, 5145, 2280}, 250, 2, " Adres", {240, 2100, 2055, 660}},
    {{9720, 2100, 4455, 660}, 50, 3, " Gsm", {7635, 2100, 2055, 660}},
    {{9720, 2880, 4455, 660}, 50, 5, " Telefon", {7635, 2880, 2055, 660}},
    {{9720, 3660, 4455, 660}, 50, 4, " Yetkili", {7635, 3660, 2055, 660}},
}};

bool IsNumberBox(int i) { return i >= 3; }  // Gsm, Telefon and Yetkili keep numbers only

}  // namespace

CustomerScreen::CustomerScreen(screens::ScreenHost& host) : QObject(host.window()), host_(host) {
  BuildControls();
}

void CustomerScreen::BuildControls() {
  QWidget* panel = host_.panel(screens::Screen::kCustomers);
  for (int i = 0; i < 6; ++i) {
    const BoxDesign& d = kBoxes[i];
    toolkit::MakeLabel(panel, toolkit::Indexed(QStringLiteral("Label0"), d.labelIndex),
                       QString::fromUtf8(d.caption), d.labelRect);
    toolkit::TextBox* box =
        toolkit::MakeTextBox(panel, toolkit::Indexed(QStringLiteral("Text0"), i), d.rect, d.maxLength);
    boxes_[i] = box;
    box->onChange([this, i] { BoxChanged(i); });
    box->onGotFocus([this, i] { BoxGotFocus(i); });
    ConnectFocusLostColour(*box);
  }
  boxes_[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  buttons_[1] = toolkit::MakeButton(panel, QStringLiteral("Cmd0(1)"), QStringLiteral("Yeni Kayıt"),
                                    {7680, 150, 2415, 1065});
  buttons_[0] = toolkit::MakeButton(panel, QStringLiteral("Cmd0(0)"), QStringLiteral("Düzelt"),
                                    {10170, 150, 2415, 1065});
  for (int k = 0; k < 2; ++k) {
    buttons_[k]->setEnabled(false);
    connect(buttons_[k], &QPushButton::clicked, this, [this, k] { Save(k); });
  }

  toolkit::MakeStepButton(panel, QStringLiteral("UpCmd0(0)"), {14250, 1230, 945, 1365},
                          toolkit::Arrow::kUp);
  toolkit::MakeStepButton(panel, QStringLiteral("UpCmd0(1)"), {14250, 3180, 945, 1365},
                          toolkit::Arrow::kDown);
  // Holds the name of the stock item taken last; it lies above the panel's top edge.
  toolkit::MakeTextBox(panel, QStringLiteral("Cursortxt"), {13410, -930, 1815, 660}, 32767);
}

void CustomerScreen::BoxChanged(int i) {
  if (IsNumberBox(i)) KeepNumeric(*boxes_[i]);
}

void CustomerScreen::BoxGotFocus(int i) {
  toolkit::TextBox& box = *boxes_[i];
  MarkFocusedField(host_, box, i);
  host_.state().keyTarget = &box;
  if (buttons_[1]->isEnabled()) {  // new-record mode: the box takes the search box's text
    toolkit::TextBox* search = host_.searchBox(screens::Screen::kCustomers);
    box.setText(search->text());
    search->setText(QString());
  }
}

void CustomerScreen::SearchMissed() {
  buttons_[1]->setEnabled(true);
  buttons_[0]->setEnabled(false);
  boxes_[0]->setEnabled(true);
  shown_.Forget();
}

void CustomerScreen::Take(const std::shared_ptr<store::RecordSet>& set) {
  for (int k = 0; k < 6; ++k) boxes_[k]->setText(store::ValueText(set->Field(k)));
  buttons_[1]->setEnabled(false);
  buttons_[0]->setEnabled(true);
  boxes_[0]->setEnabled(false);
  shown_.Remember(set);
}

void CustomerScreen::Save(int k) {
  const bool newRecord = k == 1;
  if (!newRecord && !shown_.CheckShown(host_.window())) return;
  RunSave(host_, buttons_[1], newRecord, [&] {
    const std::shared_ptr<store::RecordSet> set = WritableSet(host_.dataCari());
    store::RecordSet* target = set.get();
    if (newRecord) {
      buttons_[1]->setEnabled(false);
      set->AddNew();
      set->SetField(0, boxes_[0]->text());
    } else {
      target = &shown_.BeginEdit();  // the account the boxes show; its code stays
    }
    for (int i = 1; i < 6; ++i) target->SetField(i, boxes_[i]->text());
    target->Update();
    if (newRecord) shown_.RememberAdded(set);
  });
}

}  // namespace records
