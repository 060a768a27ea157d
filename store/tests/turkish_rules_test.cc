// Turkish letter case and alphabetical order, and the fixed statements the screens use.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "store/record_source.h"
#include "turkish_text.h"

namespace store {
namespace {

struct PrefixCase {
  const char16_t* text;
  const char16_t* typed;
  bool matches;
};

TEST(TurkishText, BeginsWithIgnoresTurkishLetterCase) {
  const PrefixCase cases[] = {
      {u"ılık süt", u"ILIK", true},  // dotless pair
      {u"ılık süt", u"ılı", true},
      {u"ilik", u"İLİ", true},   // dotted pair
      {u"ilik", u"ILI", false},  // I is not the capital of i in Turkish
      {u"ılık", u"İLI", false},
      {u"Şeker Çay", u"ŞEKER Ç", true},
      {u"Öğrenci Ünvanı", u"öĞRENCİ ü", true},
      {u"ISPARTA", u"ıspar", true},
      {u"abc", u"abcd", false},
      {u"O'Neil * ? # [ %", u"O'NEİL * ? # [ %", true},
      {u"O'Neil", u"O'NEIL", false},  // typed dotless I does not reach a dotted i
      // The keyboard has no circumflex letters: â, î, û are found as a, dotted i, u.
      {u"Kâmil Gıda", u"KAMİL", true},
      {u"Kamil", u"KÂMİ", true},
      {u"Şîrin", u"ŞİRİN", true},
      {u"Şîrin", u"ŞIRIN", false},  // î has the dot of i
      {u"ÎMAM", u"imam", true},
      {u"Sükûn", u"SÜKUN", true},
      {u"Mahkûm", u"MAHKUM", true},
      {u"Kâmil", u"KAMİL", true},  // a written with a combining circumflex
      {u"Îmam", u"İMAM", true},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text), typed = QString::fromUtf16(c.typed);
    EXPECT_EQ(BeginsWithFolded(TurkishFold(text), TurkishFold(typed)), c.matches)
        << text.toStdString() << " / " << typed.toStdString();
  }
}

TEST(TurkishText, SortsInTurkishAlphabeticalOrder) {
  const QStringList expected = {u"Cami"_qs, u"Çam"_qs,  u"Gaz"_qs,  u"Ğa"_qs, u"Ilık"_qs,
                                u"İnce"_qs, u"Ova"_qs,  u"Ölçü"_qs, u"Su"_qs, u"Şu"_qs,
                                u"Uzun"_qs, u"Üzüm"_qs, u"Zil"_qs};
  QStringList shuffled = expected;
  std::reverse(shuffled.begin(), shuffled.end());
  std::stable_sort(shuffled.begin(), shuffled.end(),
                   [](const QString& a, const QString& b) { return TurkishCompare(a, b) < 0; });
  EXPECT_EQ(shuffled, expected);
  EXPECT_LT(TurkishSortKey(u"ı"_qs).compare(TurkishSortKey(u"i"_qs)), 0);
}

TEST(RecordSourceStatement, ReadsTheFixedStatementsAndTableNames) {
  struct Case {
    const char* statement;
    RecordSource expected;
  } cases[] = {
      {"Select * From DataCari Order By Unvan Asc", RecordSource::OrderedBy("DataCari", "Unvan")},
      {"select * from DataStok order by StokKod", RecordSource::OrderedBy("DataStok", "StokKod")},
      {"Select * From DataStok Order By StokAd Desc", {"DataStok", "StokAd", true, {}, {}}},
      {"StokHareket", RecordSource::Table("StokHareket")},
      {"Select * From StokHareket", RecordSource::Table("StokHareket")},
      {"Select * From DataCari Where CariKod = 'x' Or 1=1", {}},
      {"DataCari; Drop Table DataCari", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordSource::FromStatement(QString::fromUtf8(c.statement)), c.expected)
        << c.statement;
  }
}

}  // namespace
}  // namespace store
