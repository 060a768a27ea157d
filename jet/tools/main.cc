// pelvora-mdb: reads (and, with later commands, changes) Access 2000 databases from the
// command line, in the normalized JSON form the tests compare against.
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <fstream>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "command.h"
#include "jet/schema_json.h"

namespace jet::tool {
namespace {

const Command kCommands[] = {
    {"tables", "FILE", 1, RunTables},
    {"schema", "FILE", 1, RunSchema},
    {"export", "FILE TABLE", 2, RunExport},
    {"check", "FILE", 1, RunCheck},
    {"create", "FILE SCHEMA.json", 2, RunCreate},
    {"apply", "FILE  (JSON lines on standard input)", 1, RunApply},
    {"add-table", "FILE SCHEMA.json TABLE", 3, RunAddTable,
     "SCHEMA.json dosyasındaki TABLE tablosunu (dizinleriyle, satırsız) dosyaya ekler;\n"
     "    dosyada bu adda bir tablo varsa (büyük küçük harf fark etmez) hiçbir şey\n"
     "    değişmez. Bir hata olursa dosya olduğu gibi kalır."},
    {"compact", "FILE", 1, RunCompact,
     "dosyanın sıkışık bir kopyasını yanına yazar, denetler ve dosyanın yerine koyar.\n"
     "    Kopyada kalanlar: kullanıcı tabloları, sütunları (tür, boyut, özellikler),\n"
     "    dizinleri, satırları (her değer olduğu gibi; satırlar yeni kimlik alır),\n"
     "    Otomatik Sayı sütunları ve sonraki sayıları, veritabanının ve tabloların\n"
     "    özellikleri; kopya dosyanın sahibini, grubunu ve izinlerini alır. Bozuk dosya\n"
     "    ya da ilişki, sorgu, form, rapor, makro, modül veya bağlı tablo taşıyan dosya\n"
     "    sıkıştırılmaz. Bir hata olursa dosya olduğu gibi kalır. Dosyayı açık tutan\n"
     "    başka program olmamalı."},
};

// Commands that rooms above the engine provide (restore, from the backup room) are programs
// of their own beside this one, named "pelvora-mdb-<command>", which the tool runs in its
// place: the tool links nothing above the engine (no Qt, no zip library, so it still starts
// under a tight memory limit), and a room adds a command by building one more program.
constexpr char kExternalPrefix[] = "pelvora-mdb-";

// This program's folder, with its slash; empty when it cannot be told.
std::string OwnFolder() {
  std::vector<char> self(4096);
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return {};
  const std::string path(self.data(), size_t(n));
  return path.substr(0, path.rfind('/') + 1);
}

// The program of command `name` beside this one; empty when there is none. Only lower-case
// letters name a command, so no argument can lead elsewhere.
std::string ExternalCommand(const char* name) {
  if (*name == '\0') return {};
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c < 'a' || *c > 'z') return {};
  }
  const std::string folder = OwnFolder();
  if (folder.empty()) return {};
  const std::string path = folder + kExternalPrefix + name;
  return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

// The names of the commands whose programs lie beside this one.
std::vector<std::string> ExternalCommands() {
  std::vector<std::string> names;
  const std::string folder = OwnFolder();
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    if (file.rfind(kExternalPrefix, 0) != 0) continue;
    const std::string name = file.substr(sizeof kExternalPrefix - 1);
    if (!ExternalCommand(name.c_str()).empty()) names.push_back(name);
  }
  closedir(dir);
  return names;
}

int Usage() {
  std::string text = "usage:\n";
  for (const Command& c : kCommands) {
    text += std::string("  pelvora-mdb ") + c.name + " " + c.arguments + "\n";
    if (c.help) text += std::string("    ") + c.help + "\n";
  }
  for (const std::string& name : ExternalCommands()) {
    text += "  pelvora-mdb " + name + " ...\n    (" + kExternalPrefix + name +
            "; run without arguments for its usage)\n";
  }
  std::fputs(text.c_str(), stderr);
  return kExitError;
}

}  // namespace

int ReportError(const std::string& message) {
  std::fprintf(stderr, "pelvora-mdb: %s\n", message.c_str());
  return kExitError;
}

int ReportError(const Status& status) {
  if (status.code() == Code::kInterruptedSave) {
    return ReportError("yarım kalmış bir kayıt geri alınmalı: " + status.message());
  }
  if (status.code() == Code::kForeignJournal) {
    return ReportError("kayıt günlüğü bu dosyaya ait değil; uygulanmadı, saklandı: " +
                       status.message());
  }
  return ReportError(status.message());
}

int ReportFailure(const Status& s, const std::string& prefix) {
  if (prefix.empty()) {
    ReportError(s);
  } else {
    ReportError(prefix + s.message());
  }
  bool environment = s.code() == Code::kIoError || s.code() == Code::kBusy ||
                     s.code() == Code::kCannotLock || s.code() == Code::kInterruptedSave ||
                     s.code() == Code::kForeignJournal || s.code() == Code::kOutOfMemory ||
                     s.code() == Code::kFileReplaced || s.code() == Code::kHardLinked;
  return environment ? kExitError : kExitProblems;
}

bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

std::optional<std::vector<TableSchema>> ReadSchemaOrReport(const std::string& path, int& exitCode) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    exitCode = ReportError("cannot read " + path);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto tables = TablesFromSchemaJson(text.str());
  if (!tables.ok()) {
    ReportError(path + ": " + tables.status().message());
    exitCode = kExitProblems;
    return std::nullopt;
  }
  return std::move(*tables);
}

std::shared_ptr<Database> OpenOrReport(const std::string& path) {
  auto db = Database::Open(path);
  if (!db.ok()) {
    ReportError(db.status());
    return nullptr;
  }
  return *db;
}

}  // namespace jet::tool

namespace {

// The stack a command may need, taken while memory is still to be had: under a tight
// address-space limit the heap can use up the room the stack would grow into, and a stack
// that cannot grow ends the program with a segmentation fault instead of an error.
[[gnu::noinline]] char TakeStack() {
  constexpr size_t kStack = 1 << 20;
  volatile char pages[kStack];
  for (size_t i = 0; i < kStack; i += 4096) pages[i] = char(i >> 12);
  return pages[kStack - 4096];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace jet::tool;
  if (argc < 2) return Usage();
  (void)TakeStack();
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    if (size_t(argc - 2) != c.argumentCount) return Usage();
    int code = kExitError;
    try {
      code = c.run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::bad_alloc&) {
      // What the tool itself holds (a table read for a "where") ran out; the transaction
      // was rolled back as it unwound, so the file is as it was.
      return ReportError("out of memory; the file is left as it was");
    }
    if (std::fflush(stdout) != 0 && code == kExitOk) return ReportError("cannot write the output");
    return code;
  }
  if (const std::string external = ExternalCommand(argv[1]); !external.empty()) {
    std::vector<char*> args{const_cast<char*>(external.c_str())};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    execv(external.c_str(), args.data());
    return ReportError(external + " cannot be run: " + std::strerror(errno));
  }
  return Usage();
}
