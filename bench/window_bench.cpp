// The main window under a search of a million matches: how long the threaded
// search takes in the window against trawlix-cli on the same tree, the
// longest pause of the window's event loop meanwhile, sorting the rows by
// every column, and the memory the list holds per row. Runs offscreen.
//
//   window_bench TREE TRAWLIX_CLI [--runs N]
//
// TREE is best made by bench/make_tree.py with --entries 1010000.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/config/AppFolders.h"
#include "core/search/SearchFormState.h"
#include "gui/mainform/MainForm.h"
#include "gui/search/FoundFilesModel.h"

namespace {

using trawlix::TMainForm;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall seconds of one trawlix-cli run writing to /dev/null: the rows the
// window lists (name, location, size, last change: every match described),
// or with `pathsOnly` just the paths, which needs no details.
double CliSeconds(const std::string& cli, const std::string& tree, bool pathsOnly) {
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);  // the child must not print what the parent buffered
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    execl(cli.c_str(), cli.c_str(), "--threaded", "--format", pathsOnly ? "paths" : "list",
          "--name", "*", "--path", tree.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "trawlix-cli failed\n");
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Heap in use: small blocks plus the large ones malloc maps on their own
// (the row vector is one of those).
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

struct WindowRun {
  double Seconds = 0;
  double LongestGapMs = 0;
  double LongestGapAt = 0;  // seconds into the search
  int RowsAtLongestGap = 0;
  std::size_t Rows = 0;
  double BytesPerRow = 0;
  long ResidentKiB = 0;
};

WindowRun SearchInWindow(TMainForm& window, const QString& tree) {
  trawlix::SearchFormState state = window.ReadSearchForm();
  state.FileNameText = QStringLiteral("*");
  state.LocationText = tree;
  state.SmartSearch = false;
  state.FilesAndFolders = false;
  state.IncludeSubfolders = true;
  state.Threaded = true;
  state.CreateLog = false;
  window.WriteSearchForm(state);

  // Heap in use before the search, with the previous run's rows already
  // dropped by a clear of the list.
  window.FoundFiles().Clear(window.FoundFiles().List().Format());
  malloc_trim(0);
  const std::size_t heapBefore = HeapInUse();

  // A 20 ms timer stands for the user: the longest time between two of its
  // ticks is the longest the window could not answer.
  QElapsedTimer sinceTick;
  QElapsedTimer clock;
  double longestGap = 0;
  QTimer ticker;
  ticker.setInterval(20);
  double longestGapAt = 0;
  int rowsAtLongestGap = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const double gap = sinceTick.nsecsElapsed() / 1e6;
    if (gap > longestGap) {
      longestGap = gap;
      longestGapAt = clock.nsecsElapsed() / 1e9;
      rowsAtLongestGap = window.FoundFiles().rowCount();
    }
    sinceTick.restart();
  });

  // The window's own event loop runs the search, as in the program.
  QEventLoop loop;
  const auto connection =
      QObject::connect(&window, &TMainForm::SearchFinished, &loop, &QEventLoop::quit);
  clock.start();
  sinceTick.start();
  ticker.start();
  QTimer::singleShot(0, &window, [&] { window.B_FindClick(); });
  loop.exec();
  WindowRun run;
  run.Seconds = clock.nsecsElapsed() / 1e9;
  ticker.stop();
  QObject::disconnect(connection);
  run.LongestGapMs = longestGap;
  run.LongestGapAt = longestGapAt;
  run.RowsAtLongestGap = rowsAtLongestGap;
  run.Rows = window.FoundFiles().rowCount();
  run.BytesPerRow = run.Rows ? double(HeapInUse() - heapBefore) / double(run.Rows) : 0.0;
  run.ResidentKiB = ResidentKiB();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TREE TRAWLIX_CLI [--runs N]\n", argv[0]);
    return 2;
  }
  const std::string tree = argv[1];
  const std::string cli = argv[2];
  int runs = 3;
  if (argc >= 5 && std::string(argv[3]) == "--runs") runs = std::max(1, std::atoi(argv[4]));

  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The first-run language chooser and wizard are modal: one popping up
  // mid-run would stall the bench.
  qputenv("TRAWLIX_NO_FIRST_RUN_OFFERS", "1");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
  QApplication app(argc, argv);

  // A portable program folder in the temporary folder keeps the bench away
  // from the user's settings.
  QDir(home.path()).mkpath("program/Config/Portable");
  trawlix::MainFormEnvironment environment;
  environment.Folders = trawlix::ResolveAppFolders(home.filePath("program"));
  TMainForm window(environment);
  window.resize(1200, 800);
  window.show();
  QCoreApplication::processEvents();

  std::vector<double> cliTimes, pathTimes, windowTimes;
  WindowRun last;
  double worstGap = 0;
  for (int i = 0; i < runs; ++i) {
    cliTimes.push_back(CliSeconds(cli, tree, false));
    last = SearchInWindow(window, QString::fromStdString(tree));
    windowTimes.push_back(last.Seconds);
    pathTimes.push_back(CliSeconds(cli, tree, true));
    worstGap = std::max(worstGap, last.LongestGapMs);
    std::printf(
        "run %d: cli %.2f s (paths only %.2f s), window %.2f s, %zu rows, longest pause %.0f ms "
        "(at %.2f s, %d rows listed)\n",
        i + 1, cliTimes.back(), pathTimes.back(), last.Seconds, last.Rows, last.LongestGapMs,
        last.LongestGapAt, last.RowsAtLongestGap);
  }
  const double cli_s = Median(cliTimes), window_s = Median(windowTimes);
  std::printf("\nthreaded search, %zu matches (median of %d)\n", last.Rows, runs);
  std::printf("  trawlix-cli, same rows %8.2f s   (--format list)\n", cli_s);
  std::printf("  trawlix-cli, paths     %8.2f s   (no details to read)\n", Median(pathTimes));
  std::printf("  window                 %8.2f s   ratio %.2f to the same rows (goal <= 1.15)\n",
              window_s, window_s / cli_s);
  std::printf("  longest event-loop gap %8.0f ms  (goal <= 100)\n", worstGap);
  std::printf("  list heap per row      %8.0f B   (goal < 400), RSS %ld MiB\n", last.BytesPerRow,
              last.ResidentKiB / 1024);

  // Sorting through the model, as header clicks do (each column twice: the
  // second click sorts the other way).
  trawlix::FoundFilesModel& model = window.FoundFiles();
  std::printf("\nsort %zu rows (goal < 2 s each)\n", last.Rows);
  for (int column = 0; column < model.columnCount(); ++column) {
    for (int direction = 0; direction < 2; ++direction) {
      QElapsedTimer clock;
      clock.start();
      model.ClickColumn(column, false);
      QCoreApplication::processEvents();
      std::printf("  %-14s %-10s %6.2f s\n",
                  model.headerData(column, Qt::Horizontal).toString().toUtf8().constData(),
                  direction ? "descending" : "ascending", clock.nsecsElapsed() / 1e9);
    }
  }
  return 0;
}
