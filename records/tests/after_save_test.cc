// What follows a save and a change of record: a short confirmation that needs no tap, the
// keys back in the search box, and a new record that inherits nothing of the one shown.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "camera/camera_window.h"
#include "record_screens_driver.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::L;
using shoptest::N;
using shoptest::ScreenDriver;
using shoptest::T;

void Click(ScreenDriver& form, const char* button) { form.control<QPushButton>(button)->click(); }

DataFiles Shop() {
  DataFiles files;
  files.accounts = {{T("120.001"), T("Ali Usta"), T("Kordon Cad. İZMİR"), T("0532 111 22 33"),
                     T("0232 444 55 66"), T("Ayşe")},
                    Account("120.002", "Ahmet Bey")};
  files.items = {Item("S1", T("Vida"), 1.5, 2.25, N(7), L(3))};
  return files;
}

// "Düzelt" on the customer screen: confirmed for a moment; the next keys search, they do
// not go on into the address saved, and a second "Düzelt" stores the address as it was.
TEST(AfterSave, CustomerEditIsConfirmedAndTheKeysSearchAgain) {
  RecordScreensDriver form(Shop());
  form.Open(Screen::kCustomers);
  form.Type("120.001");
  ScreenDriver::DoubleClick(form.cariList(), 0);
  form.Touch("Text0(2)");
  form.Type(" KAT 3");
  Click(form, "Cmd0(0)");
  EXPECT_EQ(form.Notice(), "Düzeltme kaydedildi.");
  EXPECT_EQ(form.state().keyTarget, form.searchBox(Screen::kCustomers));
  form.Type("AHMET");
  EXPECT_EQ(form.Text("Text0(2)"), "Kordon Cad. İZMİR KAT 3");
  EXPECT_EQ(form.Text("KlvTxt(0)"), "AHMET");
  EXPECT_EQ(form.cariList().selectedText(), "Ahmet Bey");
  Click(form, "Cmd0(0)");  // still the account shown
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  const auto stored = form.folder().ReadThroughStore("DataCari.Mdb", "DataCari");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][2].toString(), "Kordon Cad. İZMİR KAT 3");
  EXPECT_EQ(stored[1][2].toString(), "");

  // The confirmation goes by itself and never asked for a tap.
  form.ExpireNotices();
  EXPECT_EQ(form.Notice(), "");
  EXPECT_TRUE(form.messages.isEmpty());
}

// A code that finds nothing after an account was taken (or just saved) empties the boxes of
// that account: the new account is stored with what the user gave it, nothing more.
TEST(AfterSave, ANewAccountInheritsNothingOfTheAccountShown) {
  RecordScreensDriver form(Shop());
  form.Open(Screen::kCustomers);
  form.Type("120.001");
  ScreenDriver::DoubleClick(form.cariList(), 0);
  ASSERT_EQ(form.Text("Text0(3)"), "0532 111 22 33");
  form.Type("130.001");  // a miss
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form.Text(QString("Text0(%1)").arg(i)), "") << i;
  form.Touch("Text0(0)");
  form.Type("YENİ MÜŞTERİ");
  form.Touch("Text0(1)");
  Click(form, "Cmd0(1)");
  EXPECT_EQ(form.Notice(), "Kaydedildi.");
  EXPECT_EQ(form.state().keyTarget, form.searchBox(Screen::kCustomers));

  // And after that save, the next new code starts from empty boxes again.
  form.Type("140.001");
  EXPECT_EQ(form.Text("Text0(1)"), "");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  const auto stored = form.folder().ReadThroughStore("DataCari.Mdb", "DataCari");
  ASSERT_EQ(stored.size(), 3u);
  const QVariantList expected{"130.001", "YENİ MÜŞTERİ", "", "", "", ""};
  EXPECT_EQ(stored[2], expected);
}

camera::PictureTarget* StockPictureTarget(ScreenDriver& form) {
  for (QObject* child : form.window()->findChildren<QObject*>(Qt::FindDirectChildrenOnly))
    if (auto* target = dynamic_cast<camera::PictureTarget*>(child)) return target;
  return nullptr;
}

// On the stock screen: "Düzelt" and "Kaydet" are confirmed; after a new item was saved (and
// photographed), a new code empties its code, name, cost, price, quantity and picture.
TEST(AfterSave, ANewItemInheritsNothingOfTheItemShown) {
  RecordScreensDriver form(Shop());
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  form.Type("3");
  form.Touch("Text1(3)");
  Click(form, "Cmd1(0)");
  EXPECT_EQ(form.Notice(), "Düzeltme kaydedildi.");

  form.Touch("Text1(1)");  // start over
  for (const auto& [typed, box] :
       {std::pair{"S9", "Text1(0)"}, {"SOMUN", "Text1(1)"}, {"4", "Text1(2)"}}) {
    form.Type(typed);
    form.Touch(box);
  }
  Click(form, "Cmd1(1)");
  EXPECT_EQ(form.Notice(), "Kaydedildi.");
  camera::PictureTarget* camera = StockPictureTarget(form);
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->storePictureNumber(3), std::nullopt);
  QImage image(20, 10, QImage::Format_RGB888);
  image.fill(Qt::red);
  camera->showPicture(3, image);
  ASSERT_EQ(form.Text("Text1(1)"), "SOMUN");

  form.Type("S10");  // S and S1 find items; S10 does not
  for (const char* box : {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)"})
    EXPECT_EQ(form.Text(box), "") << box;
  EXPECT_EQ(form.control<QLabel>("Label1(5)")->text(), "0 ");
  EXPECT_TRUE(form.control<QLabel>("Picture1")->pixmap().isNull());
  form.Touch("Text1(0)");
  Click(form, "Cmd1(1)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  const auto stored = form.folder().ReadThroughStore("DataStok.Mdb", "DataStok");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0][3].toDouble(), 3);
  const QVariantList somun{"S9", "SOMUN", 4.0, 0.0};
  EXPECT_EQ(stored[1].mid(0, 4), somun);
  EXPECT_EQ(stored[1][7].toInt(), 3);
  const QVariantList fresh{"S10", "", 0.0, 0.0};
  EXPECT_EQ(stored[2].mid(0, 4), fresh);
  EXPECT_TRUE(stored[2][7].isNull() || stored[2][7].toInt() == 0);
}

// Closing the screen, or opening another, takes the confirmation away at once.
TEST(AfterSave, TheConfirmationGoesWithTheScreen) {
  RecordScreensDriver form(Shop());
  form.Open(Screen::kCustomers);
  form.Type("120.002");
  ScreenDriver::DoubleClick(form.cariList(), 0);
  Click(form, "Cmd0(0)");
  ASSERT_EQ(form.Notice(), "Düzeltme kaydedildi.");
  form.Close();
  EXPECT_EQ(form.Notice(), "");
  form.Open(Screen::kCustomers);
  form.Type("120.002");
  ScreenDriver::DoubleClick(form.cariList(), 0);
  Click(form, "Cmd0(0)");
  form.Open(Screen::kStockItems);
  EXPECT_EQ(form.Notice(), "");
  form.ExpireNotices();  // an old timer hides nothing later
  form.host().showNotice("Kaydedildi.");
  EXPECT_EQ(form.Notice(), "Kaydedildi.");
}

}  // namespace
}  // namespace records
