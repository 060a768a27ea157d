// Engine values as PostgreSQL parameters and back, and the PostgreSQL type of each Jet column
// type the program's tables and a shop's .mdb use. Numbers and dates are written and read in
// forms no locale changes (the program may run under tr_TR, where "," is the decimal point).
#pragma once

#include <string>
#include <string_view>

#include "jet/schema.h"
#include "jet/status.h"
#include "jet/value.h"
#include "pgsql/connection.h"

namespace pgsql {

// "character varying(50)" for Text(50) (the name the server itself gives), "double precision", ...;
// NotSupported for the types a shop's tables do not use (GUID, binary, OLE, numeric), naming the
// column.
jet::Result<std::string> SqlType(const jet::Column& column);
// The value as a statement parameter; a double to the shortest text that reads back equal.
jet::Result<Param> ToParam(const jet::Value& value);
// A column's value from PostgreSQL's text form (null: no value).
jet::Result<jet::Value> FromText(std::string_view text, bool null, const jet::Column& column);

// Jet's dates (days since 1899-12-30, the fraction's sign following the day's) and
// PostgreSQL's "YYYY-MM-DD HH:MM:SS.ffffff", to the microsecond.
std::string DateTimeText(jet::DateTime date);
jet::Result<jet::DateTime> DateTimeFromText(std::string_view text);

}  // namespace pgsql
