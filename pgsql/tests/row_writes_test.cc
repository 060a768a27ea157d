// A record's saves on the server keep the .mdb path's rules: an edit of a column another till
// changed since the row was read is refused with the same message and writes nothing, an
// edit of other columns keeps the other till's change, additions go onto the stored total.
#include <gtest/gtest.h>

#include "pgsql/program_tables.h"
#include "pgsql/row_writes.h"
#include "pgsql/table_rows.h"
#include "test_database.h"

namespace pgsql {
namespace {

class RowWritesTest : public testing::ServerTest {
 protected:
  const jet::TableSchema& cari = *FindProgramTable("DataCari");
  std::vector<jet::Value> Account() {
    return {std::string("120.001"), std::string("IŞIK TİCARET"), std::string("Kadıköy"),
            std::string("0532"),    jet::Value(jet::Null{}),     std::string("Işıl")};
  }
  std::vector<jet::Value> Stored(Connection& connection) {
    auto rows = ReadTable(connection, cari);
    EXPECT_TRUE(rows.ok() && rows->snapshot.rows.size() == 1);
    return rows->snapshot.rows.at(0);
  }
};

TEST_F(RowWritesTest, AnEditOfAColumnAnotherTillChangedIsRefused) {
  auto till = ConnectWithTables();
  auto other = Connect();
  ASSERT_TRUE(till && other);
  const auto id = InsertRow(*till, cari, Account());
  ASSERT_TRUE(id.ok()) << id.status().message();

  // The other till changes the address; this one then changes the telephone: both stay.
  ASSERT_TRUE(other->Run("UPDATE \"DataCari\" SET \"Adres\" = 'Üsküdar'").ok());
  RowEdit phone{*id, Account(), Account(), {}};
  phone.values[4] = std::string("0216 111");
  const auto written = UpdateRow(*till, cari, phone);
  ASSERT_TRUE(written.ok()) << written.status().message();
  EXPECT_EQ(std::get<std::string>((*written)[2]), "Üsküdar");
  EXPECT_EQ(std::get<std::string>((*written)[4]), "0216 111");

  // This till, still showing the old address, changes it: refused, nothing written.
  RowEdit address{*id, *written, *written, {}};
  address.read[2] = std::string("Kadıköy");
  address.values[2] = std::string("Beşiktaş");
  address.values[5] = std::string("Ayşe");
  const auto refused = UpdateRow(*till, cari, address);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.status().message(), kChangedElsewhere);
  EXPECT_EQ(Stored(*till), *written);

  ASSERT_TRUE(DeleteRow(*other, cari, *id).ok());
  const auto gone = UpdateRow(*till, cari, phone);
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.status().message(), kDeletedElsewhere);
  EXPECT_EQ(DeleteRow(*till, cari, *id).message(), kDeletedElsewhere);
}

TEST_F(RowWritesTest, AnAdditionGoesOntoTheStoredTotal) {
  auto till = ConnectWithTables();
  auto other = Connect();
  ASSERT_TRUE(till && other);
  const jet::TableSchema& stok = *FindProgramTable("DataStok");
  std::vector<jet::Value> item(stok.columns.size(), jet::Value(jet::Null{}));
  item[0] = std::string("K1");
  const auto id = InsertRow(*till, stok, item);
  ASSERT_TRUE(id.ok());
  ASSERT_TRUE(other->Run("UPDATE \"DataStok\" SET \"SatisMiktar\" = 5").ok());
  RowEdit sold{*id, item, item, {{6, 2.5}}};  // SatisMiktar, read when it held no value
  const auto written = UpdateRow(*till, stok, sold);
  ASSERT_TRUE(written.ok()) << written.status().message();
  EXPECT_EQ(std::get<double>((*written)[6]), 7.5);
}

}  // namespace
}  // namespace pgsql
