// The one setting that puts a shop on a database server: `Pelvora.ini` beside the data files
// (the name in any letter case), section [Veritabani], key Baglanti, holding a libpq
// connection text ("host=… port=… dbname=… user=…") or a postgresql:// address. The
// password is never in it: libpq takes it from ~/.pgpass or PGPASSWORD. Without the file the
// program works on its .mdb files; a file that cannot be read or names no usable connection
// is an error, said in Turkish, never a silent fall back to the .mdb files.
#pragma once

#include <optional>
#include <string>

#include "jet/status.h"

namespace pgsql {

inline constexpr char kSettingsFile[] = "Pelvora.ini";

// nullopt when the folder holds no Pelvora.ini; else the connection text, checked to be one
// libpq understands and to hold no password. InvalidArgument or IoError otherwise, naming
// the file and what is wrong (never the text itself, which may hold secrets).
jet::Result<std::optional<std::string>> ReadConnectionSetting(const std::string& folder);

// InvalidArgument when `conninfo` is no connection text libpq understands, or holds a
// password (which would stand in a file or a command line for anyone to read); the message
// begins with `source` and never quotes the text.
jet::Status CheckConnectionText(const std::string& conninfo, const std::string& source);

// The value of `key` in `section` of an ini text (names in any letter case; blanks around
// names and values, a UTF-8 byte order mark, ; and # comment lines and a value's enclosing
// double quotes are dropped); nullopt when absent.
std::optional<std::string> IniValue(const std::string& text, const std::string& section,
                                    const std::string& key);

}  // namespace pgsql
