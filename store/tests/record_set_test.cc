// Record sets over real data files: moving, the ends of the set, finding literally and the
// Turkish way, order, and the difference between no value and an empty text.
#include <gtest/gtest.h>

#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

// Puts rows into real data files with the fixture's insert helpers, opens a data source on them
// and works the record set that source hands out. One set carries its current record and NoMatch
// from step to step, so the order of calls inside a test matters. Tests of stored values also read
// the table back with ReadTable, since the set showing a value does not prove that the file holds
// it.
class RecordSetTest : public StoreTest {
 protected:
  // Reads the current record, so the answer follows every move and find; with no current record
  // Field throws StoreError.
  QString Name(RecordSet& set) { return set.Field("Unvan").toString(); }
};

TEST_F(RecordSetTest, StepsPastEitherEndAndBack) {
  InsertCari({{"1", "Ali"}, {"2", "Berk"}, {"3", "Cem"}});
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By Unvan Asc");
  auto set = source->Recordset();
  ASSERT_EQ(set->RecordCount(), 3);
  EXPECT_FALSE(set->AtBOF());
  EXPECT_EQ(Name(*set), "Ali");  // a set opens on its first record

  set->MoveLast();
  EXPECT_EQ(Name(*set), "Cem");
  set->MoveNext();
  EXPECT_TRUE(set->AtEOF());
  EXPECT_THROW(set->Field(1), StoreError);    // no current record after the last
  EXPECT_THROW(set->MoveNext(), StoreError);  // a further step changes nothing
  EXPECT_TRUE(set->AtEOF());
  set->MovePrevious();
  EXPECT_EQ(Name(*set), "Cem");  // one step back: the end record

  set->MoveFirst();
  set->MovePrevious();
  EXPECT_TRUE(set->AtBOF());
  // In a set with records only one end flag holds at a time; both together mean an empty set.
  EXPECT_FALSE(set->AtEOF());
  EXPECT_THROW(set->MovePrevious(), StoreError);
  set->MoveNext();
  EXPECT_EQ(Name(*set), "Ali");
}

TEST_F(RecordSetTest, EmptySetRefusesMovesButFindsNothingQuietly) {
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By Unvan Asc");
  auto set = source->Recordset();
  EXPECT_EQ(set->RecordCount(), 0);
  EXPECT_TRUE(set->AtBOF());
  EXPECT_TRUE(set->AtEOF());
  EXPECT_THROW(set->MoveFirst(), StoreError);
  EXPECT_THROW(set->MoveLast(), StoreError);
  EXPECT_THROW(set->Field("Unvan"), StoreError);
  // A find reports a miss through NoMatch and does not throw, even with no records, so a caller
  // has to ask NoMatch before using the record.
  EXPECT_NO_THROW(set->FindFirst(Criterion::BeginsWith("CariKod", "A")));
  EXPECT_TRUE(set->NoMatch());
}

TEST_F(RecordSetTest, FindFirstTakesTheSearchTextLiterally) {
  InsertCari({{"K1", "Ahmet"},
              {"K2", "O'Neil Gıda"},
              {"K3", "Yüzde %50"},
              {"K4", "A*B Ltd"},
              {"K5", "Soru? Evet"},
              {"K6", "No #7"},
              {"K7", "[Köşeli] Ltd"},
              {"K8", "AxB Ltd"}});
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By CariKod Asc");
  auto set = source->Recordset();
  // Each text holds a character that a pattern or a quoted query could treat specially. As a
  // wildcard, "A*" would stop at Ahmet (K1) instead of K4, "A?B" would match K4 or K8, and "*" or
  // "%" would match every row.
  const struct {
    const char* text;
    const char* found;  // nullptr: no match
  } cases[] = {
      {"O'N", "O'Neil Gıda"},   {"A*", "A*B Ltd"},  {"A?B", nullptr},       {"Soru?", "Soru? Evet"},
      {"No #", "No #7"},        {"No #8", nullptr}, {"[K", "[Köşeli] Ltd"}, {"[a-z]", nullptr},
      {"Yüzde %", "Yüzde %50"}, {"%", nullptr},     {"*", nullptr},         {"'", nullptr},
  };
  // The cases share one set, so each find starts wherever the last one ended. "Yüzde %" is at K3
  // but runs after "[K" has moved to K7, which works only if FindFirst searches from the top.
  for (const auto& c : cases) {
    set->FindFirst(Criterion::BeginsWith("Unvan", QString::fromUtf8(c.text)));
    if (c.found == nullptr) {
      EXPECT_TRUE(set->NoMatch()) << c.text;
    } else {
      // A missed find keeps the old record, so Name would compare the previous case's row; the
      // assert stops first.
      ASSERT_FALSE(set->NoMatch()) << c.text;
      EXPECT_EQ(Name(*set), QString::fromUtf8(c.found)) << c.text;
    }
  }
  set->FindFirst(Criterion::Equals("Unvan", "O'Neil Gıda"));
  EXPECT_FALSE(set->NoMatch());
}

TEST_F(RecordSetTest, BeginsWithFoldsTurkishCaseWhileEqualsIsExact) {
  InsertCari({{"1", "ılgaz"}, {"2", "İzmir"}, {"3", "ispir"}, {"4", "Isparta"}});
  auto source = Open("DataCari", CariFile(), "DataCari");
  auto set = source->Recordset();
  set->FindFirst(Criterion::BeginsWith("Unvan", "ILG"));  // the keyboard types capitals
  EXPECT_EQ(Name(*set), "ılgaz");
  // İS folds to "is": İzmir shares only its first letter, so the find goes on to ispir.
  set->FindFirst(Criterion::BeginsWith("Unvan", "İS"));
  EXPECT_EQ(Name(*set), "ispir");
  set->FindFirst(Criterion::BeginsWith("Unvan", "IS"));
  EXPECT_EQ(Name(*set), "Isparta");
  set->FindFirst(Criterion::Equals("Unvan", "izmir"));
  EXPECT_TRUE(set->NoMatch());
  EXPECT_EQ(Name(*set), "Isparta");  // a failed find leaves the current record alone
  set->FindFirst(Criterion::Equals("Unvan", "İzmir"));
  EXPECT_EQ(Name(*set), "İzmir");
}

// Names with â, î, û are found from a keyboard that has none, in rows as read and in a
// row the set saved itself.
TEST_F(RecordSetTest, BeginsWithFindsCircumflexLettersFromPlainOnes) {
  InsertCari({{"1", "Kâmil Gıda"}, {"2", "Şîrin Ltd"}, {"3", "Kamil"}});
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By CariKod Asc");
  auto set = source->Recordset();
  set->AddNew();
  set->SetField("CariKod", "4");
  set->SetField("Unvan", QString::fromUtf8("Sükûn Yapı"));
  set->Update();
  // Kâmil (code 1) stands before Kamil (code 3), so "KAMİL" gives Kâmil only if â folds to a. î
  // folds to dotted i, so "ŞİRİN" matches and "ŞIRIN", with dotless ones, does not.
  const struct {
    const char* typed;
    const char* found;  // nullptr: no match
  } cases[] = {
      {"KAMİL G", "Kâmil Gıda"}, {"KAMİL", "Kâmil Gıda"}, {"ŞİRİN", "Şîrin Ltd"},
      {"ŞIRIN", nullptr},        {"SÜKUN", "Sükûn Yapı"}, {"KÂMİL", "Kâmil Gıda"},
  };
  for (const auto& c : cases) {
    set->FindFirst(Criterion::BeginsWith("Unvan", QString::fromUtf8(c.typed)));
    if (c.found == nullptr) {
      EXPECT_TRUE(set->NoMatch()) << c.typed;
    } else {
      ASSERT_FALSE(set->NoMatch()) << c.typed;
      EXPECT_EQ(Name(*set), QString::fromUtf8(c.found)) << c.typed;
    }
  }
}

TEST_F(RecordSetTest, OrdersTextTheTurkishWayAndKeepsStorageOrderForTies) {
  InsertCari({{"a", "Şule"},
              {"b", "Can"},
              {"c", "Çağrı"},
              {"d", "İnci"},
              {"e", "Can"},
              {"f", "Ilgın"},
              {"g", "Sude"},
              {"h", "Can"}});
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By Unvan Asc");
  auto set = source->Recordset();
  QStringList names, codes;
  for (int row = 0; row < set->RecordCount(); ++row) {
    names << set->TextAt(row, 1);
    codes << set->TextAt(row, 0);
  }
  EXPECT_EQ(names, QStringList({"Can", "Can", "Can", "Çağrı", "Ilgın", "İnci", "Sude", "Şule"}));
  EXPECT_EQ(codes.mid(0, 3), QStringList({"b", "e", "h"}));
  // FindFirst lands on the first of equal texts in that order.
  set->MoveLast();
  // The set opened on b, so the move to the end first makes the find prove that it goes back
  // there, not to e or h.
  set->FindFirst(Criterion::Equals("Unvan", "Can"));
  EXPECT_EQ(set->Field("CariKod").toString(), "b");
}

TEST_F(RecordSetTest, NoValueAndEmptyTextStayApart) {
  Insert(CariFile(), "DataCari",
         {{std::string("N"), jet::Null{}}, {std::string("E"), std::string()}});
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By Unvan Asc");
  auto set = source->Recordset();
  EXPECT_EQ(set->Field("CariKod").toString(), "N");  // no value sorts first
  EXPECT_TRUE(set->Field("Unvan").isNull());
  set->MoveNext();
  EXPECT_FALSE(set->Field("Unvan").isNull());
  EXPECT_EQ(set->Field("Unvan").toString(), "");
  // N comes first and its missing value would also read as "" through toString; the find must pass
  // over it and stop at E.
  set->FindFirst(Criterion::Equals("Unvan", ""));
  EXPECT_EQ(set->Field("CariKod").toString(), "E");

  // Written from boxes: "" stays a zero-length text in text columns, no value in numbers.
  auto stok = Open("DataStok", StokFile(), "DataStok");
  auto items = stok->Recordset();
  items->AddNew();
  items->SetField(0, QString("S1"));
  items->SetField(1, QString(""));
  items->SetField(2, QString(""));
  // Turkish number format: the dot groups thousands and the comma starts the decimals, giving
  // 1234.5.
  items->SetField(3, QString("1.234,5"));
  items->Update();
  const auto table = ReadTable(StokFile(), "DataStok");
  ASSERT_EQ(table->rows.size(), 1u);
  // std::get throws if the cell holds Null, so this checks the kind of value as well as the text.
  EXPECT_EQ(std::get<std::string>(table->rows[0][1]), "");
  EXPECT_TRUE(jet::IsNull(table->rows[0][2]));
  EXPECT_DOUBLE_EQ(std::get<double>(table->rows[0][3]), 1234.5);
}

TEST_F(RecordSetTest, EditAndDeleteReachTheFileAndTheSet) {
  InsertStok({{"A1", "Elma"}, {"B2", "Armut"}});
  auto source = Open("DataStok", StokFile(), "Select * From DataStok Order By StokKod Asc");
  auto set = source->Recordset();
  set->Edit();
  // A comma with no digits after it is accepted and reads as 12.
  set->SetField("Fiyat", QString("12,"));
  EXPECT_EQ(set->Field("Fiyat").toDouble(), 12.0);  // the pending value reads back
  set->Update();
  EXPECT_EQ(set->Field("Fiyat").toDouble(), 12.0);

  set->MoveNext();
  // Delete drops the row from the count at once but moves to no other record; a move is needed
  // before fields can be read again.
  set->Delete();
  EXPECT_THROW(set->Field(0), StoreError);  // the deleted record is gone
  EXPECT_EQ(set->RecordCount(), 1);
  set->MovePrevious();
  EXPECT_EQ(set->Field(0).toString(), "A1");

  const auto table = ReadTable(StokFile(), "DataStok");
  ASSERT_EQ(table->rows.size(), 1u);
  EXPECT_EQ(std::get<std::string>(table->rows[0][0]), "A1");
  EXPECT_DOUBLE_EQ(std::get<double>(table->rows[0][3]), 12.0);
}

TEST_F(RecordSetTest, AFailedConversionLeavesTheRecordUnchanged) {
  InsertStok({{"A1", "Elma"}});
  auto source = Open("DataStok", StokFile(), "DataStok");
  auto set = source->Recordset();
  set->Edit();
  set->SetField("StokAd", QString("Yeşil Elma"));
  // The bad number is refused in SetField, before any Update, while the new StokAd is still
  // pending.
  EXPECT_THROW(set->SetField("Maliyet", QString("on iki")), StoreError);
  // Cancelling through the cache drops the whole edit, the valid StokAd included, so neither the
  // set nor the file shows "Yeşil Elma".
  cache_.CancelAllPendingUpdates();
  EXPECT_THROW(set->Update(), StoreError);  // nothing pending any more
  EXPECT_EQ(set->Field("StokAd").toString(), "Elma");
  EXPECT_EQ(std::get<std::string>(ReadTable(StokFile(), "DataStok")->rows[0][1]), "Elma");
}

}  // namespace
}  // namespace store::testing
