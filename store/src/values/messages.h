// The short Turkish sentences a failed record operation shows the user. One place for all
// of them, so the screens read alike and the tests can name them.
#pragma once

#include <QString>
#include <QStringList>

#include "jet/status.h"

namespace store::msg {

QString NoCurrentRecord();  // a move or read with no current record
QString RecordDeleted();    // reading the record just deleted
QString NotEditing();       // a field set or Update without AddNew/Edit
QString UnknownColumn(const QString& name);
QString UnknownColumn(int ordinal);
QString NotANumber(const QString& column, const QString& text);
QString NotADate(const QString& column, const QString& text);
QString NumberTooLarge(const QString& column);
QString DateOutOfRange(const QString& column, const QString& text);  // before year 100, after 9999
QString TextHasNul(const QString& column);
QString TextTooLong(const QString& column, int maxChars);
QString ColumnReadOnly(const QString& column);
QString DatabaseNotSet();
QString UnknownTable(const QString& name);  // a record source naming no table
// The data file could not be opened (missing, unreadable, not a database).
QString CannotOpen(const QString& fileName, const jet::Status& why);
// A data file that exists but cannot be read, named with the reason (the engine's, or a
// sentence of the store's such as UnknownTable).
QString Unreadable(const QString& fileName, const jet::Status& why);
QString Unreadable(const QString& fileName, const QString& why);
// The one message that names every unreadable data file (lines from Unreadable).
QString DataFilesUnreadable(const QStringList& lines);
// A journal of another file met beside `fileName`, kept under the name `why` ends with.
QString JournalSetAside(const QString& fileName, const jet::Status& why);
// The engine refused a save or a delete; the sentence ends with the reason (for damage
// the engine met, the damaged file by name).
QString SaveFailed(const jet::Status& why);
QString DeleteFailed(const jet::Status& why);
QString TransactionFailed();  // an earlier step of the transaction failed
QString ChangedElsewhere();   // an edited row another program changed meanwhile
// Another file was put under the name since the set read it (a compact): nothing was saved.
QString FileReplaced(const QString& fileName);
QString TransactionOpen();  // a second transaction on the same file

}  // namespace store::msg
