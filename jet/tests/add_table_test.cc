// A table added to a file that exists, inside a write transaction: to the program's own
// DataCari.Mdb as the engine makes it and to one Access made. Rows go in with the table
// and in a later save; the three independent readers read the new table as we do, Jackcess
// validates its index, the check passes, and every other table reads, is defined and is
// indexed as before, in every reader. Another writer (Jackcess) then writes into the new
// table and an old one, and the file stays sound for everyone. A name already taken, in any
// letter case, or a schema Create would refuse, changes nothing, and the transaction goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "sample_copy.h"
#include "jet/schema_json.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

const std::string kAdded = AccountLineTable().name;

// Many rows share a code, as an account's lines do.
size_t RowsWithCode(const std::string& code, int rows) {
  size_t count = 0;
  for (int n = 0; n < rows; ++n) count += std::get<std::string>(AccountLineRow(n)[0]) == code;
  return count;
}

// The program's own DataCari.Mdb as it was made before its CariHareket table: from its schema
// without that table, with a few accounts.
void MakeProgramsCariFile(const std::string& path) {
  std::ifstream file(std::string(PELVORA_SCHEMA_DIR) + "/DataCari.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto tables = TablesFromSchemaJson(text);
  ASSERT_TRUE(tables.ok()) << tables.status().ToString();
  std::erase_if(*tables, [](const TableSchema& t) { return t.name == "CariHareket"; });
  auto db = Database::Create(path, *tables);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto tx = MustBegin(**db);
  for (int n = 0; n < 30; ++n) {
    const std::string code = "C" + std::to_string(100 + n);
    ASSERT_TRUE(
        tx->Insert("DataCari", {code, "Müşteri " + code, "Adres", "0532", Null{}, "Ali"}).ok());
  }
  ASSERT_TRUE(tx->Commit().ok());
}

// Jackcess's lines about one table of the file: its columns, properties and indexes.
std::map<std::string, std::string> JackcessTableLines(const std::string& path,
                                                      const std::vector<std::string>& tables) {
  std::map<std::string, std::string> out;
  std::string current;  // a table's lines begin with its name, indented by two
  for (const std::string& line : JackcessInfo(path)) {
    if (line.rfind("  ", 0) != 0) {
      current.clear();  // the file's own line
    } else if (line.size() > 2 && line[2] != ' ') {
      current = line.substr(2, line.find_first_of(": ", 2) - 2);
    }
    if (std::find(tables.begin(), tables.end(), current) != tables.end()) {
      out[current] += line + "\n";
    }
  }
  return out;
}

// What everyone reads of the tables a file held before the table was added.
struct OldTables {
  std::map<std::string, std::vector<std::string>> ours, mdbtools, mdbReader, jackcess;
  std::map<std::string, TableSchema> schemas;
  std::map<std::string, std::string> jackcessDefinitions;
};

OldTables ReadOldTables(Database& db, const std::vector<std::string>& tables, bool oracles) {
  OldTables out;
  for (const std::string& t : tables) {
    out.ours[t] = OurRows(db, t);
    auto schema = db.Schema(t);
    if (schema.ok()) out.schemas[t] = *schema;
    if (!oracles) continue;
    out.mdbtools[t] = MdbToolsRows(db.path(), t);
    out.mdbReader[t] = MdbReaderRows(db.path(), t);
    out.jackcess[t] = JackcessRows(db.path(), t);
  }
  if (oracles) out.jackcessDefinitions = JackcessTableLines(db.path(), tables);
  return out;
}

void ExpectSameOldTables(const OldTables& before, const OldTables& after, const std::string& when) {
  for (const auto& [t, rows] : before.ours) {
    EXPECT_EQ(RowDifference(rows, after.ours.at(t)), "") << when << ": our rows of " << t;
    const TableSchema& a = before.schemas.at(t);
    const TableSchema& b = after.schemas.at(t);
    EXPECT_EQ(a.columns, b.columns) << when << ": columns of " << t;
    EXPECT_EQ(a.indexes, b.indexes) << when << ": indexes of " << t;
    EXPECT_EQ(a.rowCount, b.rowCount) << when << ": row count of " << t;
  }
  for (const auto& [t, rows] : before.mdbtools) {
    EXPECT_EQ(RowDifference(rows, after.mdbtools.at(t)), "") << when << ": mdbtools, " << t;
    EXPECT_EQ(RowDifference(before.mdbReader.at(t), after.mdbReader.at(t)), "")
        << when << ": mdb-reader, " << t;
    EXPECT_EQ(RowDifference(before.jackcess.at(t), after.jackcess.at(t)), "")
        << when << ": Jackcess, " << t;
  }
  EXPECT_EQ(before.jackcessDefinitions, after.jackcessDefinitions) << when;
}

// What the catalog (MSysObjects, as mdbtools reads it) holds of a table after its id, and
// the permission rows (MSysACEs) on it without the id, sorted: a table's id is its own.
struct SystemRows {
  std::vector<std::string> catalog;  // after the name: type, owner, flags, ...; no dates
  std::vector<std::string> rights;
};

SystemRows SystemRowsOf(const std::string& path, const std::string& table) {
  SystemRows out;
  std::string id;
  for (const std::string& row : MdbToolsRows(path, "MSysObjects")) {
    const size_t comma = row.find(',');
    const size_t name = row.find(",\"" + table + "\",");
    if (name == std::string::npos || comma == std::string::npos) continue;
    id = row.substr(1, comma - 1);
    std::string field;
    for (char c : row.substr(name + table.size() + 4)) {
      if (c != ',') field += c;
      if (c == ',') out.catalog.push_back(std::exchange(field, ""));
    }
    out.catalog.push_back(field);
    if (out.catalog.size() > 3) out.catalog.erase(out.catalog.begin() + 1, out.catalog.begin() + 3);
  }
  for (const std::string& row : MdbToolsRows(path, "MSysACEs")) {
    if (!id.empty() && row.rfind("[" + id + ",", 0) == 0)
      out.rights.push_back(row.substr(id.size() + 1));
  }
  std::sort(out.rights.begin(), out.rights.end());
  return out;
}

void ExpectSound(const std::string& path, const std::string& when) {
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok()) << when << ": " << problems.status().ToString();
  EXPECT_TRUE(problems->empty()) << when << ": " << problems->front();
}

struct FileCase {
  const char* name;
  const char* sample;  // null: the program's own file, made by the engine
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << (c.sample ? c.sample : "engine-made"); }

class AddTableTest : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    if (GetParam().sample) {
      copy_ = std::make_unique<SampleCopy>(GetParam().sample);
      path_ = copy_->path();
    } else {
      path_ = dir_.File("DataCari.Mdb");
      MakeProgramsCariFile(path_);
    }
  }
  std::vector<uint8_t> Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TempDir dir_;
  std::unique_ptr<SampleCopy> copy_;
  std::string path_;
};

TEST_P(AddTableTest, TheTableAndItsRowsReadAlikeEverywhereAndNothingElseChanges) {
  std::string why;
  const bool oracles = OraclesAvailable(&why) && JackcessAvailable(&why);
  auto db = Database::Open(path_);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  const std::vector<std::string> old = *(*db)->TableNames();
  const OldTables before = ReadOldTables(**db, old, oracles);

  std::vector<std::string> expected;
  {
    auto tx = MustBegin(**db);
    Status s = tx->CreateTable(AccountLineTable());
    ASSERT_TRUE(s.ok()) << s.ToString();
    for (int n = 0; n < 25; ++n) ASSERT_TRUE(tx->Insert(kAdded, AccountLineRow(n)).ok()) << n;
    auto within = tx->FindRows(kAdded, "CariKod", std::string("C001"));
    ASSERT_TRUE(within.ok() && within->has_value());
    EXPECT_EQ((*within)->size(), RowsWithCode("C001", 25));
    ASSERT_TRUE(tx->Commit().ok());
  }
  {
    auto tx = MustBegin(**db);
    for (int n = 25; n < 340; ++n) ASSERT_TRUE(tx->Insert(kAdded, AccountLineRow(n)).ok()) << n;
    ASSERT_TRUE(tx->Commit().ok());
  }
  ExpectSound(path_, "after adding");
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  std::vector<std::string> withAdded = old;
  withAdded.push_back(kAdded);
  EXPECT_EQ(*names, withAdded);
  auto schema = (*db)->Schema(kAdded);
  ASSERT_TRUE(schema.ok());
  EXPECT_EQ(schema->columns.size(), 5u);
  EXPECT_EQ(schema->indexes, AccountLineTable().indexes);
  EXPECT_EQ(schema->rowCount, 340u);
  auto found = (*db)->FindRows(kAdded, "CariKod", std::string("c001"));
  ASSERT_TRUE(found.ok() && found->has_value());
  EXPECT_TRUE((*found)->empty());  // the index narrows; the value decides, letter case included
  found = (*db)->FindRows(kAdded, "CariKod", std::string("Ç-1"));
  ASSERT_TRUE(found.ok() && found->has_value());
  EXPECT_EQ((*found)->size(), RowsWithCode("Ç-1", 340));
  ExpectSameOldTables(before, ReadOldTables(**db, old, oracles), "after adding");
  if (!oracles) GTEST_SKIP() << "without the independent readers: " << why;
  EXPECT_EQ(ReadersDifference(**db, kAdded), "");
  // Its catalog row and rights are those the file's own table got from whoever made it.
  const SystemRows made = SystemRowsOf(path_, "DataCari");
  const SystemRows ours = SystemRowsOf(path_, kAdded);
  EXPECT_FALSE(made.rights.empty());
  EXPECT_EQ(ours.rights, made.rights);
  EXPECT_EQ(ours.catalog, made.catalog);
  OracleRun validated = JackcessCheck(path_);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;

  // Another writer adds to the new table and to an old one; everyone still agrees.
  std::string lines;
  const std::vector<std::string> added = OurRows(**db, kAdded);
  for (int k = 0; k < 3; ++k) {
    lines += "{\"insert\":\"" + kAdded + "\",\"row\":" + added[size_t(k)] + "}\n";
    lines += "{\"insert\":\"DataCari\",\"row\":[\"JK-" + std::to_string(k) +
             "\",\"Jackcess Cari Ş\",null,null,null,null]}\n";
  }
  OracleRun applied = JackcessApply(path_, lines);
  ASSERT_EQ(applied.exitCode, 0) << applied.output;
  ExpectSound(path_, "after Jackcess wrote");
  validated = JackcessCheck(path_);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  for (const std::string& t : withAdded) EXPECT_EQ(ReadersDifference(**db, t), "") << t;
  {
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert(kAdded, AccountLineRow(999)).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  ExpectSound(path_, "after our write after Jackcess");
  auto count = (*db)->RowCount(kAdded);
  ASSERT_TRUE(count.ok());
  EXPECT_EQ(*count, OurRows(**db, kAdded).size());
  validated = JackcessCheck(path_);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  EXPECT_EQ(ReadersDifference(**db, kAdded), "");
}

// Refused tables: each leaves the file as it was, and the same transaction still saves.
struct Refusal {
  const char* name;
  std::function<TableSchema()> schema;
  Code code;
};

class AddTableRefusalTest : public AddTableTest {};

TEST_P(AddTableRefusalTest, ARefusedTableChangesNothingAndTheTransactionGoesOn) {
  const Refusal refusals[] = {
      {"an existing table in other letter case",
       [] {
         TableSchema t = AccountLineTable();
         t.name = "DATACARI";
         return t;
       },
       Code::kInvalidArgument},
      {"the table added earlier in the same transaction, in other letter case",
       [] {
         TableSchema t = AccountLineTable();
         t.name = "carihareket";
         return t;
       },
       Code::kInvalidArgument},
      {"a system table's name",
       [] {
         TableSchema t = AccountLineTable();
         t.name = "MSysObjects";
         return t;
       },
       Code::kInvalidArgument},
      {"an index on a column the table lacks",
       [] {
         TableSchema t = AccountLineTable();
         t.name = "Baska";
         t.indexes[0].columns[0].name = "Yok";
         return t;
       },
       Code::kInvalidArgument},
      {"a text of 300 characters",
       [] {
         TableSchema t = AccountLineTable();
         t.name = "Baska";
         t.columns[0].size = 600;
         return t;
       },
       Code::kInvalidArgument},
  };
  auto db = Database::Open(path_);
  ASSERT_TRUE(db.ok());
  const std::vector<uint8_t> bytes = Bytes();
  {  // a table made and rolled back leaves no trace
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->CreateTable(AccountLineTable()).ok());
    ASSERT_TRUE(tx->Insert(kAdded, AccountLineRow(1)).ok());
    tx->Rollback();
  }
  EXPECT_TRUE(Bytes() == bytes) << "a rolled-back table changed the file";
  EXPECT_EQ((*db)->Schema(kAdded).status().code(), Code::kNotFound);

  auto tx = MustBegin(**db);
  ASSERT_TRUE(tx->CreateTable(AccountLineTable()).ok());
  ASSERT_TRUE(tx->Insert(kAdded, AccountLineRow(1)).ok());
  for (const Refusal& r : refusals) {
    Status s = tx->CreateTable(r.schema());
    EXPECT_EQ(s.code(), r.code) << r.name << ": " << s.ToString();
    EXPECT_FALSE(s.message().empty()) << r.name;
  }
  ASSERT_TRUE(tx->Insert(kAdded, AccountLineRow(2)).ok());
  ASSERT_TRUE(tx->Commit().ok());
  EXPECT_EQ(OurRows(**db, kAdded).size(), 2u);
  EXPECT_EQ((*db)->Schema("Baska").status().code(), Code::kNotFound);
  ExpectSound(path_, "after the refusals");

  auto again = MustBegin(**db);  // committed: a later transaction is refused too
  Status s = again->CreateTable(AccountLineTable());
  EXPECT_EQ(s.code(), Code::kInvalidArgument) << s.ToString();
  EXPECT_NE(s.message().find("exists"), std::string::npos) << s.ToString();
}

const FileCase kFiles[] = {{"EngineMade", nullptr}, {"AccessMade", "shop/DataCari.Mdb"}};

INSTANTIATE_TEST_SUITE_P(Files, AddTableTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Files, AddTableRefusalTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jet::testing
