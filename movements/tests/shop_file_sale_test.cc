// Sales and deletes on a copy of the shop's own files (Access-made, with indexes and a
// stock counted in before this program): a sale lowers the quantity on hand the file
// holds, an item sold short shows a negative quantity on the stock screen, and a delete
// puts back what its line took. Read back through fresh data sources, the command-line tool
// and the independent readers.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTest>

#include "movement_driver.h"
#include "records/design_names.h"
#include "screens/pick_list.h"
#include "store/columns.h"

namespace movements {
namespace {

namespace stok = store::stok;

const QString kSamples = QStringLiteral(PELVORA_SHARED_DIR "/jet4/samples/shop/");

class ShopFileSaleTest : public MovementScreenFixture {
 protected:
  void SetUp() override {
    shoptest::DataFiles none;
    none.createCari = false;
    none.createStok = false;
    start(none);
    for (const QString name : {QStringLiteral("DataCari.Mdb"), QStringLiteral("DataStok.Mdb")}) {
      const QString to = form_->folder().filePath(name);
      ASSERT_TRUE(QFile::copy(kSamples + name, to)) << name.toStdString();
      ASSERT_TRUE(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner));
    }
    form_->host().openDataSources();
    ASSERT_TRUE(messages().empty()) << messages().join("|").toStdString();
  }
  // The item's Adet, AlisMiktar and SatisMiktar as a fresh data source reads them.
  std::array<double, 3> stored(const QString& code) {
    TableReader items(stokFile(), stok::kTable);
    EXPECT_TRUE(items.find(stok::kStokKodName, code));
    return {items.set().Field(stok::kAdet).toDouble(),
            items.set().Field(stok::kAlisMiktar).toDouble(),
            items.set().Field(stok::kSatisMiktar).toDouble()};
  }
  // One sale, as a shopkeeper enters it: the walk-in account, the item found by its code.
  void sell(const QString& code, const QString& name, const QString& quantity) {
    form_->Open(kScreen);
    pickAccount("PERAKENDE");
    pickStock(code);
    ASSERT_EQ(box(kItemBox)->text(), name);
    typeInto(kQuantityBox, quantity);
    ASSERT_TRUE(kaydet()->isEnabled());
    click(kaydet());
    ASSERT_TRUE(messages().empty()) << messages().join("|").toStdString();
  }
  void expectReadersAgree() {
    std::string why;
    if (!shoptest::ShopFolder::OraclesInstalled(&why)) GTEST_SKIP() << why;
    EXPECT_EQ(form_->folder().OracleDifference("DataStok.Mdb", "DataStok"), "");
  }
};

// 41 on hand before this program, never bought or sold through it: a sale of 1 leaves 40
// (not |0 - 1| = 1), and deleting that line at once puts the 41 back.
TEST_F(ShopFileSaleTest, ASaleLowersTheStockCountedInAndItsDeletePutsItBack) {
  const QString code = QStringLiteral("8693507792749");
  const auto before = stored(code);
  ASSERT_EQ(before, (std::array<double, 3>{41, 0, 0}));
  sell(code, QStringLiteral("Sütaş Ezine Beyaz Peynir 250 g"), QStringLiteral("1"));
  EXPECT_EQ(stored(code), (std::array<double, 3>{40, 0, 1}));
  const QStringList exported = form_->folder().Export("DataStok.Mdb", "DataStok");
  EXPECT_TRUE(exported.filter(QStringLiteral("\"%1\"").arg(code))
                  .value(0)
                  .contains(QStringLiteral(",118.06,151.1,40,0,1,")))
      << exported.filter(code).value(0).toStdString();

  ASSERT_TRUE(satirSil()->isEnabled()) << "the line just saved is the chosen row";
  click(satirSil());
  EXPECT_TRUE(messages().empty()) << messages().join("|").toStdString();
  EXPECT_EQ(stored(code), before);
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 19000);
  expectReadersAgree();
}

// Never bought (0 on hand, 11 sold before): a sale of 5 leaves -5, which the stock screen
// shows with its sign.
TEST_F(ShopFileSaleTest, AnItemSoldShortShowsANegativeQuantityOnTheStockScreen) {
  const QString code = QStringLiteral("70894690");
  ASSERT_EQ(stored(code), (std::array<double, 3>{0, 0, 11}));
  sell(code, QStringLiteral("Tat Domates Salçası 36 g"), QStringLiteral("5"));
  EXPECT_EQ(stored(code), (std::array<double, 3>{-5, 0, 16}));

  form_->Close();
  form_->Open(screens::Screen::kStockItems);
  form_->searchBox(screens::Screen::kStockItems)->setText(code);
  Q_EMIT form_->stokList().chosen();
  EXPECT_EQ(form_->control<QLabel>(records::names::kQuantity)->text(), "-5 ");
  expectReadersAgree();
}

// A count on the shop's own file: the difference to the 41 on hand counted in before this
// program, stored as one row the Access-made index finds, and read back alike by every reader.
TEST_F(ShopFileSaleTest, ACountBringsTheQuantityOnHandToTheShelf) {
  const QString code = QStringLiteral("8693507792749");
  ASSERT_EQ(stored(code), (std::array<double, 3>{41, 0, 0}));
  const int moved = TableReader(stokFile(), "StokHareket").find("StokKod", code) ? 1 : 0;
  form_->Open(screens::Screen::kCarriedOverStock);
  QTest::keyClicks(form_->searchBox(screens::Screen::kCarriedOverStock), code);
  QTest::keyClick(form_->searchBox(screens::Screen::kCarriedOverStock), Qt::Key_Return);
  ASSERT_EQ(form_->Text(names::CountBox(0)), code);
  form_->Type(QStringLiteral("38"));
  QTest::mouseClick(w<QPushButton>(names::kCountSave), Qt::LeftButton);
  ASSERT_TRUE(messages().empty()) << messages().join("|").toStdString();
  EXPECT_EQ(stored(code), (std::array<double, 3>{38, 0, 3}));
  TableReader rows(stokFile(), "StokHareket");
  ASSERT_EQ(rows.set().RecordCount(), 19001);
  ASSERT_TRUE(rows.find("CariUnvan", moved ? QStringLiteral("SAYIM") : QStringLiteral("DEVİR")));
  EXPECT_EQ(rows.set().Field(2).toDouble(), 3);
  EXPECT_EQ(rows.set().Field(7).toInt(), 1);
  EXPECT_EQ(rows.set().Field(8).toString(), code);
  expectReadersAgree();
}

}  // namespace
}  // namespace movements
