// What a data source shows: a table, optionally filtered on one text column equal to a
// literal value, ordered by one column. Built from values, never from text the user typed,
// so quotes and wildcards in a value match themselves.
#pragma once

#include <QString>

namespace store {

struct RecordSource {
  QString table;
  QString orderBy;  // empty: storage order
  bool descending = false;
  QString filterColumn;  // empty: every row
  QString filterValue;   // compared exactly

  static RecordSource Table(const QString& table) { return {table, {}, false, {}, {}}; }
  static RecordSource OrderedBy(const QString& table, const QString& column) {
    return {table, column, false, {}, {}};
  }
  // Every StokHareket row of one stock code, ordered by Tarih ascending.
  static RecordSource Movements(const QString& stockCode) {
    return {"StokHareket", "Tarih", false, "StokKod", stockCode};
  }
  // The fixed statements the screens use, e.g. "Select * From DataCari Order By Unvan Asc",
  // or a bare table name. Anything else is not a record source (an empty table name, which
  // opens an empty set).
  static RecordSource FromStatement(const QString& statement);
  // A readable form for diagnostics and captions; not meant to be parsed back.
  QString ToStatement() const;

  bool operator==(const RecordSource&) const = default;
};

}  // namespace store
