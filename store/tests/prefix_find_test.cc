// A begins-with find on a sorted order binary-searches the order's folded texts where they
// stand sorted letter by letter, and must answer what a scan answers: the first row in the
// order whose folded text begins with the folded key. Where the texts do not stand so (an
// accent the fold keeps, a descending order, an order a later change left behind), the view
// declines and the caller scans.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "snapshot_view.h"
#include "turkish_text.h"

namespace store {
namespace {

using Name = std::optional<QString>;  // nullopt: no value

const RecordSource kByName = RecordSource::OrderedBy(u"T"_qs, u"Ad"_qs);

jet::RowId IdOf(size_t i) {
  return {static_cast<uint32_t>(1 + i / 100), static_cast<uint16_t>(i % 100)};
}

std::vector<jet::Value> RowOf(const Name& name) {
  if (!name) return {jet::Null{}};
  return {name->toStdString()};
}

std::shared_ptr<SnapshotView> ViewOf(const std::vector<Name>& names) {
  auto snapshot = std::make_shared<jet::TableSnapshot>();
  snapshot->schema.name = "T";
  snapshot->schema.columns = {{"Ad", jet::ColumnType::kText, 200}};
  for (size_t i = 0; i < names.size(); ++i) {
    snapshot->ids.push_back(IdOf(i));
    snapshot->rows.push_back(RowOf(names[i]));
  }
  return std::make_shared<SnapshotView>(std::move(snapshot));
}

// The answer of a scan: the first position in the order whose folded text begins with the
// folded key.
int Scanned(SnapshotView& view, const RowOrder& order, const QString& key) {
  const QString folded = TurkishFold(key);
  for (size_t p = 0; p < order.rows.size(); ++p) {
    const uint32_t i = order.rows[p];
    if (!view.Nulls(0)[i] && view.Folded(0)[i].startsWith(folded)) return static_cast<int>(p);
  }
  return -1;
}

std::optional<int> Searched(SnapshotView& view, const RowOrder& order, const QString& key) {
  const QString folded = TurkishFold(key);
  return view.FindBeginning(
      order, 0, {reinterpret_cast<const char16_t*>(folded.utf16()), size_t(folded.size())});
}

// Names a shop writes: the four Turkish i's in every case, the letters with marks, ties in
// letter case, blanks, digits, punctuation, an empty text and no value.
const std::vector<Name> kShopNames = {
    u"ILIK SÜT"_qs,  u"ılık süt"_qs, u"Ilık Süt"_qs,  u"İNCE KALEM"_qs, u"ince kalem"_qs,
    u"İnci"_qs,      u"IRMAK"_qs,    u"ırmak"_qs,     u"İRMİK"_qs,      u"irmik"_qs,
    u"ÇAY 1"_qs,     u"Çay 10"_qs,   u"ÇAY 2"_qs,     u"CAM"_qs,        u"Cami"_qs,
    u"ŞEKER"_qs,     u"SEKER"_qs,    u"Şeker Toz"_qs, u"ÖLÇÜ"_qs,       u"OLTA"_qs,
    u"ÜZÜM"_qs,      u"UZUN"_qs,     u"Ğ"_qs,         u"GAZ"_qs,        u"A.Ş. KALEM"_qs,
    u"A-Ş KALEM"_qs, u"A/Ş"_qs,      u"12 KALEM"_qs,  u"1 KALEM"_qs,    u""_qs,
    std::nullopt,    u"KALE"_qs,     u"KALE"_qs,      u"kale"_qs,       u"KALEM"_qs,
    std::nullopt,    u"Zil"_qs,      u"Kâmil"_qs,     u"KAMİL"_qs,      u"Şîrin"_qs,
};

// Every prefix of every name, and the keys a keyboard gives for the i's.
QStringList KeysFor(const std::vector<Name>& names) {
  QStringList keys = {u"I"_qs,   u"ı"_qs,      u"İ"_qs, u"i"_qs, u"IL"_qs,  u"İL"_qs,
                      u"IR"_qs,  u"İR"_qs,     u"ç"_qs, u"C"_qs, u"Ş"_qs,   u"S"_qs,
                      u"XYZ"_qs, u"KALEMS"_qs, u" "_qs, u"0"_qs, u"ZZZ"_qs, u"Ğ"_qs};
  for (const Name& name : names) {
    if (!name) continue;
    for (int k = 1; k <= name->size(); ++k) keys << name->left(k);
  }
  return keys;
}

void ExpectSearchedAsScanned(SnapshotView& view, const RowOrder& order, const QStringList& keys) {
  for (const QString& key : keys) {
    const std::optional<int> searched = Searched(view, order, key);
    ASSERT_TRUE(searched.has_value()) << key.toStdString();
    EXPECT_EQ(*searched, Scanned(view, order, key)) << key.toStdString();
  }
}

TEST(PrefixFind, BinarySearchAnswersAsTheScanOnTurkishNames) {
  // Both ways round: the order sorted before the texts were folded, and after.
  for (const bool foldFirst : {false, true}) {
    auto view = ViewOf(kShopNames);
    if (foldFirst) view->FlatFolded(0);
    view->Order(kByName);
    view->FlatFolded(0);
    const auto order = view->Order(kByName);
    ExpectSearchedAsScanned(*view, *order, KeysFor(kShopNames));
  }
}

TEST(PrefixFind, TiesGiveTheFirstInStorageOrder) {
  auto view = ViewOf({u"KALEM"_qs, u"kale"_qs, u"KALE"_qs, u"Kale"_qs, u"KALE"_qs});
  view->FlatFolded(0);
  const auto order = view->Order(kByName);
  const std::optional<int> found = Searched(*view, *order, u"kale"_qs);
  ASSERT_TRUE(found.has_value());
  // Rows 1 to 4 fold alike; the collator puts lower case first, then storage order.
  EXPECT_EQ(order->rows[*found], 1u);
  EXPECT_EQ(*found, Scanned(*view, *order, u"kale"_qs));
}

TEST(PrefixFind, DeclinesWhereTheFoldedTextsAreNotInOrder) {
  // The collator orders é with e before the next letter; letter by letter é comes after
  // every plain letter, so "éa" stands before "eb" out of letter order.
  auto view = ViewOf({u"eb"_qs, u"éa"_qs, u"ec"_qs});
  view->FlatFolded(0);
  const auto order = view->Order(kByName);
  EXPECT_FALSE(Searched(*view, *order, u"e"_qs).has_value());
  // Î is I with a circumflex: the collator sorts it with ı, the fold (the keyboard has
  // no Î) finds it as a dotted i.
  auto marked = ViewOf({u"ırmak"_qs, u"Îmam"_qs, u"ılık"_qs});
  marked->FlatFolded(0);
  EXPECT_FALSE(Searched(*marked, *marked->Order(kByName), u"ı"_qs).has_value());

  auto names = ViewOf(kShopNames);
  names->FlatFolded(0);
  RecordSource descending = kByName;
  descending.descending = true;
  EXPECT_FALSE(Searched(*names, *names->Order(descending), u"K"_qs).has_value());
  EXPECT_FALSE(Searched(*names, *names->Order(kByName), u""_qs).has_value());
}

TEST(PrefixFind, OwnSavesKeepTheOrderSearchableAndLeaveHeldOrdersToTheScan) {
  auto view = ViewOf(kShopNames);
  view->FlatFolded(0);
  const auto before = view->Order(kByName);
  ASSERT_TRUE(Searched(*view, *before, u"K"_qs).has_value());

  // A sale edits an item, a new item is saved: the order takes both in place.
  view->ApplyUpdate(IdOf(31), RowOf(u"KALEMLİK"_qs));
  view->ApplyInsert(IdOf(kShopNames.size()), RowOf(u"ılgın"_qs));
  view->ApplyDelete(IdOf(0));
  const auto after = view->Order(kByName);
  ExpectSearchedAsScanned(*view, *after, KeysFor(kShopNames) << u"KALEML"_qs << u"IL"_qs);
  // The order a set held from before the changes no longer matches the texts: scanned.
  EXPECT_FALSE(Searched(*view, *before, u"K"_qs).has_value());

  // A row whose folded text breaks the letter order takes the order off the binary search.
  view->ApplyInsert(IdOf(kShopNames.size() + 1), RowOf(u"Kéa"_qs));
  view->ApplyInsert(IdOf(kShopNames.size() + 2), RowOf(u"KEB"_qs));
  EXPECT_FALSE(Searched(*view, *view->Order(kByName), u"K"_qs).has_value());
}

}  // namespace
}  // namespace store
