// Each report at shop size beside `pelvora-mdb export FILE StokHareket` to /dev/null, in the
// same run: wall time (median of the rounds, the two taking turns), the ratio, and the peak
// resident memory of the process making the report beyond that of the same process making
// none (both measured by the kernel as the children end).
//
// usage: reports_bench PELVORA_MDB FOLDER... [--rounds N]
//   each FOLDER holding DataStok.Mdb and DataCari.Mdb (jet/bench/make_shop_files and
//   docs/performance.md say how they are made). Ranged reports cover 2022 to 2044, all the
//   movements make_shop_files writes; the statement is that of account C002.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "reports/make_report.h"
#include "reports/report_files.h"

extern char** environ;

namespace {

struct Outcome {
  double seconds = 0;
  double cpu = 0;  // user and system time, less swayed by other work on the machine
  long peakKb = 0;
};

// Runs `args` (stdout to /dev/null), timing it; the kernel's peak resident size of the child.
Outcome RunChild(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot run %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", args[0].c_str());
    std::exit(1);
  }
  const auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return {seconds, secs(usage.ru_utime) + secs(usage.ru_stime), usage.ru_maxrss};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The child: makes report `name` of `folder` (or none, for "none") and its CSV bytes; prints
// on stderr the time making took and the rows.
int MakeOne(int argc, char** argv, const char* name, const char* folder) {
  QCoreApplication app(argc, argv);
  if (std::strcmp(name, "none") == 0) return 0;
  const auto kind = reports::ReportNamed(QString::fromLatin1(name));
  if (!kind) return 1;
  const reports::ReportRequest request{
      *kind, {QDate(2022, 1, 1), QDate(2044, 12, 31)}, QStringLiteral("C002")};
  const auto start = std::chrono::steady_clock::now();
  auto report =
      reports::MakeReport(QString::fromLocal8Bit(folder), request, QDateTime::currentDateTime());
  if (!report.ok()) {
    std::fprintf(stderr, "%s\n", report.status().message().c_str());
    return 1;
  }
  const double made =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const QByteArray csv = reports::CsvOf(*report);
  const double written =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "made %.3f s, with its CSV %.3f s (%lld bytes), %d rows\n", made, written,
               static_cast<long long>(csv.size()), report->rowCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--one") == 0) return MakeOne(argc, argv, argv[2], argv[3]);
  if (argc < 3) {
    std::fputs("usage: reports_bench PELVORA_MDB FOLDER... [--rounds N]\n", stderr);
    return 2;
  }
  int rounds = 3;
  std::vector<std::string> folders;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      folders.push_back(argv[i]);
    }
  }
  const std::string self = "/proc/self/exe";
  char path[4096];
  const ssize_t n = readlink(self.c_str(), path, sizeof path - 1);
  const std::string bench(path, n > 0 ? size_t(n) : 0);
  const std::string tool = argv[1];
  for (const std::string& folder : folders) {
    const std::string stock =
        QDir(QString::fromStdString(folder)).filePath("DataStok.Mdb").toStdString();
    const Outcome none = RunChild({bench, "--one", "none", folder});
    std::printf("%s (a process making no report: %ld KB resident at its peak)\n", folder.c_str(),
                none.peakKb);
    std::printf(
        "| report | report (s) | export (s) | ratio | report CPU (s) | export CPU (s) | CPU ratio "
        "| peak beyond own (MB) |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const reports::ReportInfo& info : reports::AllReports()) {
      std::vector<double> made, exported, madeCpu, exportedCpu;
      long peak = 0;
      for (int r = 0; r < rounds; ++r) {
        const Outcome e = RunChild({tool, "export", stock, "StokHareket"});
        const Outcome m = RunChild({bench, "--one", info.name, folder});
        exported.push_back(e.seconds);
        made.push_back(m.seconds);
        exportedCpu.push_back(e.cpu);
        madeCpu.push_back(m.cpu);
        peak = std::max(peak, m.peakKb);
      }
      std::printf("| %s | %.3f | %.3f | %.2f | %.3f | %.3f | %.2f | %.1f |\n", info.name,
                  Median(made), Median(exported), Median(made) / Median(exported), Median(madeCpu),
                  Median(exportedCpu), Median(madeCpu) / Median(exportedCpu),
                  double(peak - none.peakKb) / 1024.0);
      std::fflush(stdout);
    }
  }
  return 0;
}
