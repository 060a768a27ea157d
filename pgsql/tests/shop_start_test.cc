// Start-up picks the backend from the folder: the .mdb files without Pelvora.ini, the server
// it names (tables made) with one, and a message naming the server it cannot reach.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pgsql/shop_start.h"
#include "pgsql/table_rows.h"
#include "pgsql/program_tables.h"
#include "test_database.h"

namespace pgsql {
namespace {

namespace fs = std::filesystem;

class ShopStartTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The base SetUp skips or fails by returning from itself alone, so this check is what stops
    // the rest; folder_ then stays empty.
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = fs::temp_directory_path() / ("pelvora-start-" + std::to_string(getpid()));
    // Tests run in one process share the pid and so this path; clearing it keeps an earlier test's
    // Pelvora.ini from choosing the backend here.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed SetUp, when folder_ may still be empty.
    if (!folder_.empty()) fs::remove_all(folder_);
    ServerTest::TearDown();
  }
  void Setting(const std::string& connection) {
    std::ofstream(folder_ / "Pelvora.ini") << "[Veritabani]\nBaglanti=" << connection << "\n";
  }
  fs::path folder_;
};

TEST_F(ShopStartTest, NoSettingMeansTheDataFiles) {
  const auto start = StartShop(folder_);
  ASSERT_TRUE(start.ok()) << start.status().message();
  EXPECT_EQ(start->server, nullptr);
}

TEST_F(ShopStartTest, TheNamedServerIsReachedWithTheProgramsTables) {
  Setting(Uri());
  const auto start = StartShop(folder_);
  ASSERT_TRUE(start.ok()) << start.status().message();
  ASSERT_NE(start->server, nullptr);
  EXPECT_EQ(start->conninfo, Uri());
  for (const ProgramFile& file : ProgramFiles()) {
    for (const jet::TableSchema& table : file.tables) {
      // The count shows two things: the query succeeds only if the table exists, and 0 means
      // start-up put no rows in it.
      const auto rows = CountRows(*start->server, table);
      ASSERT_TRUE(rows.ok()) << table.name << ": " << rows.status().message();
      EXPECT_EQ(*rows, 0);
    }
  }
}

TEST_F(ShopStartTest, AnUnreachableServerIsNamed) {
  // libpq takes a host that begins with a slash as a socket folder, so a missing one fails without
  // any name lookup.
  Setting("host=/yok/dukkan-sunucusu port=5433 dbname=dukkan connect_timeout=2");
  const auto start = StartShop(folder_);
  ASSERT_FALSE(start.ok());
  EXPECT_NE(start.status().message().find("ulaşılamıyor: /yok/dukkan-sunucusu:5433/dukkan"),
            std::string::npos)
      << start.status().message();
}

}  // namespace
}  // namespace pgsql
