// The stock item screen (panel 1): code, name, cost and price boxes, the quantity display,
// the item's picture, "Kaydet" (new item), "Düzelt" (save the item shown), "Resim Çek"
// (camera window) and "Resim Sil". All typing goes through the search box: a field that
// gets the focus takes the search box's text and hands the focus back.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <array>

#include "camera/camera_window.h"
#include "screens/screen_host.h"
#include "field_edits.h"
#include "search_screen.h"
#include "screens/held_record.h"
#include "store/columns.h"
#include "toolkit/text_box.h"

namespace records {

class StockScreen : public QObject, public SearchScreen, public camera::PictureTarget {
 public:
  static constexpr int kBoxCount = 4;  // DataStok's code, name, cost and price

  // `takenItemName` is Cursortxt, where a take leaves the item's name.
  StockScreen(screens::ScreenHost& host, toolkit::TextBox* takenItemName);

  void SearchMissed() override;
  void SearchHit() override;
  void Take(const std::shared_ptr<store::RecordSet>& set) override;
  // The screen was blanked or closed: no item shown, quantity display "0 ", no picture.
  void Forget();
  // The close button of any screen: both buttons disabled, the picture box emptied; the
  // screen's own close also forgets the item.
  void Close(bool ownScreen);
  // A take from the stock list, on any screen, shows the picture box again.
  void ShowPictureBox();
  // After a search that found nothing, the search box's text goes into the code box of the
  // new item, as a touch on that box would put it (a scanned code of a new item).
  void takeSearchTextAsCode();

  // The camera window's door: it acts on the item the screen shows.
  bool hasItem() const override { return shown_.held(); }
  std::set<int> pictureNumbersInUse() const override;
  std::optional<QString> storePictureNumber(int n) override;
  void showPicture(int n, const QImage& picture) override;

 private:
  std::vector<toolkit::TextBox*> BuildControls();
  void BoxChanged(int column);
  void BoxGotFocus(int column);
  void Reset();
  void Save(bool newRecord);
  void RemovePicture();
  void TakePicture();
  void ShowPictureFile(const QVariant& number);
  void SetPicture(const QImage& image);
  void SetQuantity(const QVariant& adet);

  screens::ScreenHost& host_;
  toolkit::TextBox* takenItemName_;
  std::array<toolkit::TextBox*, kBoxCount> boxes_{};  // Text1(i) shows column i
  QPushButton* edit_ = nullptr;                       // Cmd1(0) "Düzelt"
  QPushButton* newItem_ = nullptr;                    // Cmd1(1) "Kaydet"
  QLabel* quantity_ = nullptr;                        // Label1(5)
  QLabel* picture_ = nullptr;                         // Picture1
  screens::HeldRecord shown_;
  FieldEdits edits_;        // while a take fills the boxes, the reset waits
  bool resetting_ = false;  // the reset's own clearing changes the boxes again
};

}  // namespace records
