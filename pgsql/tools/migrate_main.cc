// pelvora-mdb migrate: a shop's tables between an .mdb file and the database server, a
// program of its own (pelvora-mdb-migrate) that pelvora-mdb runs for its "migrate" command,
// so the engine's tool links no libpq. Which way is told by the argument that is a
// postgresql:// address (holding no password). Exit 0 when moved, 1 when the data were refused
// (rows already on the server, a file already in the folder, a column the program lacks), 2 on
// wrong arguments or when the file, the server or the folder stood in the way. Nothing is changed
// on a failure.
#include <cstdio>
#include <string>

#include "pgsql/connection_setting.h"
#include "pgsql/migrate.h"

namespace {

bool IsServerAddress(const std::string& argument) {
  return argument.rfind("postgresql://", 0) == 0 || argument.rfind("postgres://", 0) == 0;
}

int Usage() {
  std::fputs(
      "usage:\n"
      "  pelvora-mdb migrate FILE.Mdb postgresql://…\n"
      "    FILE.Mdb dosyasındaki programın tablolarını tek bir işlemde veritabanı sunucusuna\n"
      "    taşır; sunucuda satırı olan bir tablo varsa hiçbir tablo taşınmaz.\n"
      "  pelvora-mdb migrate postgresql://… DIR\n"
      "    sunucudaki tabloları DIR klasörüne DataCari.Mdb ve DataStok.Mdb olarak yazar;\n"
      "    bu adlarda bir dosya varsa hiçbir dosya yazılmaz.\n"
      "  Parola adrese yazılmaz: .pgpass dosyasıyla ya da PGPASSWORD ile verilir.\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string from = argv[1], to = argv[2];
  if (IsServerAddress(from) == IsServerAddress(to)) return Usage();
  const std::string& address = IsServerAddress(to) ? to : from;
  if (auto s = pgsql::CheckConnectionText(address, "Sunucu adresi"); !s.ok()) {
    std::fprintf(stderr, "pelvora-mdb: %s\n", s.message().c_str());
    return 2;
  }
  const auto moved =
      IsServerAddress(to) ? pgsql::MigrateIntoServer(from, to) : pgsql::MigrateToFolder(from, to);
  if (!moved.ok()) {
    std::fprintf(stderr, "pelvora-mdb: %s\n", moved.status().message().c_str());
    const jet::Code code = moved.status().code();
    return code == jet::Code::kInvalidArgument || code == jet::Code::kConstraint ? 1 : 2;
  }
  std::string text;
  for (const std::string& line : moved->lines) text += line + "\n";
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0
             ? 0
             : 2;
}
