// Makes jet/src/general_sort_weights.inc, the General sort order's character weights, from
// the index keys of the shared GeneralSortKeys.mdb: every code point of the Basic
// Multilingual Plane it holds (table Chars, one character a row, index ChIdx) is read off
// its one-character key, and the halves of supplementary characters off the keys of the
// words (table Words, index WIdx) that hold them. Weights follow in runs, so the table
// stays small.   usage: jet_make_sort_weights GeneralSortKeys.mdb OUT.inc
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "table/catalog.h"
#include "io/file_page_source.h"
#include "index/index_tree_reader.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"
#include "format/text_encoder.h"

namespace jet {
namespace {

struct Weight {
  char kind = 'X';  // S I U X P Z, as in general_sort_key.cc
  std::vector<uint8_t> weight, accent;
  uint8_t code = 0;
  bool operator==(const Weight&) const = default;
};

using Bytes = std::vector<uint8_t>;

bool EndsWith(const Bytes& b, const Bytes& tail) {
  return b.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), b.end() - int64_t(tail.size()));
}

// One character's key, its flag byte and the closing 00 left off.
std::optional<Weight> FromKey(Bytes k) {
  Weight w;
  if (k == Bytes{0x01}) return w;  // ignored
  if (EndsWith(k, {0xFF, 0x02, 0x80, 0xFF, 0x80})) {
    k.resize(k.size() - 5);
    w.kind = 'Z';
    w.code = 3;  // a flag of 3 at the end is left out of the key
    if (!k.empty() && k.back() == 0xA0) {
      w.code = 2;
      k.pop_back();
    }
    if (!EndsWith(k, {0x01, 0x01})) return std::nullopt;
    k.resize(k.size() - 2);
  } else if (k.size() == 8 &&
             Bytes(k.begin(), k.begin() + 7) == Bytes{1, 1, 1, 1, 0x80, 0x07, 0x06}) {
    w.kind = 'U';
    w.code = k[7];
    return w;
  } else if (k.size() == 2 && k[0] == 0x01) {
    w.kind = 'P';
    w.code = k[1];
    return w;
  }
  auto end = std::find(k.begin(), k.end(), uint8_t(0x01));
  if (end == k.begin() || end == k.end()) return std::nullopt;
  w.weight.assign(k.begin(), end);
  w.accent.assign(end + 1, k.end());
  if (w.kind != 'Z') w.kind = w.accent.empty() ? 'S' : 'I';
  return w;
}

// The weight after `w` in a run: the next weight bytes (a last byte of 02..FF when there
// are two or more), or the next code.
Weight Next(Weight w) {
  if (w.kind == 'U' || w.kind == 'P') {
    ++w.code;
    return w;
  }
  uint64_t v = 0;
  for (uint8_t b : w.weight) v = v << 8 | b;
  ++v;
  if (w.weight.size() > 1 && (v & 0xFF) < 2) v += 2 - (v & 0xFF);
  for (size_t i = w.weight.size(); i-- > 0; v >>= 8) w.weight[i] = uint8_t(v);
  return w;
}

struct Table {
  std::map<std::pair<uint32_t, uint8_t>, size_t> byRow;
  std::vector<std::vector<Value>> rows;
  TableDef def;
};

Result<Table> Load(PageSource& src, const std::string& name) {
  JET_ASSIGN_OR_RETURN(auto catalog, ReadCatalog(src));
  for (const auto& t : catalog) {
    if (t.name != name) continue;
    Table out;
    JET_ASSIGN_OR_RETURN(out.def, ReadTableDef(src, t.tdefPage, t.name));
    std::vector<RowId> ids;
    JET_RETURN_IF_ERROR(ReadRows(src, out.def, ids, out.rows));
    for (size_t i = 0; i < ids.size(); ++i) out.byRow[{ids[i].page, uint8_t(ids[i].slot)}] = i;
    return out;
  }
  return Status::NotFound("no table " + name);
}

// (text, key) of every entry of the table's ascending index on its second column.
Result<std::vector<std::pair<std::u16string, Bytes>>> Keys(PageSource& src, const Table& t) {
  for (const RealIndexDef& index : t.def.realIndexes) {
    if (index.keys.size() != 1 || index.keys[0].descending ||
        index.keys[0].columnNumber != t.def.columns[1].number)
      continue;
    IndexTree tree = ReadIndexTree(src, index.rootPage, t.def.page, t.def.name);
    if (!tree.problems.empty()) return Status::Corruption(tree.problems.front());
    std::vector<std::pair<std::u16string, Bytes>> out;
    for (const auto& e : tree.entries) {
      const auto& row = t.rows.at(t.byRow.at({e.row.page, e.row.row}));
      JET_ASSIGN_OR_RETURN(std::u16string text, Utf8ToUtf16(std::get<std::string>(row[1])));
      out.emplace_back(text, Bytes(e.key.begin() + 1, e.key.end() - 1));
    }
    return out;
  }
  return Status::NotFound(t.def.name + " has no index on " + t.def.columns[1].column.name);
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Surrogate halves: two weight bytes each, which the words' keys show in place; every
// half carries the accent byte 3F (the keys of the words check it: index_key_test).
Status AddSurrogates(const std::vector<std::pair<std::u16string, Bytes>>& words,
                     std::map<char16_t, Weight>& weights) {
  for (const auto& [text, key] : words) {
    std::u16string units = text.substr(0, 255);
    while (!units.empty() && units.back() == u' ') units.pop_back();
    size_t at = 0;
    for (char16_t c : units) {
      if (IsSurrogate(c)) {
        Weight w{'I', Bytes(key.begin() + int64_t(at), key.begin() + int64_t(at + 2)), {0x3F}, 0};
        auto [it, fresh] = weights.emplace(c, w);
        if (!fresh && !(it->second == w)) return Status::Corruption("two weights for a surrogate");
        at += 2;
      } else if (auto it = weights.find(c); it != weights.end()) {
        at += it->second.weight.size();
      } else {
        return Status::NotFound("a word holds a character without a weight");
      }
    }
  }
  return Status::Ok();
}

std::string Hex(const Bytes& b) {
  std::string out;
  char buf[8];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s0x%02X", i ? ", " : "", b[i]);
    out += buf;
  }
  return out;
}

Status Run(const std::string& sample, const std::string& outPath) {
  JET_ASSIGN_OR_RETURN(auto src, FilePageSource::Open(FileSystem::Default(), sample));
  JET_ASSIGN_OR_RETURN(Table chars, Load(*src, "Chars"));
  JET_ASSIGN_OR_RETURN(Table words, Load(*src, "Words"));
  JET_ASSIGN_OR_RETURN(auto charKeys, Keys(*src, chars));
  JET_ASSIGN_OR_RETURN(auto wordKeys, Keys(*src, words));

  std::map<char16_t, Weight> weights;
  for (const auto& [text, key] : charKeys) {
    if (text.size() != 1) return Status::Corruption("a row of Chars holds more than one unit");
    std::optional<Weight> w = FromKey(key);
    if (!w) return Status::Corruption("a key of Chars has an unknown form");
    weights[text[0]] = *w;
  }
  // Not readable from a one-character key: U+0000 (not in the sample; ignored in Access's
  // own keys), U+0020 (a lone space is cut as trailing; 07 between words), U+FEFF (left
  // out of Chars; ignored in word 953, "foo\uFEFFbar").
  weights[0x0000] = Weight{};
  weights[0x0020] = Weight{'S', {0x07}, {}, 0};
  weights[0xFEFF] = Weight{};
  JET_RETURN_IF_ERROR(AddSurrogates(wordKeys, weights));

  struct RunOut {
    char16_t first;
    uint16_t count;
    bool step;
    Weight w;
  };
  std::vector<RunOut> runs;
  std::optional<Weight> last;
  char16_t lastUnit = 0;
  for (const auto& [c, w] : weights) {
    bool adjacent = last && c == lastUnit + 1;
    RunOut* r = runs.empty() ? nullptr : &runs.back();
    if (adjacent && r->count == 1 && w.kind == r->w.kind && (w == *last || w == Next(*last))) {
      r->step = !(w == *last);
      ++r->count;
    } else if (adjacent && r->count > 1 && w == (r->step ? Next(*last) : *last)) {
      ++r->count;
    } else {
      runs.push_back({c, 1, false, w});
    }
    last = w;
    lastUnit = c;
  }

  std::ofstream out(outPath);
  out << "// Generated by jet/tools/make_sort_weights.cc from GeneralSortKeys.mdb; do not edit.\n"
      << "// " << runs.size() << " runs of " << weights.size() << " code units: first, count, "
      << "kind, step, weight, accent, code.\n";
  for (const RunOut& r : runs) {
    char head[64];
    std::snprintf(head, sizeof head, "{0x%04X, %u, %c, %s, ", unsigned(r.first), unsigned(r.count),
                  r.w.kind, r.step ? "true" : "false");
    out << head << r.w.weight.size() << ", {" << Hex(r.w.weight) << "}, " << r.w.accent.size()
        << ", {" << Hex(r.w.accent) << "}, " << unsigned(r.w.code) << "},\n";
  }
  std::cout << outPath << ": " << runs.size() << " runs, " << weights.size() << " code units\n";
  return out ? Status::Ok() : Status::IoError("cannot write " + outPath);
}

}  // namespace
}  // namespace jet

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: jet_make_sort_weights GeneralSortKeys.mdb OUT.inc\n";
    return 2;
  }
  jet::Status s = jet::Run(argv[1], argv[2]);
  if (!s.ok()) std::cerr << s.ToString() << "\n";
  return s.ok() ? 0 : 1;
}
