// Prints what a jump to the end of the movement grid costs over every movement of a data
// file: the real grid over DataStokHar on the whole StokHareket table, shown offscreen, then
// scrolled to its last row and painted. Time and resident memory (VmRSS) of each step.
//
// usage: grid_jump_bench FOLDER   (FOLDER holds DataStok.Mdb)
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <cstdio>

#include "movement_grid.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/record_source.h"
#include "store/value_text.h"

namespace {

double ResidentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: grid_jump_bench FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  store::TableCache cache;
  store::DataSource source(QStringLiteral("DataStokHar"), cache);
  source.setDatabaseName(folder + QStringLiteral("/DataStok.Mdb"));
  source.setRecordSource(store::RecordSource::Table(QStringLiteral("StokHareket")));
  QWidget window;
  window.resize(1100, 700);
  QElapsedTimer timer;
  double before = ResidentMb();
  timer.start();
  source.Refresh();
  auto* grid = new movements::MovementGrid(source, folder, &window);
  grid->setGeometry(16, 16, 987, 500);
  window.show();
  QApplication::processEvents();
  grid->viewport()->repaint();
  std::printf("grid shown:  %8.1f ms  %+7.1f MB  (%d rows)\n", timer.nsecsElapsed() / 1e6,
              ResidentMb() - before, grid->model()->rowCount());
  before = ResidentMb();
  timer.restart();
  grid->scrollToBottom();
  QApplication::processEvents();
  grid->viewport()->repaint();
  const int last = grid->model()->rowCount() - 1;
  std::printf("jump to end: %8.1f ms  %+7.1f MB  (last row's StokKod %s)\n",
              timer.nsecsElapsed() / 1e6, ResidentMb() - before,
              qPrintable(grid->model()->index(last, 1).data().toString()));
  std::printf("resident:    %8.1f MB\n", ResidentMb());
  return 0;
}
