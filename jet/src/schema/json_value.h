// A small JSON reader for the schema texts and the tool's input (apply lines): the whole of
// RFC 8259 and nothing beyond it (a member named twice is refused), objects keeping their key
// order, numbers kept as their source text too so integers beyond 2^53 are not rounded. Errors say
// where the text went wrong. Kept rather than a JSON library's parser: those refuse a number
// beyond a double's range (1e400) as bad JSON, where `apply` names the column that cannot hold
// it, and read "-0" as the integer 0, losing the sign a Double column keeps.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/status.h"

namespace jet {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // kString: the string; kNumber: the number as written
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  const JsonValue* Find(const std::string& key) const;
  bool IsInteger() const;  // a number written without fraction or exponent
};

Result<JsonValue> ParseJson(std::string_view text);

}  // namespace jet
