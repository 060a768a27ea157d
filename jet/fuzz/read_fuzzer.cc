// libFuzzer target for the reading half: the input is a whole database file. It is opened,
// every table is read and the file is checked. Any crash, hang, out-of-bounds access or
// undefined behaviour is a finding; errors are the expected outcome for most inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "jet/check.h"
#include "jet/database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                  "/pelvora-read-fuzz-" + std::to_string(getpid()) + ".mdb";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  {
    // A fresh handle each time: the registry would otherwise hand back the last one.
    auto db = jet::Database::Open(path);
    if (db.ok()) {
      auto names = (*db)->TableNames();
      if (names.ok()) {
        for (const auto& name : *names) {
          (void)(*db)->Schema(name);
          (void)(*db)->Read(name);
        }
      }
    }
  }
  (void)jet::CheckDatabase(path);
  return 0;
}
