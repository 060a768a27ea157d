// The pick list and its model: following the data source, the shown column, selection by
// text and by touch, and the click signals.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "pick_list_model.h"
#include "screens/pick_list.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "testing/shop_folder.h"

namespace screens {
namespace {

using shoptest::Account;
using store::RecordSource;

// A data source on DataCari.Mdb of a shop folder holding `accounts`, showing `statement`.
class PickListTest : public ::testing::Test {
 protected:
  store::TableCache cache_;
  std::unique_ptr<store::DataSource> OpenAccounts(std::vector<shoptest::Row> accounts,
                                                  const QString& statement) {
    shoptest::DataFiles files;
    files.accounts = std::move(accounts);
    folder_ = std::make_unique<shoptest::ShopFolder>(files);
    auto source = std::make_unique<store::DataSource>("DataCari", cache_);
    source->setDatabaseName(folder_->filePath("DataCari.Mdb"));
    source->setRecordSource(RecordSource::FromStatement(statement));
    source->Refresh();
    return source;
  }

  std::unique_ptr<shoptest::ShopFolder> folder_;
};

TEST_F(PickListTest, ModelFollowsRefreshesAndRowsSavedThroughTheSet) {
  auto source = OpenAccounts({Account("K2", "Berk"), Account("K1", "Ahmet")},
                             "Select * From DataCari Order By Unvan Asc");
  PickListModel model(*source, "Unvan");
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0).data().toString(), "Ahmet");

  auto set = source->Recordset();
  set->AddNew();
  set->SetField(0, QString("K3"));
  set->SetField(1, QString("Cemil"));
  set->Update();
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.index(2).data().toString(), "Cemil");

  set->MoveFirst();
  set->Edit();
  set->SetField(1, QString("Ahmet Can"));
  set->Update();
  EXPECT_EQ(model.index(0).data().toString(), "Ahmet Can");
  set->Delete();
  EXPECT_EQ(model.rowCount(), 2);

  model.setDisplayField("CariKod");
  source->setRecordSource(
      RecordSource::FromStatement("Select * From DataCari Order By CariKod Asc"));
  source->Refresh();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0).data().toString(), "K2");
  model.setDisplayField("Yok");
  EXPECT_EQ(model.index(0).data().toString(), "");
}

TEST_F(PickListTest, SelectsByTextAndTellsWhichOfTwoEqualEntriesWasTouched) {
  auto source = OpenAccounts({Account("K1", "Aynı"), Account("K2", "Aynı"), Account("K3", "Başka")},
                             "Select * From DataCari Order By Unvan Asc");
  PickList list(*source, "Unvan", nullptr);
  EXPECT_FALSE(list.isVisible());
  list.resize(400, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

  list.setSelectedText("Başka");
  EXPECT_EQ(list.selectedText(), "Başka");
  EXPECT_EQ(list.selectedRow(), 2);
  list.setSelectedText("yok");
  EXPECT_EQ(list.selectedText(), "");
  EXPECT_EQ(list.selectedRow(), -1);

  QSignalSpy clicks(&list, &PickList::touched), doubles(&list, &PickList::chosen);
  const QRect second = list.visualRect(list.model()->index(1, 0));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.selectedText(), "Aynı");
  EXPECT_EQ(list.selectedRow(), 1);  // the second of the two equal entries
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(doubles.count(), 1);

  // Moving the data source's record does not move the selection.
  source->Recordset()->MoveFirst();
  EXPECT_EQ(list.selectedRow(), 1);
  // A refresh shows the new set with nothing selected.
  source->Refresh();
  EXPECT_EQ(list.selectedRow(), -1);
  EXPECT_EQ(list.model()->rowCount(), 3);
}

// Every row has one height, so a set of as many rows (the table in its other order) keeps
// the list's layout: no reset, the rows show the new set's texts; a set of another length
// starts over.
TEST_F(PickListTest, AnotherOrderKeepsTheLayoutAndAnotherLengthStartsOver) {
  auto source = OpenAccounts({Account("K2", "Berk"), Account("K1", "Ahmet"), Account("K3", "Can")},
                             "Select * From DataCari Order By Unvan Asc");
  PickListModel model(*source, "Unvan");
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inPlace(&model, &PickListModel::reopenedInPlace);

  model.setDisplayField("CariKod");
  source->setRecordSource(RecordSource::OrderedBy("DataCari", "CariKod"));
  source->Refresh();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(inPlace.count(), 1);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.index(0).data().toString(), "K1");
  EXPECT_EQ(model.index(2).data().toString(), "K3");

  store::DataSource other("Other", cache_);
  other.setDatabaseName(source->DatabaseName());
  other.setRecordSource(RecordSource::Table("DataCari"));
  other.Refresh();
  auto added = other.Recordset();
  added->AddNew();
  added->SetField(0, QString("K0"));
  added->SetField(1, QString("Deniz"));
  added->Update();
  source->Refresh();
  EXPECT_EQ(resets.count(), 1);
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.index(0).data().toString(), "K0");
}

// A row found far down a long list is shown and touchable as soon as the search selects it,
// with no event loop between (a list laid out in batches would not have it yet).
TEST_F(PickListTest, ARowFoundFarDownALongListIsShownAtOnceAfterARefresh) {
  std::vector<shoptest::Row> accounts;
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(10000 + i).substr(1);
    accounts.push_back(Account(("K" + n).c_str(), ("Hesap " + n).c_str()));
  }
  auto source = OpenAccounts(std::move(accounts), "Select * From DataCari Order By Unvan Asc");
  PickList list(*source, "Unvan", nullptr);
  list.resize(400, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

  source->Refresh();  // no event loop runs between the reset and the search's selection
  list.setSelectedText("Hesap 2500");
  ASSERT_EQ(list.selectedRow(), 2500);
  const QRect shown = list.visualRect(list.model()->index(2500, 0));
  EXPECT_TRUE(list.viewport()->rect().contains(shown.center()));
  QSignalSpy clicks(&list, &PickList::touched);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, shown.center());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.selectedText(), "Hesap 2500");

  // Opened again on the same rows, or on another order: the list starts over either way.
  for (const QString order : {"Unvan Asc", "Unvan Asc", "CariKod Desc"}) {
    list.setSelectedText("Hesap 2500");
    source->setRecordSource(
        RecordSource::FromStatement("Select * From DataCari Order By " + order));
    source->Refresh();
    EXPECT_EQ(list.selectedRow(), -1) << order.toStdString();
    EXPECT_FALSE(list.currentIndex().isValid()) << order.toStdString();
  }
}

TEST_F(PickListTest, RowsAreTallEnoughForAFinger) {
  auto source = OpenAccounts({Account("K1", "Ali")}, "DataCari");
  PickList list(*source, "Unvan", nullptr);
  EXPECT_GE(list.sizeHintForRow(0), 48);
  EXPECT_GE(list.font().pointSize(), 16);
  EXPECT_TRUE(list.uniformItemSizes());
}

}  // namespace
}  // namespace screens
