// The customer and stock screens on a shop's own files (written by another program, copied
// to a temporary folder first): phone numbers and a contact person corrected, an address
// with stored line breaks shown line by line and kept, a new account and a new item that
// inherit nothing, typing that lands where the user is.
#include <gtest/gtest.h>

#include <QPushButton>
#include <iostream>

#include "record_screens_driver.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::DataFiles;
using shoptest::ScreenDriver;

void Click(ScreenDriver& form, const char* button) { form.control<QPushButton>(button)->click(); }

DataFiles ShopSample() {
  DataFiles files;
  files.copiedFrom = QStringLiteral(PELVORA_SHARED_DIR "/jet4/samples/shop");
  return files;
}

// Finds the stored row of `code` (column 0) read back fresh through a data source.
QVariantList StoredRow(ScreenDriver& form, const QString& file, const QString& table,
                       const QString& code) {
  for (const QVariantList& row : form.folder().ReadThroughStore(file, table))
    if (row.value(0).toString() == code) return row;
  return {};
}

void ExpectOraclesAgree(ScreenDriver& form, const QString& file, const QString& table) {
  std::string why;
  if (!shoptest::ShopFolder::OraclesInstalled(&why)) {
    std::cout << "not checked by the independent readers: " << why << "\n";
    return;
  }
  EXPECT_EQ(form.folder().OracleDifference(file, table), "") << table.toStdString();
}

TEST(ShopSample, CustomerScreenCorrectsPhonesAndContactAndKeepsTheAddress) {
  RecordScreensDriver form(ShopSample());
  form.Open(Screen::kCustomers);
  form.Type("120.006");
  ASSERT_EQ(form.cariList().selectedText(), "120.006");
  ScreenDriver::DoubleClick(form.cariList(), form.cariList().selectedRow());
  const QVariantList before = StoredRow(form, "DataCari.Mdb", "DataCari", "120.006");
  ASSERT_EQ(form.Text("Text0(1)"), "Ali'nin Dükkanı");
  const QString address = before[2].toString();
  ASSERT_TRUE(address.contains("\r\n"));
  EXPECT_EQ(form.Text("Text0(2)"), address);

  form.Touch("Text0(3)");  // "0507 686 48 18"
  for (const char* key : {"Sil", "Sil", "8", "8"}) form.Key(key);
  EXPECT_EQ(form.Text("Text0(3)"), "0507 686 48 88");
  form.Touch("Text0(4)");  // empty
  form.Type("0312/444 12 12");
  form.Touch("Text0(5)");  // "Çiğdem Kılıç"
  for (int i = 0; i < 5; ++i) form.Key("Sil");
  form.Type("YILMAZ");
  Click(form, "Cmd0(0)");
  EXPECT_EQ(form.Notice(), "Düzeltme kaydedildi.");
  // Typing to find the next account searches; the address saved stays as it was.
  form.Type("120.02");
  EXPECT_EQ(form.Text("KlvTxt(0)"), "120.02");
  EXPECT_EQ(form.Text("Text0(2)"), address);
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();

  const QVariantList after = StoredRow(form, "DataCari.Mdb", "DataCari", "120.006");
  ASSERT_EQ(after.size(), 6);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2].toString(), address) << "the line breaks are kept";
  EXPECT_EQ(after[3].toString(), "0507 686 48 88");
  EXPECT_EQ(after[4].toString(), "0312/444 12 12");
  EXPECT_EQ(after[5].toString(), "Çiğdem YILMAZ");
  ExpectOraclesAgree(form, "DataCari.Mdb", "DataCari");
}

TEST(ShopSample, AnAddressWithStoredLineBreaksShowsLineByLine) {
  RecordScreensDriver form(ShopSample());
  form.Open(Screen::kCustomers);
  form.Type("120.025");
  ScreenDriver::DoubleClick(form.cariList(), form.cariList().selectedRow());
  auto* box = form.Box("Text0(2)");
  ASSERT_EQ(box->text(), "Yeni Mah. Okul Sok. No:12\r\nKadıköy/İSTANBUL");
  const QStringList shown = box->shownLines();
  EXPECT_TRUE(shown.contains("Kadıköy/İSTANBUL")) << shown.join("|").toStdString();
  EXPECT_TRUE(shown.front().startsWith("Yeni Mah."));
  for (const QString& line : shown) EXPECT_FALSE(line.contains('\r') || line.contains('\n'));

  // A take and a "Düzelt" of another box leave the stored address as it was.
  form.Touch("Text0(5)");
  form.Type("MERVE");
  Click(form, "Cmd0(0)");
  const QVariantList row = StoredRow(form, "DataCari.Mdb", "DataCari", "120.025");
  EXPECT_EQ(row.value(2).toString(), "Yeni Mah. Okul Sok. No:12\r\nKadıköy/İSTANBUL");
  EXPECT_EQ(row.value(5).toString(), "MERVE");
}

TEST(ShopSample, ANewAccountAfterATakeInheritsNothing) {
  RecordScreensDriver form(ShopSample());
  form.Open(Screen::kCustomers);
  form.Type("120.080");
  ScreenDriver::DoubleClick(form.cariList(), form.cariList().selectedRow());
  ASSERT_EQ(form.Text("Text0(3)"), "0532 991 19 52");
  form.Type("999.001");
  ASSERT_TRUE(form.Enabled("Cmd0(1)"));
  form.Touch("Text0(0)");
  form.Type("YENİ BAKKAL");
  form.Touch("Text0(1)");
  Click(form, "Cmd0(1)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  const QVariantList expected{"999.001", "YENİ BAKKAL", "", "", "", ""};
  EXPECT_EQ(StoredRow(form, "DataCari.Mdb", "DataCari", "999.001"), expected);
  ExpectOraclesAgree(form, "DataCari.Mdb", "DataCari");
}

TEST(ShopSample, StockScreenSaysWhenTypingDoesNotSearchAndANewItemStartsEmpty) {
  RecordScreensDriver form(ShopSample());
  form.Open(Screen::kStockItems);
  form.Type("YAYLA ESMER");
  const int row = ScreenDriver::Entries(form.stokList()).indexOf("Yayla Esmer Bulgur 2 kg");
  ASSERT_GE(row, 0);
  ScreenDriver::DoubleClick(form.stokList(), row);
  ASSERT_EQ(form.Text("Text1(0)"), "8696099224315");
  form.Type("25,5");
  EXPECT_TRUE(form.Notice().startsWith("Aranmıyor"));
  form.Touch("Text1(3)");
  Click(form, "Cmd1(0)");
  EXPECT_EQ(form.Notice(), "Düzeltme kaydedildi.");

  form.Touch("Text1(1)");  // start over
  // Each key searches: the code goes last, so that "Kaydet" is enabled by its miss.
  form.Type("7");
  form.Touch("Text1(2)");
  form.Type("DENEME");
  form.Touch("Text1(1)");
  form.Type("ZZZ-001");
  form.Touch("Text1(0)");
  ASSERT_TRUE(form.Enabled("Cmd1(1)"));
  Click(form, "Cmd1(1)");
  form.Type("ZZZ-002");  // from the item just saved to a new one
  for (const char* box : {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)"})
    EXPECT_EQ(form.Text(box), "") << box;
  form.Touch("Text1(0)");
  Click(form, "Cmd1(1)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();

  const QVariantList bulgur = StoredRow(form, "DataStok.Mdb", "DataStok", "8696099224315");
  ASSERT_EQ(bulgur.size(), 8);
  EXPECT_EQ(bulgur[1].toString(), "Yayla Esmer Bulgur 2 kg");
  EXPECT_EQ(bulgur[2].toDouble(), 17.65);
  EXPECT_EQ(bulgur[3].toDouble(), 25.5);
  EXPECT_EQ(bulgur[7].toInt(), 1081);
  const QVariantList first = StoredRow(form, "DataStok.Mdb", "DataStok", "ZZZ-001");
  ASSERT_EQ(first.size(), 8);
  EXPECT_EQ(first[1].toString(), "DENEME");
  EXPECT_EQ(first[2].toDouble(), 7);
  const QVariantList second = StoredRow(form, "DataStok.Mdb", "DataStok", "ZZZ-002");
  ASSERT_EQ(second.size(), 8);
  EXPECT_EQ(second[1].toString(), "");
  EXPECT_EQ(second[2].toDouble(), 0);
  EXPECT_EQ(second[3].toDouble(), 0);
  ExpectOraclesAgree(form, "DataStok.Mdb", "DataStok");
}

}  // namespace
}  // namespace records
