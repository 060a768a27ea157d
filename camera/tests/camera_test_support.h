// Shared pieces of the camera tests: a stock item stand-in, a real DataStok.Mdb, recorded
// message boxes, and a private settings file in a temporary folder that also serves as the
// application folder.
#pragma once

#include <QImage>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "camera/camera_window.h"
#include "store/data_source.h"

namespace camera::testing {

class FakeTarget : public PictureTarget {
 public:
  bool hasItem() const override { return item; }
  std::set<int> pictureNumbersInUse() const override;
  std::optional<QString> storePictureNumber(int n) override;
  void showPicture(int n, const QImage& picture) override;

  bool item = true;
  store::DataSource* stock = nullptr;  // where the numbers in use are read; none: no numbers
  store::TableCache* cache = nullptr;  // stock's
  QString failWith;                    // storePictureNumber fails with this when not empty
  int resim = 0;                       // the item's column Resim
  int shownNumber = 0;
  QImage shownPicture;
};

// DataStok.Mdb made by the engine in `folder`, and a data source bound to it as the stock
// screen's is (name order, refreshed once, at construction).
class StockFile {
 public:
  explicit StockFile(const QString& folder);
  // Appends items through the engine, as another program would: one per value of column
  // Resim (nullopt: no value).
  void AddItems(const std::vector<std::optional<int>>& resim);

  QString path;
  store::TableCache cache;
  store::DataSource source{QStringLiteral("DataStok"), cache};

 private:
  int items_ = 0;
};

// Records every message box while alive; real message boxes again afterwards.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  QStringList messages;
};

// A temporary application folder with its own settings file.
struct TempApp {
  TempApp();
  QString folder() const { return dir.path(); }
  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
};

}  // namespace camera::testing
