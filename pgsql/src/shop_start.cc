/*
 * Reads the folder's connection setting, opens the connection and creates the program's tables,
 * stopping at the first failure. A folder with no setting gives an empty ShopStart, not an error.
 */
#include "pgsql/shop_start.h"

#include "pgsql/connection_setting.h"
#include "pgsql/program_tables.h"

namespace pgsql {

jet::Result<ShopStart> StartShop(const std::string& folder) {
  auto setting = ReadConnectionSetting(folder);
  if (!setting.ok()) return setting.status();
  if (!setting->has_value()) return ShopStart{};
  auto connection = Connection::Open(**setting);
  if (!connection.ok()) return connection.status();
  if (auto s = CreateProgramTables(**connection); !s.ok()) {
    // An I/O error keeps its own code and message.
    if (s.code() == jet::Code::kIoError) return s;
    return jet::Status::InvalidArgument("Programın tabloları veritabanında kurulamadı (" +
                                        (*connection)->server() + "): " + s.message());
  }
  return ShopStart{std::move(*connection), **setting};
}

}  // namespace pgsql
