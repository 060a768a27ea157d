// Index keys: every key of every index in the sample databases, recomputed from its row,
// equals the stored bytes; the key bytes of each type sort as the values do; an index
// the engine cannot encode is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "table/catalog.h"
#include "io/file_page_source.h"
#include "index/general_sort_key.h"
#include "index/index_checker.h"
#include "index/index_key.h"
#include "sample_copy.h"
#include "page/table_def_reader.h"

namespace jet {
namespace {

using testing::SampleCopy;
using testing::SamplePath;

std::vector<std::string> SampleFiles() {
  std::vector<std::string> out;
  for (const char* folder : {"", "shop/"}) {
    for (const auto& e : std::filesystem::directory_iterator(SamplePath(folder))) {
      std::string ext = e.path().extension().string();
      if (ext == ".mdb" || ext == ".Mdb") out.push_back(folder + e.path().filename().string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct FileTally {
  IndexCheckTally tally;
  std::vector<std::string> problems;
  size_t indexes = 0;
};

FileTally CheckAllIndexes(const std::string& path) {
  FileTally out;
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  EXPECT_TRUE(src.ok()) << src.status().ToString();
  if (!src.ok()) return out;
  auto catalog = ReadCatalog(**src);
  EXPECT_TRUE(catalog.ok()) << catalog.status().ToString();
  if (!catalog.ok()) return out;
  for (const auto& table : *catalog) {
    auto def = ReadTableDef(**src, table.tdefPage, table.name);
    EXPECT_TRUE(def.ok()) << def.status().ToString();
    if (!def.ok()) continue;
    out.indexes += def->realIndexes.size();
    CheckTableIndexes(
        **src, *def, [&](const std::string& p) { out.problems.push_back(p); }, &out.tally);
  }
  return out;
}

TEST(IndexKeys, EveryStoredKeyOfEverySampleIsRecomputedFromItsRow) {
  size_t total = 0;
  size_t indexes = 0;
  size_t notEncodable = 0;
  for (const std::string& file : SampleFiles()) {
    SCOPED_TRACE(file);
    FileTally t = CheckAllIndexes(SamplePath(file));
    for (const auto& p : t.problems) ADD_FAILURE() << p;
    for (const auto& n : t.tally.notEncodable) ADD_FAILURE() << "cannot encode: " << n;
    total += t.tally.keysCompared;
    notEncodable += t.tally.keysNotEncodable;
    indexes += t.indexes;
  }
  std::cout << "index keys recomputed and compared: " << total << " in " << indexes
            << " indexes; not encodable: " << notEncodable << "\n";
  RecordProperty("keys_compared", int(total));
  EXPECT_GT(total, 40000u);
  // Cyrillic, Greek and Chinese names in testUnicodeCompV2003 included.
  EXPECT_EQ(notEncodable, 0u);
}

// The key sample: one row per code point of the Basic Multilingual Plane and 3,000 words
// (accents, punctuation, spaces, Greek, Cyrillic, CJK, supplementary characters), their
// keys written by an independent library, every one re-encoded byte for byte.
TEST(IndexKeys, EveryKeyOfTheKeySampleIsReencoded) {
  FileTally t = CheckAllIndexes(SamplePath("keys/GeneralSortKeys.mdb"));
  for (const auto& p : t.problems) ADD_FAILURE() << p;
  for (const auto& n : t.tally.notEncodable) ADD_FAILURE() << "cannot encode: " << n;
  std::cout << "key sample: " << t.tally.keysCompared << " keys re-encoded in " << t.indexes
            << " indexes; not encodable: " << t.tally.keysNotEncodable << "\n";
  RecordProperty("keys_compared", int(t.tally.keysCompared));
  EXPECT_EQ(t.tally.keysNotEncodable, 0u);
  EXPECT_GE(t.tally.keysCompared, 2 * 63452u + 3 * 3000u);  // Chars: 2 indexes, Words: 3
}

TEST(IndexKeys, AnIndexOnAnUnknownSortOrderIsNamed) {
  SampleCopy copy("shop/DataCari.Mdb");
  auto src = FilePageSource::Open(FileSystem::Default(), copy.path());
  ASSERT_TRUE(src.ok());
  auto catalog = ReadCatalog(**src);
  ASSERT_TRUE(catalog.ok());
  const CatalogTable* table = nullptr;
  for (const auto& t : *catalog) {
    if (t.name == "DataCari") table = &t;
  }
  ASSERT_NE(table, nullptr);
  auto def = ReadTableDef(**src, table->tdefPage, table->name);
  ASSERT_TRUE(def.ok());
  // The column's collation as a Turkish-sorted database would carry it: 1055.
  def->columns[1].sortOrder = 1055;
  size_t unvan = def->logicalIndexes[1].realIndex;
  Status s = IndexKeyError(*def, unvan);
  EXPECT_EQ(s.code(), Code::kNotSupported);
  EXPECT_NE(s.message().find("index Unvan of table DataCari"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("1055"), std::string::npos) << s.message();
  EXPECT_TRUE(IndexKeyError(*def, def->logicalIndexes[0].realIndex).ok());
}

std::vector<uint8_t> Hex(std::initializer_list<int> bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Worked examples of the General sort order, with the flag byte left off.
TEST(IndexKeys, GeneralSortOrderTextKeys) {
  struct Case {
    std::u16string text;
    bool descending;
    std::vector<uint8_t> key;
  } cases[] = {
      {u"", false, Hex({0x01, 0x00})},
      {u"abc", false, Hex({0x4A, 0x4C, 0x4D, 0x01, 0x00})},
      {u"a-b", false, Hex({0x4A, 0x4C, 0x01, 0x01, 0x01, 0x01, 0x80, 0x0B, 0x06, 0x82, 0x00})},
      {u"Ülkü", false, Hex({0x6F, 0x5E, 0x5C, 0x6F, 0x01, 0x13, 0x02, 0x02, 0x13, 0x00})},
      {u"ışık", false, Hex({0x59, 0x6B, 0x59, 0x5C, 0x01, 0x03, 0x1C, 0x03, 0x00})},
      {u"İstanbul ", false,
       Hex({0x59, 0x6B, 0x6D, 0x4A, 0x62, 0x4C, 0x6F, 0x5E, 0x01, 0x10, 0x00})},
      {u"Çiğdem'in", false, Hex({0x4D, 0x59, 0x55, 0x4F, 0x51, 0x60, 0x59, 0x62, 0x01, 0x1C,
                                 0x02, 0x15, 0x01, 0x01, 0x01, 0x80, 0x1F, 0x06, 0x80, 0x00})},
      {u"ab", true, Hex({0xB5, 0xB3, 0xFE, 0xFF, 0x00})},
  };
  for (const auto& c : cases) {
    auto key = GeneralLegacyTextKey(c.text, c.descending);
    ASSERT_TRUE(key.ok()) << key.status().ToString();
    EXPECT_EQ(*key, c.key);
  }
  // A noncharacter has no key.
  EXPECT_EQ(GeneralLegacyTextKey(u"a\uFFFE", false).status().code(), Code::kNotSupported);
}

// Characters outside the Basic Multilingual Plane are keyed one way, by their two halves,
// whether or not the key sample shows them: U+1F600 as Access keys it, U+1F642 and U+20400
// (whose halves no key shows) after it in code order, never refused.
TEST(IndexKeys, EveryCharacterOutsideTheBasicPlaneIsKeyedAlike) {
  auto grinning = GeneralLegacyTextKey(u"\U0001F600", false);
  ASSERT_TRUE(grinning.ok()) << grinning.status().ToString();
  EXPECT_EQ(*grinning, Hex({0xB0, 0x3F, 0xB6, 0xFC, 0x01, 0x3F, 0x3F, 0x00}));
  std::vector<uint8_t> before = *grinning;
  for (const std::u16string& text :
       {std::u16string(u"\U0001F642"), std::u16string(u"\U00020400")}) {
    auto key = GeneralLegacyTextKey(text, false);
    ASSERT_TRUE(key.ok()) << key.status().ToString();
    EXPECT_LT(before, *key);
    before = *key;
  }
  // Each half on its own line: every high half keys below the next, every low half too.
  for (char16_t first : {char16_t(0xD800), char16_t(0xDC00)}) {
    std::vector<uint8_t> last;
    for (char16_t c = first; c < first + 0x400; ++c) {
      auto key = GeneralLegacyTextKey(std::u16string(1, c), false);
      ASSERT_TRUE(key.ok()) << std::hex << unsigned(c);
      EXPECT_LT(last, *key) << std::hex << unsigned(c);
      last = *key;
    }
  }
}

// Keys of one column must sort as its values do, for every type an index can hold.
TEST(IndexKeys, KeyBytesSortAsTheValues) {
  struct Case {
    ColumnType type;
    std::vector<Value> ascending;  // values in ascending order
  } cases[] = {
      {ColumnType::kByte, {int64_t(0), int64_t(1), int64_t(200), int64_t(255)}},
      {ColumnType::kInteger, {int64_t(-32768), int64_t(-1), int64_t(0), int64_t(32767)}},
      {ColumnType::kLong, {int64_t(-70000), int64_t(-1), int64_t(0), int64_t(1), int64_t(70000)}},
      {ColumnType::kCurrency, {Currency{-50000}, Currency{0}, Currency{1}, Currency{99990000}}},
      {ColumnType::kSingle, {-2.5f, -0.5f, 0.0f, 0.25f, 3.0e10f}},
      {ColumnType::kDouble, {-1e300, -1.5, 0.0, 1e-300, 2.0, 1e300}},
      {ColumnType::kDateTime, {DateTime{-1.25}, DateTime{0}, DateTime{36526.5}, DateTime{2958465}}},
      {ColumnType::kBoolean, {true, false}},
      {ColumnType::kText,
       {std::string("abc"), std::string("abd"), std::string("çay"), std::string("zeytin")}},
  };
  for (const auto& c : cases) {
    for (bool descending : {false, true}) {
      TableDef def;
      def.name = "T";
      ColumnDef col;
      col.column.name = "C";
      col.column.type = c.type;
      col.sortOrder = 0x0409;
      def.columns.push_back(col);
      RealIndexDef index;
      index.keys.push_back({0, descending});
      std::vector<std::vector<uint8_t>> keys;
      for (const Value& v : c.ascending) {
        auto key = EncodeIndexKey(def, index, {v});
        ASSERT_TRUE(key.ok()) << key.status().ToString();
        keys.push_back(*key);
      }
      auto null = EncodeIndexKey(def, index, {Null{}});
      ASSERT_TRUE(null.ok());
      if (c.type != ColumnType::kBoolean) keys.insert(keys.begin(), *null);  // nulls first
      for (size_t i = 1; i < keys.size(); ++i) {
        SCOPED_TRACE("type " + std::to_string(int(c.type)) + (descending ? " desc" : " asc") +
                     " at " + std::to_string(i));
        EXPECT_TRUE(descending ? keys[i - 1] > keys[i] : keys[i - 1] < keys[i]);
      }
    }
  }
}

}  // namespace
}  // namespace jet
