// Changed pages a transaction holds beyond its memory bound, parked in a private file beside
// the database ("<file>-spill", its name removed as soon as it is made, so nothing of it
// outlives its handle or a crash) until the commit writes them. Each page keeps one slot
// however often it is put: the file grows with the pages changed, not with the writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "jet/file_system.h"
#include "io/page_source.h"

namespace jet {

class SpillFile {
 public:
  SpillFile(FileSystem* fs, std::string dbPath) : fs_(fs), path_(std::move(dbPath) + "-spill") {}

  // Stores `page` as page `number`'s latest bytes, making the file at the first call.
  Status Put(uint32_t number, const Page& page);
  // Reads back what Put stored for `number`; Put must have succeeded for it.
  Status Get(uint32_t number, Page& out);
  // Drops every page and the file itself.
  void Clear();

 private:
  Status Make();

  FileSystem* fs_;
  std::string path_;
  std::unique_ptr<File> file_;
  std::unordered_map<uint32_t, uint64_t> slots_;  // page number -> its slot's offset
};

}  // namespace jet
