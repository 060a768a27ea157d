/*
 * Finds the server address that a folder's settings file names and checks it.
 * ReadConnectionSetting locates and reads the file, IniValue picks the key out of its section, and
 * CheckConnectionText has libpq parse the text and refuses one holding a password. No settings
 * file at all is an empty optional, not an error; a file without the setting is an error.
 */
#include "pgsql/connection_setting.h"

#include <libpq-fe.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <memory>
#include <sstream>

#include "folder_names.h"

namespace pgsql {
namespace {

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// False with errno set when the file cannot be opened or read (a folder, no permission).
bool ReadWholeFile(const std::string& path, std::string& text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool ok = std::ferror(file) == 0;
  const int error = errno;
  std::fclose(file);
  // fclose may change errno, and the caller builds its message from it, so the value from the read
  // is put back.
  errno = error;
  return ok;
}

struct FreeOptions {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

}  // namespace

std::optional<std::string> IniValue(const std::string& text, const std::string& section,
                                    const std::string& key) {
  // Skips a UTF-8 byte order mark, which would otherwise stick to the first line and hide a
  // section header there.
  std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      inSection = SameIgnoringAsciiCase(Trim(line.substr(1, line.size() - 2)), section);
      continue;
    }
    // Splits at the first equals sign only, so Baglanti=host=a port=5 gives the key Baglanti and
    // the value host=a port=5. The first matching key wins, and keys ahead of any section header
    // are passed over.
    const auto equals = line.find('=');
    if (!inSection || equals == std::string::npos) continue;
    if (!SameIgnoringAsciiCase(Trim(line.substr(0, equals)), key)) continue;
    std::string value = Trim(line.substr(equals + 1));
    // One surrounding pair of quotes is dropped after trimming, so quoted spaces at the ends
    // survive.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return std::nullopt;
}

jet::Result<std::optional<std::string>> ReadConnectionSetting(const std::string& folder) {
  const std::string path = FindIgnoringCase(folder, kSettingsFile);
  if (path.empty()) return std::optional<std::string>();
  std::string text;
  if (!ReadWholeFile(path, text)) {
    return jet::Status::IoError(path + " okunamıyor: " + std::strerror(errno));
  }
  const auto value = IniValue(text, "Veritabani", "Baglanti");
  if (!value || value->empty()) {
    return jet::Status::InvalidArgument(
        path +
        " bir veritabanı bağlantısı belirtmiyor: [Veritabani] bölümünde Baglanti "
        "anahtarı olmalı.");
  }
  if (auto s = CheckConnectionText(*value, path + " dosyasındaki Baglanti"); !s.ok()) return s;
  return std::optional<std::string>(*value);
}

jet::Status CheckConnectionText(const std::string& conninfo, const std::string& source) {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, FreeOptions> options(PQconninfoParse(conninfo.c_str(), &error));
  // libpq's own message may quote the text, and with it a password: it is not shown.
  PQfreemem(error);
  if (!options) {
    return jet::Status::InvalidArgument(
        source +
        " anlaşılamadı: \"host=… port=… dbname=… user=…\" biçiminde ya da "
        "postgresql:// ile başlayan bir adres olmalı.");
  }
  // PQconninfoParse fills in only what the text itself gives, so a password from the environment
  // does not trip this; one inside a URI does. The array ends at a null keyword.
  for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
    if (std::strcmp(o->keyword, "password") == 0 && o->val != nullptr && *o->val != '\0') {
      return jet::Status::InvalidArgument(
          source +
          " bir parola içeriyor; parola oraya yazılmaz, .pgpass dosyasıyla ya da "
          "PGPASSWORD ile verilir.");
    }
  }
  return jet::Status::Ok();
}

}  // namespace pgsql
