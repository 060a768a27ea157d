/*
 * Turns engine statuses and the details of a refused operation into finished Turkish sentences.
 * Reason picks a sentence by status code; Refusal stands before it for saves and deletes and names
 * the damaged file when the message carries one. The public functions set a bare file name, a
 * column or such a reason into a fixed sentence. Nothing is kept between calls, but some helpers
 * cut names out of the engine's message text, so they depend on its wording: a path at the front
 * of a damage report, a journal name at the end.
 */
#include "messages.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "store/said_refusal.h"

namespace store::msg {
namespace {

// The engine's message ends with the name the journal was kept under.
QString KeptJournalName(const jet::Status& why) {
  // With no space in the message rfind gives npos, and npos + 1 wraps to 0, so the whole message
  // is taken. A space in a folder name does no harm: "kept as /a b/c.jnl" leaves "b/c.jnl", and
  // fileName() makes that "c.jnl".
  const std::string& m = why.message();
  return QFileInfo(QString::fromStdString(m.substr(m.rfind(' ') + 1))).fileName();
}

// Why the engine refused, in words for the counter, not for a developer.
QString Reason(const jet::Status& why) {
  switch (why.code()) {
    case jet::Code::kOk:
      return {};
    case jet::Code::kNotFound:
      return QStringLiteral("Dosya ya da tablo bulunamadı.");
    case jet::Code::kCorruption:
      return QStringLiteral("Veri dosyası bozuk.");
    case jet::Code::kIoError:
      // A refusal made by SaidRefusal also travels as kIoError, so its own words are looked for
      // first; a plain disk error yields none and gets the general sentence.
      if (QString words = SaidRefusalWords(why); !words.isEmpty()) return words;
      return QStringLiteral("Diske yazılamadı ya da diskten okunamadı.");
    case jet::Code::kInvalidArgument:
      return QStringLiteral("Girilen değer alana uymuyor.");
    case jet::Code::kNotSupported:
      return QStringLiteral("Bu veri dosyası desteklenmiyor.");
    case jet::Code::kBusy:
      return QStringLiteral("Veri dosyası başka bir programda kullanımda.");
    case jet::Code::kConstraint:
      return QStringLiteral("Aynı anahtarla başka bir kayıt var.");
    case jet::Code::kCannotLock:
      return QStringLiteral(
          "Bu klasörde kayıt yapılamaz: klasörün bulunduğu disk, iki programın "
          "aynı anda yazmasını önleyen dosya kilidini desteklemiyor (örneğin "
          "kilitsiz bir ağ paylaşımı). Veri dosyalarını bilgisayarın kendi "
          "diskindeki bir klasöre taşıyın.");
    case jet::Code::kInterruptedSave:
      return QStringLiteral(
          "Yarım kalmış bir kayıt geri alınmalı, ama veri dosyasının "
          "klasörüne yazılamıyor. Programı bu klasöre yazabilen bir "
          "kullanıcıyla açın.");
    // The braces give `kept` its own scope; without them the later case labels would jump past its
    // initialization, which C++ does not allow.
    case jet::Code::kForeignJournal: {
      const QString kept = KeptJournalName(why);
      return QStringLiteral(
                 "Yanında bulunan yarım kalmış kayıt günlüğü bu dosyaya ait değil (dosya "
                 "yedekten geri konmuş ya da değiştirilmiş olabilir). Günlük uygulanmadı, "
                 "\"%1\" adıyla saklandı; veri dosyası olduğu gibi duruyor. İşlemi yeniden "
                 "deneyin.")
          .arg(kept);
    }
    case jet::Code::kOutOfMemory:
      return QStringLiteral("Bellek yetmedi; hiçbir şey değiştirilmedi.");
    case jet::Code::kFileReplaced:
      return QStringLiteral(
          "Veri dosyası başka bir programca yeniden yazıldı; hiçbir şey yazılmadı. "
          "Kayıtları yeniden okuyup yeniden seçin.");
    case jet::Code::kHardLinked:
      return QStringLiteral(
          "Veri dosyasının birden çok adı var (sabit bağlantı); her ad kendi kayıt "
          "günlüğünü ve kilidini tutacağından bu dosyaya kayıt yapılmaz. Dosyanın tek adı "
          "kalsın; öteki ad için sembolik bağlantı kullanılabilir.");
  }
  // Reached only by a code that no case names; the caller's sentence then ends without a reason.
  return {};
}

// A save refused because the engine met damage names the file: its damage reports begin
// with the file's path, up to the first ", " or ": ".
QString Refusal(const jet::Status& why) {
  if (why.code() != jet::Code::kCorruption) return Reason(why);
  const std::string& m = why.message();
  // npos is the largest size_t, so min picks the separator that was found, or the earlier of two.
  // "/d/DataStok.Mdb: page 3, bad" is cut at the colon and gives "DataStok.Mdb".
  const size_t end = std::min(m.find(", "), m.find(": "));
  const QString file = QFileInfo(QString::fromStdString(m.substr(0, end))).fileName();
  // Without a separator `file` was made from the whole message and need not be a file name, so the
  // general damage sentence is used, as it is for an empty name.
  if (end == std::string::npos || file.isEmpty()) return Reason(why);
  return QStringLiteral(
             "%1 veri dosyası bozuk; bu dosyaya hiçbir şey yazılmadı. Dosyayı "
             "yedekten geri alın.")
      .arg(file);
}

}  // namespace

QString NoCurrentRecord() { return QStringLiteral("Seçili kayıt yok."); }
QString RecordDeleted() { return QStringLiteral("Kayıt silinmiş."); }
QString NotEditing() { return QStringLiteral("Kayıt değiştirmeye açılmamış."); }
QString UnknownColumn(const QString& name) {
  return QStringLiteral("'%1' alanı bulunamadı.").arg(name);
}
QString UnknownColumn(int ordinal) {
  // The ordinal is shown exactly as passed, not shifted to count from one.
  return QStringLiteral("%1 numaralı alan bulunamadı.").arg(ordinal);
}
QString NotANumber(const QString& column, const QString& text) {
  // Both values go in through one arg call, so a "%1" or "%2" inside the typed text stays as
  // typed; chained calls would take it for a place to fill.
  return QStringLiteral("'%1' alanına sayı girilmeli: \"%2\" sayı değil.").arg(column, text);
}
QString NotADate(const QString& column, const QString& text) {
  return QStringLiteral("'%1' alanına tarih girilmeli: \"%2\" tarih değil.").arg(column, text);
}
QString NumberTooLarge(const QString& column) {
  return QStringLiteral("'%1' alanı için sayı çok büyük.").arg(column);
}
QString DateOutOfRange(const QString& column, const QString& text) {
  // The two limits are fixed text here and have to agree with the date range the engine's value
  // rules enforce.
  return QStringLiteral(
             "'%1' alanına 01.01.0100 ile 31.12.9999 arasında bir tarih girilmeli: "
             "\"%2\" bu aralıkta değil.")
      .arg(column, text);
}
QString TextHasNul(const QString& column) {
  return QStringLiteral("'%1' alanına girilen metin NUL karakteri içeremez.").arg(column);
}
QString TextTooLong(const QString& column, int maxChars) {
  return QStringLiteral("'%1' alanı en çok %2 karakter alır.").arg(column).arg(maxChars);
}
QString ColumnReadOnly(const QString& column) {
  return QStringLiteral("'%1' alanı değiştirilemez.").arg(column);
}
QString DatabaseNotSet() { return QStringLiteral("Veri dosyası belirtilmemiş."); }
QString UnknownTable(const QString& name) {
  return QStringLiteral("'%1' tablosu bulunamadı.").arg(name);
}
QString CannotOpen(const QString& fileName, const jet::Status& why) {
  // The folder is dropped from the path, so the user sees only the file's own name.
  return QStringLiteral("%1 açılamadı. %2").arg(QFileInfo(fileName).fileName(), Reason(why));
}
QString Unreadable(const QString& fileName, const jet::Status& why) {
  return Unreadable(fileName, Reason(why));
}
QString Unreadable(const QString& fileName, const QString& why) {
  // The reason goes on after a colon, so its first letter is made small (the Turkish way).
  const QString reason = QLocale(QLocale::Turkish).toLower(why.left(1)) + why.mid(1);
  // "Veri dosyası bozuk." goes on as "veri dosyası bozuk."; an empty reason stays empty, since
  // left(1) and mid(1) accept it.
  return QStringLiteral("%1 okunamıyor: %2").arg(QFileInfo(fileName).fileName(), reason);
}
QString DataFilesUnreadable(const QStringList& lines) {
  // The closing sentence is singular for exactly one line and plural otherwise. An empty list
  // would still give a line break and the plural sentence, so call this with at least one line.
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') +
         (lines.size() == 1 ? QStringLiteral("Bu dosyaya hiçbir şey yazılmaz; ilgili ekranlar boş "
                                             "görünür.")
                            : QStringLiteral("Bu dosyalara hiçbir şey yazılmaz; ilgili ekranlar "
                                             "boş görünür."));
}
QString JournalSetAside(const QString& fileName, const jet::Status& why) {
  // The status code is not looked at: `why` has to be one whose message ends with the kept name,
  // as for kForeignJournal.
  return QStringLiteral(
             "%1 yanında başka bir dosyaya ait yarım kalmış bir kayıt günlüğü vardı (dosya "
             "yedekten geri konmuş ya da değiştirilmiş olabilir). Günlük uygulanmadı, \"%2\" "
             "adıyla saklandı; veri dosyası olduğu gibi okundu.")
      .arg(QFileInfo(fileName).fileName(), KeptJournalName(why));
}
QString SaveFailed(const jet::Status& why) {
  // Goes through Refusal, not Reason, so that damage is reported with the file's name;
  // DeleteFailed does the same.
  return QStringLiteral("Kayıt kaydedilemedi. %1").arg(Refusal(why));
}
QString DeleteFailed(const jet::Status& why) {
  return QStringLiteral("Kayıt silinemedi. %1").arg(Refusal(why));
}
QString TransactionFailed() {
  return QStringLiteral("Kayıt kaydedilemedi; hiçbir değişiklik yazılmadı.");
}
QString ChangedElsewhere() {
  return QStringLiteral("Bu kayıt başka bir yerde değiştirildi; yeniden seçin.");
}
QString FileReplaced(const QString& fileName) {
  // This says the records have already been read again, while the kFileReplaced reason asks the
  // user to do so. It is true only when the caller has reloaded them.
  return QStringLiteral(
             "%1 dosyası başka bir programca yeniden yazıldı (örneğin sıkıştırıldı); kayıt "
             "yapılmadı. Kayıtlar yeniden okundu, yeniden seçin.")
      .arg(QFileInfo(fileName).fileName());
}
QString TransactionOpen() {
  return QStringLiteral("Bu veri dosyasında süren bir kayıt işlemi var.");
}

}  // namespace store::msg
