// The backup at shop size: time, archive size and peak resident memory of TakeBackup at the
// usual deflate level and at the maximum, beside `zip` (Info-ZIP) packing the same files at
// its usual level, in the same run. Prints one line per run.
//
// usage: backup_bench FOLDER   (FOLDER holds the data files; jet/bench/make_shop_files makes
// a shop-size DataStok.Mdb)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "backup/take_backup.h"

namespace {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return -1;
}

// Makes VmHWM start again from the resident memory now (Linux 4.0 and later).
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Backup(const QString& folder, int level, const char* name) {
  QDir(backup::BackupRoot(folder)).removeRecursively();
  const long before = StatusKb("VmRSS");
  ResetPeak();
  backup::BackupOptions options;
  options.level = level;
  const auto start = std::chrono::steady_clock::now();
  // The copies are what the files' locks are held for: a save waits at most one file's copy.
  double copied = -1;
  options.progress = [&](const backup::ArchiveProgress& p) {
    if (copied < 0 && p.files > 0 && p.filesCopied == p.files) copied = Seconds(start);
    return true;
  };
  auto taken = backup::TakeBackup(folder, options);
  const double seconds = Seconds(start);
  const long peak = StatusKb("VmHWM");
  if (!taken.ok()) {
    std::printf("%s failed: %s\n", name, taken.status().message().c_str());
    return;
  }
  std::printf(
      "%-28s %7.2f s  %12lld bytes  peak rss %6.1f MB above the program's %5.1f MB  "
      "(copies under the locks: %.2f s)\n",
      name, seconds, static_cast<long long>(QFileInfo(*taken).size()), (peak - before) / 1024.0,
      before / 1024.0, copied);
}

// `zip -q` over the same files into a scratch archive; its own peak memory.
void PlainZip(const QString& folder, const char* level, const char* name) {
  const QString archive = QDir::tempPath() + "/backup_bench_plain.zip";
  QFile::remove(archive);
  QStringList files;
  for (const QString& f : QDir(folder).entryList({"*.Mdb", "*.Dat", "*.txt"}, QDir::Files))
    files.append(QDir(folder).absoluteFilePath(f));
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<std::string> args = {"zip", "-q", level, archive.toStdString()};
    for (const QString& f : files) args.push_back(f.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp("zip", argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds = Seconds(start);
  std::printf("%-28s %7.2f s  %12lld bytes  peak rss %6.1f MB (the whole zip process)\n", name,
              seconds, static_cast<long long>(QFileInfo(archive).size()), usage.ru_maxrss / 1024.0);
  QFile::remove(archive);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: backup_bench FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  qint64 total = 0;
  for (const QFileInfo& f : QDir(folder).entryInfoList({"*.Mdb", "*.Dat", "*.txt"}, QDir::Files))
    total += f.size();
  std::printf("files: %lld bytes\n", static_cast<long long>(total));
  Backup(folder, 0, "Yedek Al, usual level (6)");
  Backup(folder, 0, "Yedek Al, usual level, again");
  Backup(folder, 9, "Yedek Al, maximum level (9)");
  PlainZip(folder, "-6", "zip -6 (its usual level)");
  PlainZip(folder, "-9", "zip -9");
  return 0;
}
