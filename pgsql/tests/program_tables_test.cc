// The program's tables made on an empty database: every table and column of
// jet/schemas/*.json with its type, made once however many tills start together, and kept
// with their rows at every later start.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "jet/schema_json.h"
#include "pgsql/program_tables.h"
#include "pgsql/table_rows.h"
#include "sql_values.h"
#include "test_database.h"

namespace pgsql {
namespace {

// Holds what CreateProgramTables makes against the server's own catalog, and then against a row
// that is already stored. SchemaFile turns a JSON file into table schemas; the first test compares
// the SqlType of each of their columns with the type the server reports, and then compares the two
// counts so that no extra column slips by. The second test creates the tables over four
// connections at once, and once more after a row went in.
class ProgramTablesTest : public testing::ServerTest {};

std::vector<jet::TableSchema> SchemaFile(const std::string& name) {
  std::ifstream in(std::string(PELVORA_SCHEMAS) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  auto tables = jet::TablesFromSchemaJson(text.str());
  EXPECT_TRUE(tables.ok()) << name;
  // EXPECT_TRUE does not stop the function, so a failed parse must not be dereferenced. The
  // caller's check for an empty list ends the test instead.
  return tables.ok() ? *tables : std::vector<jet::TableSchema>{};
}

TEST_F(ProgramTablesTest, EveryTableAndColumnOfTheSchemaFilesWithItsType) {
  auto connection = ConnectWithTables();
  ASSERT_NE(connection, nullptr);
  // quote_ident keeps the capitals of names such as DataCari, which the cast to regclass would
  // otherwise fold to small letters. The backslash makes the underscore a plain character, since
  // in LIKE a bare one matches any single character.
  auto columns = connection->Exec(
      "SELECT table_name, column_name, format_type(a.atttypid, a.atttypmod)"
      " FROM information_schema.columns c JOIN pg_attribute a"
      " ON a.attrelid = (quote_ident(c.table_name))::regclass AND a.attname = c.column_name"
      " WHERE c.table_schema = current_schema() AND c.column_name NOT LIKE 'pelvora\\_%'");
  ASSERT_TRUE(columns.ok()) << columns.status().message();
  std::map<std::string, std::string> onServer;  // "table.column" → type
  for (int r = 0; r < columns->rows(); ++r) {
    onServer[std::string(columns->Text(r, 0)) + "." + std::string(columns->Text(r, 1))] =
        columns->Text(r, 2);
  }
  size_t expected = 0;
  for (const std::string file : {"DataCari", "DataStok"}) {
    const auto tables = SchemaFile(file + ".json");
    ASSERT_FALSE(tables.empty());
    for (const jet::TableSchema& table : tables) {
      for (const jet::Column& column : table.columns) {
        ++expected;
        // For a column the server lacks, operator[] gives an empty text, so the comparison fails
        // and names the column.
        EXPECT_EQ(onServer[table.name + "." + column.name], *SqlType(column))
            << table.name << "." << column.name;
      }
    }
  }
  // The bookkeeping tables hold no program columns; nothing else is there.
  onServer.erase(onServer.lower_bound("pelvora"), onServer.end());
  // The erase above can cut from "pelvora" to the end because capitals sort before small letters,
  // which keeps names such as DataStok in front of it.
  EXPECT_EQ(onServer.size(), expected);
  auto index = connection->Exec(
      "SELECT 1 FROM pg_indexes WHERE tablename = 'StokHareket' AND indexdef LIKE "
      "'%(\"StokKod\")'");
  ASSERT_TRUE(index.ok());
  EXPECT_EQ(index->rows(), 1) << "the movements' index on StokKod";
}

TEST_F(ProgramTablesTest, TillsStartingTogetherMakeThemOnceAndKeepTheRows) {
  std::vector<std::thread> tills;
  std::vector<jet::Status> made(4);
  // The vector has its full size before the threads start and each thread writes its own element,
  // so no lock is needed. The index is captured by value because the loop moves on while the
  // threads run.
  for (size_t i = 0; i < made.size(); ++i) {
    tills.emplace_back([&, i] {
      auto connection = Connection::Open(conninfo());
      made[i] = connection.ok() ? CreateProgramTables(**connection) : connection.status();
    });
  }
  for (auto& till : tills) till.join();
  for (const jet::Status& s : made) EXPECT_TRUE(s.ok()) << s.message();

  auto connection = Connect();
  ASSERT_NE(connection, nullptr);
  const jet::TableSchema& cari = *FindProgramTable("datacari");
  std::vector<jet::Value> row(cari.columns.size(), jet::Value(jet::Null{}));
  row[0] = std::string("120.001");
  row[1] = std::string("IŞIK TİCARET");
  ASSERT_TRUE(InsertRows(*connection, cari, {row}).ok());
  ASSERT_TRUE(CreateProgramTables(*connection).ok());
  const auto rows = ReadTable(*connection, cari);
  ASSERT_TRUE(rows.ok()) << rows.status().message();
  ASSERT_EQ(rows->snapshot.rows.size(), 1u);
  EXPECT_EQ(rows->snapshot.rows[0], row);
}

}  // namespace
}  // namespace pgsql
