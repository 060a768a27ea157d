/*
 * Points the table cache at the shop's data and returns the texts that backup and restore need to
 * match. StartShop has three outcomes, taken in turn: no server, a failed start and a running
 * server. Each one sets the cache's opener before returning, so cache and result agree.
 */
#include "shop_backend.h"

#include <memory>

#include "pgsql/server_database.h"
#include "pgsql/shop_start.h"
#include "store/said_refusal.h"
#include "store/table_cache.h"

namespace shell {

ShopBackend OpenShopBackend(const QString& folder, store::TableCache& cache) {
  auto start = pgsql::StartShop(folder.toStdString());
  if (start.ok() && start->server == nullptr) {
    cache.SetOpener({});
    return {};
  }
  if (!start.ok()) {
    // Said in the setting's or the server's own words: no data file failed.
    const jet::Status refused =
        store::SaidRefusal(QString::fromStdString(start.status().message()));
    // The refusal is captured by value because `start` ends with this call, while the opener gives
    // the same answer for every path later.
    cache.SetOpener([refused](const QString&) -> jet::Result<std::shared_ptr<jet::Database>> {
      return refused;
    });
    const QString unusable = QStringLiteral(
        "Pelvora.ini bir veritabanı sunucusu gösteriyor, ama kullanılamıyor; "
        "bu klasördeki veri dosyaları dükkânın verileri sayılmaz.");
    return {unusable, unusable, {}};
  }
  const QString server = QString::fromStdString(start->server->server());
  // The opener shares ownership of the server files, which keeps them alive after this function
  // returns.
  auto files = std::make_shared<pgsql::ServerFiles>(start->conninfo);
  cache.SetOpener([files](const QString& path) { return files->Open(path.toStdString()); });
  return {QStringLiteral("Dükkânın verileri veritabanı sunucusunda (%1); bu klasördeki veri "
                         "dosyaları dükkânın verileri değil. \"Yedek Al\" sunucunun dökümünü alır; "
                         "döküm pg_restore ile geri konur.")
              .arg(server),
          {},
          QString::fromStdString(start->conninfo)};
}

}  // namespace shell
