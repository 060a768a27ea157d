#include "stock_screen.h"

#include <QPixmap>
#include <QScopedValueRollback>
#include <cmath>
#include <limits>

#include "camera/picture_file.h"
#include "camera/picture_numbers.h"
#include "field_rules.h"
#include "records/design_names.h"
#include "screens/run_handler.h"
#include "store/data_source.h"
#include "store/table_cache.h"
#include "store/value_text.h"
#include "toolkit/design.h"
#include "toolkit/ui.h"

namespace records {
namespace {

constexpr screens::Screen kScreen = screens::Screen::kStockItems;
namespace stok = store::stok;

struct BoxDesign {
  toolkit::Twips place;
  int maxLength;
  bool rightAligned;
  const char* label;
  int labelIndex;
  int labelTop;
};

// By column of DataStok: code, name, cost and price.
const std::array<BoxDesign, StockScreen::kBoxCount> kBoxes{{
    {{2340, 540, 5145, 660}, 50, false, " Stok Kod", 0, 540},
    {{2340, 1320, 7755, 660}, 100, false, " Stok Adı", 1, 1320},
    {{2340, 2850, 2655, 660}, 50, true, " Maliyet", 3, 2850},
    {{2340, 3600, 2655, 660}, 50, true, " Fiyat", 4, 3600},
}};

const QString kZeroQuantity = QStringLiteral("0 ");

bool IsNumberBox(int column) { return column >= stok::kMaliyet; }  // Maliyet and Fiyat

}  // namespace

StockScreen::StockScreen(screens::ScreenHost& host, toolkit::TextBox* takenItemName)
    : QObject(host.window()), host_(host), takenItemName_(takenItemName), edits_(BuildControls()) {}

std::vector<toolkit::TextBox*> StockScreen::BuildControls() {
  QWidget* panel = host_.panel(kScreen);
  for (int i = 0; i < kBoxCount; ++i) {
    const BoxDesign& d = kBoxes[i];
    toolkit::MakeLabel(panel, toolkit::Indexed(QStringLiteral("Label1"), d.labelIndex),
                       QString::fromUtf8(d.label), {240, d.labelTop, 2055, 660});
    toolkit::TextBox* box = toolkit::MakeTextBox(panel, names::StockBox(i), d.place, d.maxLength);
    if (d.rightAligned) box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (IsNumberBox(i)) box->setText(kZeroQuantity);  // design text "0 ", before any handler
    boxes_[i] = box;
    box->onChange([this, i] { BoxChanged(i); });
    box->onGotFocus([this, i] { BoxGotFocus(i); });
    ConnectFocusLostColour(*box);
  }

  toolkit::MakeLabel(panel, QStringLiteral("Label1(2)"), QStringLiteral(" Adet"),
                     {240, 2100, 2055, 660});
  quantity_ = toolkit::MakeLabel(panel, names::kQuantity, kZeroQuantity, {2340, 2100, 2655, 660});
  quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  toolkit::SetBackColor(quantity_, toolkit::colour::kWhite);

  picture_ = new QLabel(panel);
  picture_->setObjectName(names::kPicture);
  toolkit::PlaceTwips(picture_, 10200, 1320, 4860, 3660);
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  toolkit::SetBackColor(picture_, toolkit::colour::kWhite);

  newItem_ = toolkit::MakeButton(panel, names::kStockNew, QStringLiteral("Kaydet"),
                                 {7680, 150, 2415, 1065});
  edit_ = toolkit::MakeButton(panel, names::kStockEdit, QStringLiteral("Düzelt"),
                              {10170, 150, 2415, 1065});
  for (QPushButton* button : {newItem_, edit_}) button->setEnabled(false);
  connect(newItem_, &QPushButton::clicked, this, [this] { Save(true); });
  connect(edit_, &QPushButton::clicked, this, [this] { Save(false); });
  QPushButton* take = toolkit::MakeButton(panel, names::kTakePicture, QStringLiteral("Resim Çek"),
                                          {7680, 2100, 2415, 1065});
  QPushButton* remove = toolkit::MakeButton(panel, names::kRemovePicture,
                                            QStringLiteral("Resim Sil"), {7680, 3210, 2415, 1065});
  connect(take, &QPushButton::clicked, this, [this] { TakePicture(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemovePicture(); });
  return {boxes_.begin(), boxes_.end()};
}

void StockScreen::BoxChanged(int column) {
  if (!edits_.UserChanged(column)) return;  // a take filling the boxes
  if (IsNumberBox(column)) SayRefused(host_, edits_.KeepNumeric(column), kNumbersAllowed);
  // The name box emptied while it was the field touched last: the screen starts over.
  if (host_.state().focusedField == stok::kStokAd && boxes_[stok::kStokAd]->text().isEmpty())
    Reset();
}

void StockScreen::Reset() {
  if (resetting_) return;  // clearing the boxes below comes back here; once is enough
  const QScopedValueRollback guard(resetting_, true);
  SetPicture(QImage());
  takenItemName_->setText(QString());
  SetQuantity(QVariant());
  shown_.forget();
  edits_.Forget();
  host_.clearAllTextBoxes();
  toolkit::RequestFocus(host_.searchBox(kScreen));
}

void StockScreen::BoxGotFocus(int column) {
  toolkit::TextBox& box = *boxes_[column];
  toolkit::TextBox* search = host_.searchBox(kScreen);
  MarkFocusedField(host_, box, column);
  box.setText(search->text());
  host_.state().keyTarget = &box;
  search->setText(QString());
  // The search box takes the keys again, also when the reset has already put the focus
  // there (a request for the box that has it runs no focus reaction).
  if (toolkit::RequestFocus(search)) host_.state().keyTarget = search;
}

void StockScreen::SearchMissed() {
  newItem_->setEnabled(true);
  edit_->setEnabled(false);
  boxes_[stok::kStokKod]->setEnabled(true);
  takenItemName_->setText(QString());
  SetQuantity(QVariant());
  // From an item shown to a new one: its name, cost, price and picture are not the new
  // item's. What the user put into the boxes for a new item (none shown) stays.
  if (shown_.held()) {
    edits_.Fill([](int) { return QString(); });
    SetPicture(QImage());
  }
  shown_.forget();
  edits_.Forget();
}

void StockScreen::SearchHit() {
  SetPicture(QImage());
  newItem_->setEnabled(false);
  edit_->setEnabled(true);
  picture_->hide();
}

void StockScreen::Take(const std::shared_ptr<store::RecordSet>& set) {
  edits_.Fill([&](int column) { return store::ValueText(set->Field(column)); });
  SetQuantity(set->Field(stok::kAdet));
  ShowPictureFile(set->Field(stok::kResim));
  boxes_[stok::kStokKod]->setEnabled(false);
  edit_->setEnabled(true);
  newItem_->setEnabled(false);
  toolkit::RequestFocus(host_.searchBox(host_.state().currentScreen));
  takenItemName_->setText(boxes_[stok::kStokAd]->text());
  shown_.holdCurrent(set);
}

void StockScreen::Close(bool ownScreen) {
  edit_->setEnabled(false);
  newItem_->setEnabled(false);
  picture_->clear();
  if (ownScreen) Forget();
}

void StockScreen::ShowPictureBox() { picture_->show(); }

void StockScreen::takeSearchTextAsCode() {
  if (newItem_->isEnabled()) toolkit::RequestFocus(boxes_[stok::kStokKod]);
}

void StockScreen::Forget() {
  shown_.forget();
  edits_.Forget();
  SetQuantity(QVariant());
  SetPicture(QImage());
}

void StockScreen::Save(bool newRecord) {
  if (!newRecord && !shown_.checkHeld(host_.window())) return;
  RunSave(host_, newItem_, newRecord, [&] {
    const std::shared_ptr<store::RecordSet> set = WritableSet(host_.dataStok());
    host_.searchBox(kScreen)->setText(QString());
    store::RecordSet* target = set.get();
    if (newRecord) {
      newItem_->setEnabled(false);
      set->AddNew();
      set->SetField(stok::kStokKod, boxes_[stok::kStokKod]->text());
    } else {
      target = &shown_.beginEdit();  // the item the boxes show; its code stays
    }
    if (newRecord || edits_.changed(stok::kStokAd))
      target->SetField(stok::kStokAd, boxes_[stok::kStokAd]->text());
    for (int i : {stok::kMaliyet, stok::kFiyat}) {
      if (!newRecord && !edits_.changed(i)) continue;  // the stored number stays as it is
      const std::optional<double> number =
          store::ReadTurkishNumber(boxes_[i]->text(), kSavedBoxNumber);
      if (!number)
        throw store::StoreError(QStringLiteral("\"%1\" bir sayı değil.").arg(boxes_[i]->text()));
      target->SetField(i, *number);
    }
    target->Update();
    edits_.MarkStored();
    // The search compares the current item's name with Cursortxt: after a rename it must
    // find them equal, or the next keystroke would search for the old name, miss and turn
    // the screen to a new item with this item's code.
    if (!newRecord) takenItemName_->setText(store::ValueText(target->Field(stok::kStokAd)));
    if (newRecord) shown_.holdAdded(set);
  });
}

void StockScreen::RemovePicture() {
  if (!shown_.checkHeld(host_.window())) return;
  screens::RunHandler(host_.window(), [&] {
    SetPicture(QImage());
    store::RecordSet& set = shown_.beginEdit();
    set.SetField(stok::kResim, 0);  // the picture file stays on disk
    set.Update();
  });
}

void StockScreen::TakePicture() {
  screens::RunHandler(host_.window(), [&] {
    camera::OpenCameraWindow(host_.window(), host_.applicationFolder(), *this);
  });
}

std::optional<QString> StockScreen::storePictureNumber(int n) {
  try {
    store::RecordSet& set = shown_.beginEdit();
    set.SetField(stok::kResim, n);
    set.Update();
  } catch (const store::StoreError& failure) {
    host_.tableCache().CancelAllPendingUpdates();
    return failure.message();
  }
  return std::nullopt;
}

std::set<int> StockScreen::pictureNumbersInUse() const {
  return camera::PictureNumbersIn(host_.tableCache(), host_.dataStok());
}

void StockScreen::showPicture(int, const QImage& picture) { SetPicture(picture); }

void StockScreen::ShowPictureFile(const QVariant& number) {
  bool ok = false;
  const double n = number.toDouble(&ok);
  if (!ok || !(n > 0)) return;  // no picture: the box stays as the search left it
  if (n != std::floor(n) || n > std::numeric_limits<int>::max()) return SetPicture(QImage());
  // A missing or unreadable file shows an empty box.
  SetPicture(camera::LoadPicture(host_.applicationFolder(), static_cast<int>(n)));
}

void StockScreen::SetPicture(const QImage& image) {
  if (image.isNull()) {
    picture_->clear();
    return;
  }
  // The box takes the picture's size; its top-left corner stays.
  picture_->setPixmap(QPixmap::fromImage(image));
  picture_->resize(image.size());
}

void StockScreen::SetQuantity(const QVariant& adet) {
  const QString text = store::ValueText(adet);
  quantity_->setText((text.isEmpty() ? QStringLiteral("0") : text) + QLatin1Char(' '));
}

}  // namespace records
