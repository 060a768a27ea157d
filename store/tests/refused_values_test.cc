// Box texts the engine would not write (days not on the calendar, years outside 100 to
// 9999, numbers past every column, text holding NUL) are refused with a Turkish sentence
// when a field is set, and the file stays as it was; odd values a file already holds
// survive an edit that leaves them as they are.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

#include "store/record_set.h"
#include "store/store_error.h"
#include "store/value_text.h"
#include "store_fixture.h"
#include "value_convert.h"

namespace store::testing {
namespace {

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

template <typename T>
QByteArray BytesOf(T value) {
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Overwrites the one occurrence of `from` in the file with `to` (same length).
void Replace(const QString& path, const QByteArray& from, const QByteArray& to) {
  QByteArray bytes = FileBytes(path);
  const qsizetype at = bytes.indexOf(from);
  ASSERT_GE(at, 0);
  ASSERT_EQ(bytes.indexOf(from, at + 1), -1);
  bytes.replace(at, to.size(), to);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

constexpr double kDayOfYear98 = -657834;  // 0098-11-27, before the first day Access keeps

class RefusedValuesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Values whose bytes occur once in the file, so a test can make them odd in place.
    Insert(StokFile(), "StokHareket",
           {{std::string("Cari"), std::string("Çay"), 1234.5678, 12.0, 10.0, 12.0,
             jet::DateTime{45000.25}, int64_t{1}, std::string("ĞA")}});
  }
  std::shared_ptr<RecordSet> Movements() {
    source_ = Open("DataStokHar", StokFile(), "StokHareket");
    return source_->Recordset();
  }
  std::unique_ptr<DataSource> source_;
};

TEST_F(RefusedValuesTest, BoxTextsTheEngineWouldNotWriteAreRefusedInTurkish) {
  const QString nul = QStringLiteral("Ç") + QChar(0) + QStringLiteral("ay");
  const struct Case {
    const char* column;
    QString text;
    QString message;
  } cases[] = {
      {"Tarih", u"30.02.2024"_qs,
       u"'Tarih' alanına tarih girilmeli: \"30.02.2024\" tarih değil."_qs},
      {"Tarih", u"0000-01-01"_qs,
       u"'Tarih' alanına tarih girilmeli: \"0000-01-01\" tarih değil."_qs},
      {"Tarih", u"1.1.0099"_qs,
       u"'Tarih' alanına 01.01.0100 ile 31.12.9999 arasında bir tarih girilmeli: \"1.1.0099\" bu aralıkta değil."_qs},
      {"Tarih", u"31.12.0099 23:59:59"_qs,
       u"'Tarih' alanına 01.01.0100 ile 31.12.9999 arasında bir tarih girilmeli: \"31.12.0099 23:59:59\" bu aralıkta değil."_qs},
      {"Tarih", u"0024-01-01"_qs,
       u"'Tarih' alanına 01.01.0100 ile 31.12.9999 arasında bir tarih girilmeli: \"0024-01-01\" bu aralıkta değil."_qs},
      {"Fiyat", QStringLiteral("1") + QString(400, u'0'), u"'Fiyat' alanı için sayı çok büyük."_qs},
      {"StokAd", nul, u"'StokAd' alanına girilen metin NUL karakteri içeremez."_qs},
  };
  const QByteArray before = FileBytes(StokFile());
  auto set = Movements();
  for (const Case& c : cases) {
    for (const bool adding : {false, true}) {
      adding ? set->AddNew() : set->Edit();
      try {
        set->SetField(QString::fromUtf8(c.column), c.text);
        ADD_FAILURE() << c.column << " took " << c.text.toStdString();
      } catch (const StoreError& e) {
        EXPECT_EQ(e.message(), c.message) << c.text.toStdString();
      }
      set->CancelUpdate();
    }
  }
  EXPECT_EQ(FileBytes(StokFile()), before);
  // The edges are days like any other.
  set->Edit();
  EXPECT_NO_THROW(set->SetField("Tarih", u"01.01.0100"_qs));
  EXPECT_NO_THROW(set->SetField("Tarih", u"31.12.9999 23:59:59"_qs));
  set->CancelUpdate();
}

TEST_F(RefusedValuesTest, AnEditKeepsOddValuesTheFileAlreadyHolds) {
  Replace(StokFile(), BytesOf(45000.25), BytesOf(kDayOfYear98));
  Replace(StokFile(), BytesOf(1234.5678), BytesOf(std::numeric_limits<double>::infinity()));
  Replace(StokFile(),
          QByteArray("\x1E\x01"
                     "A\0",
                     4),
          QByteArray("\x1E\x01\0\0", 4));  // "ĞA" -> "Ğ\0"
  auto set = Movements();
  ASSERT_EQ(set->RecordCount(), 1);
  // "Düzelt" sets every field from its box, the untouched ones showing what the file holds.
  const QString shownDate = ValueText(set->Field("Tarih"));
  const QString shownCode = set->Field("StokKod").toString();
  set->Edit();
  ASSERT_NO_THROW(set->SetField("Tarih", shownDate)) << shownDate.toStdString();
  ASSERT_NO_THROW(set->SetField("StokKod", shownCode));
  ASSERT_NO_THROW(set->SetField("Miktar", set->Field("Miktar")));
  set->SetField("Satis", u"2"_qs);
  ASSERT_NO_THROW(set->Update());

  const auto table = ReadTable(StokFile(), "StokHareket");
  ASSERT_TRUE(table);
  const std::vector<jet::Value>& row = table->rows.at(0);
  EXPECT_EQ(std::get<int64_t>(row[7]), 2);
  EXPECT_EQ(std::get<jet::DateTime>(row[6]).days, kDayOfYear98);
  EXPECT_TRUE(std::isinf(std::get<double>(row[2])));
  EXPECT_EQ(std::get<std::string>(row[8]), std::string("Ğ\0", 3));

  // Changing such a value is checked like any other.
  set->Edit();
  EXPECT_THROW(set->SetField("Tarih", u"1.1.0098"_qs), StoreError);
  set->CancelUpdate();
}

TEST(RefusedValueConversion, NumbersPastTheColumnTypeAreRefused) {
  const jet::Column single{"Oran", jet::ColumnType::kSingle, 4};
  const jet::Column dbl{"Fiyat", jet::ColumnType::kDouble, 8};
  const struct Case {
    QVariant value;
    jet::Column column;
    QString message;
  } cases[] = {
      {QStringLiteral("1") + QString(39, u'0'), single, u"'Oran' alanı için sayı çok büyük."_qs},
      {QVariant(1e39), single, u"'Oran' alanı için sayı çok büyük."_qs},
      {QVariant(std::numeric_limits<double>::infinity()), dbl,
       u"'Fiyat' alanı için sayı çok büyük."_qs},
      {QVariant(std::nan("")), dbl, u"'Fiyat' alanına sayı girilmeli: \"nan\" sayı değil."_qs},
      {QVariant(std::nan("")), single, u"'Oran' alanına sayı girilmeli: \"nan\" sayı değil."_qs},
  };
  for (const Case& c : cases) {
    try {
      ToColumnValue(c.value, c.column);
      ADD_FAILURE() << c.value.toString().toStdString() << " was accepted";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.message(), c.message) << c.value.toString().toStdString();
    }
  }
  // The same NaN as the column holds is kept.
  const jet::Value stored = std::nan("");
  EXPECT_NO_THROW(ToColumnValue(QVariant(std::get<double>(stored)), dbl, &stored));
}

}  // namespace
}  // namespace store::testing
