/*
 * Parses JSON text by recursive descent into a tree of JsonValue. Document reads one value and
 * then insists that nothing but white space follows; Value looks at the next character and hands
 * over to the reader for that kind, and arrays and objects call Value again for their contents.
 * All of them share one read position, which each successful reader leaves just past what it
 * consumed. The first error ends the parse and is passed up unchanged, so a caller gets a complete
 * tree or a Status.
 */
#include "schema/json_value.h"

#include <cstdlib>

namespace jet {
namespace {

// Writes one code point as one to four bytes: U+20AC becomes E2 82 AC. The code point must not
// exceed 0x10FFFF, which is also the highest a surrogate pair can yield in String.
void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Holds a view, so the text must outlive the parser. One parser reads one document, as the
// position is not reset.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  Result<JsonValue> Document() {
    JsonValue v;
    JET_RETURN_IF_ERROR(Value(v, 0));
    Space();
    if (at_ != s_.size()) return Error("unexpected text after the JSON value");
    return v;
  }

 private:
  Status Error(const std::string& what) {
    return Status::InvalidArgument("JSON: " + what + " at character " + std::to_string(at_ + 1));
  }
  void Space() {
    while (at_ < s_.size() &&
           (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
      ++at_;
  }
  // Moves the position only on a match, so several words can be tried in turn. What follows the
  // word is left to the caller: in "nullx" the x is refused as unexpected text.
  bool Literal(std::string_view word) {
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  Status Value(JsonValue& v, int depth) {
    // Bounds the recursion, so deeply nested input gives an error instead of exhausting the call
    // stack. The outermost value has depth 0.
    if (depth > 64) return Error("nesting too deep");
    Space();
    if (at_ >= s_.size()) return Error("unexpected end of text");
    char c = s_[at_];
    if (c == '{') return Object(v, depth);
    if (c == '[') return Array(v, depth);
    if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      return String(v.text);
    }
    // Null sets nothing, relying on the caller to pass a fresh JsonValue, whose kind is kNull by
    // default.
    if (Literal("null")) return Status::Ok();
    if (Literal("true") || Literal("false")) {
      v.kind = JsonValue::Kind::kBool;
      v.boolean = s_[at_ - 2] == 'u';  // "tru|e" rather than "fals|e"
      return Status::Ok();
    }
    return Number(v);
  }

  Status Number(JsonValue& v) {
    size_t start = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    auto digits = [&] {
      size_t from = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (!digits()) return Error("expected a value");
    // The sign is skipped before looking for the zero. "0" and "-0" pass because no digit follows
    // it, while "01" and "-01" are refused. The check runs before the fraction is read, so "0.5"
    // passes too.
    if (s_[start + (s_[start] == '-')] == '0' && at_ - start > 1 + (s_[start] == '-')) {
      return Error("leading zero in a number");
    }
    if (at_ < s_.size() && s_[at_] == '.') {
      ++at_;
      if (!digits()) return Error("expected digits after '.'");
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!digits()) return Error("expected digits in the exponent");
    }
    v.kind = JsonValue::Kind::kNumber;
    v.text = std::string(s_.substr(start, at_ - start));
    // A number beyond a double's range, such as 1e400, becomes infinity here rather than an error,
    // while the text still holds what was written.
    v.number = std::strtod(v.text.c_str(), nullptr);
    return Status::Ok();
  }

  Result<uint32_t> Hex4() {
    if (at_ + 4 > s_.size()) return Error("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[at_++];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return Error("bad \\u escape");
      v = v << 4 | uint32_t(d);
    }
    return v;
  }

  // Must be called at the opening quote. It appends to out without clearing it, so callers pass an
  // empty string.
  Status String(std::string& out) {
    ++at_;  // opening quote
    while (true) {
      if (at_ >= s_.size()) return Error("unterminated string");
      // The unsigned type matters for the control character test: where char is signed, bytes of
      // 0x80 and above would be negative and be refused. As it is, UTF-8 text is copied byte for
      // byte.
      unsigned char c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return Status::Ok();
      if (c < 0x20) return Error("control character in a string");
      if (c != '\\') {
        out += char(c);
        continue;
      }
      if (at_ >= s_.size()) return Error("unterminated string");
      char e = s_[at_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          JET_ASSIGN_OR_RETURN(uint32_t cp, Hex4());
          // A character beyond U+FFFF is written as two escapes, a high and a low half. D83D and
          // DE00 combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If the second escape is not
          // a low half, the position goes back so that the loop reads it as an escape of its own.
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(at_, 2) == "\\u") {
            size_t back = at_;
            at_ += 2;
            JET_ASSIGN_OR_RETURN(uint32_t low, Hex4());
            if (low >= 0xDC00 && low < 0xE000)
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
              at_ = back;
          }
          AppendUtf8(cp, out);
          break;
        }
        default:
          return Error("bad escape in a string");
      }
    }
  }

  Status Array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::kArray;
    ++at_;
    Space();
    // An empty list is accepted only here. After a comma the loop demands another value, so "[1,]"
    // fails.
    if (at_ < s_.size() && s_[at_] == ']') return ++at_, Status::Ok();
    while (true) {
      v.items.emplace_back();
      JET_RETURN_IF_ERROR(Value(v.items.back(), depth + 1));
      Space();
      if (at_ < s_.size() && s_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < s_.size() && s_[at_] == ']') return ++at_, Status::Ok();
      return Error("expected ',' or ']'");
    }
  }

  Status Object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::kObject;
    ++at_;
    Space();
    if (at_ < s_.size() && s_[at_] == '}') return ++at_, Status::Ok();
    while (true) {
      Space();
      if (at_ >= s_.size() || s_[at_] != '"') return Error("expected a member name");
      std::string key;
      JET_RETURN_IF_ERROR(String(key));
      Space();
      if (at_ >= s_.size() || s_[at_] != ':') return Error("expected ':'");
      // Which of two values would count is nowhere agreed, so a name given twice is refused.
      if (v.Find(key)) return Error("member \"" + key + "\" given twice");
      ++at_;
      // The name is added after the duplicate check, which would otherwise find the new member
      // itself. The value is then parsed in place, inside the tree.
      v.members.emplace_back(std::move(key), JsonValue{});
      JET_RETURN_IF_ERROR(Value(v.members.back().second, depth + 1));
      Space();
      if (at_ < s_.size() && s_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < s_.size() && s_[at_] == '}') return ++at_, Status::Ok();
      return Error("expected ',' or '}'");
    }
  }

  std::string_view s_;
  size_t at_ = 0;
};

}  // namespace

// Returns a pointer into this value's members, good until they change. The result is null for a
// missing key and for any value that is not an object, as its members are empty.
const JsonValue* JsonValue::Find(const std::string& key) const {
  for (const auto& [k, v] : members) {
    if (k == key) return &v;
  }
  return nullptr;
}

// Judged by spelling, not by value: "1.0" and "1e3" are not integers here.
bool JsonValue::IsInteger() const {
  return kind == Kind::kNumber && text.find_first_of(".eE") == std::string::npos;
}

Result<JsonValue> ParseJson(std::string_view text) { return Parser(text).Document(); }

}  // namespace jet
