// The normalized JSON form of cells and strings that pelvora-mdb prints: JavaScript's
// JSON.stringify escaping and number forms, exact currency/decimal strings, ISO dates
// without a zone, upper-case braced GUIDs, base64 for binary data.
#pragma once

#include <string>
#include <string_view>

#include "jet/value.h"

namespace jet::tool {

void AppendJsonString(std::string_view utf8, std::string& out);
// Shortest round-trip form, laid out as JavaScript's Number#toString lays it out.
std::string FormatJsNumber(double v);
void AppendJsNumber(double v, std::string& out);
// A date as an ISO text without a zone; days counted from 1899-12-30 as Access counts them.
std::string FormatDateTime(double days);
void AppendDateTime(double days, std::string& out);
std::string FormatCurrency(int64_t scaled);
std::string FormatDecimal(const Decimal& d);
std::string FormatGuid(const Guid& g);
std::string Base64(const Bytes& bytes);
// One cell in the normalized form (JSON text, strings quoted).
void AppendJsonValue(const Value& v, std::string& out);

}  // namespace jet::tool
