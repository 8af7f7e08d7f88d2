// Wires the engine's events to the result writer and the summary line. The
// match handler runs on the worker in a threaded search; the event lock
// serialises it, so the writer needs no lock of its own.
#include "cli/CliRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/ResultWriter.h"
#include "engine/Dispatcher.h"
#include "engine/FindFile.h"
#include "engine/TargetSearch.h"

namespace trawlix {
namespace {

void WriteText(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to report to
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

std::string SummaryLine(double seconds, long long folders, long long matches) {
  char line[160];
  std::snprintf(line, sizeof line,
                "Searched for %.2f second(s) into %lld folder(s); %lld file(s) found\n", seconds,
                folders, matches);
  return line;
}

// The engine passes over a folder it cannot list without a word; on the
// command line a mistyped folder deserves one. The search still runs.
void WarnAboutMissingFolders(const std::string& location, int errFd) {
  for (std::string item : SplitList(location, /*ignoreCase=*/false)) {
    TakeRecursionMarker(item, true);
    struct stat status {};
    if (::stat(ExpandFileName(item).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      WriteText(errFd, "trawlix-cli: '" + item + "' is not a folder; nothing searched there\n");
    }
  }
}

}  // namespace

int RunSearch(const CliOptions& options, int outFd, int errFd) {
  QueueDispatcher dispatcher;
  TFindFile finder(&dispatcher);
  FillCriteria(options, finder.Criteria);
  WarnAboutMissingFolders(options.location, errFd);
  finder.Threaded = options.threaded;

  ResultWriter writer(outFd);
  long long folders = 0;
  long long matches = 0;
  bool finished = false;
  std::chrono::steady_clock::time_point began;
  std::chrono::steady_clock::time_point ended;

  finder.OnSearchBegin = [&](TFindFile&) { began = std::chrono::steady_clock::now(); };
  finder.OnFolderChange = [&](TFindFile&, const std::string&, TFolderIgnore&) { ++folders; };
  finder.OnFileMatch = [&](TFindFile& sender, const std::string& folder, const TSearchRec& entry,
                           const TMatchInfo&) {
    ++matches;
    // A reader that went away (| head) or a full disk: nothing more can be
    // delivered, so the rest of the walk would be wasted.
    if (!writer.WriteLine(folder, entry.Name)) sender.StopSearch();
  };
  finder.OnSearchFinish = [&](TFindFile&) {
    ended = std::chrono::steady_clock::now();
    finished = true;
  };

  try {
    finder.StartSearch();
    if (options.threaded) dispatcher.RunUntil([&] { return finished; });
  } catch (const std::exception& error) {
    writer.Flush();
    WriteText(errFd, std::string("trawlix-cli: the search failed: ") + error.what() + "\n");
    return kExitError;
  }

  writer.Flush();
  if (writer.Error() == EPIPE) return matches > 0 ? kExitMatched : kExitNothingMatched;
  if (writer.Failed()) {
    WriteText(errFd, std::string("trawlix-cli: cannot write the results: ") +
                         std::strerror(writer.Error()) + "\n");
    return kExitError;
  }
  if (options.stats) {
    const std::chrono::duration<double> seconds = ended - began;
    WriteText(errFd, SummaryLine(seconds.count(), folders, matches));
  }
  return matches > 0 ? kExitMatched : kExitNothingMatched;
}

int RunCli(const std::vector<std::string>& arguments, int outFd, int errFd) {
  const CliParseResult parsed = ParseCliArguments(arguments);
  switch (parsed.outcome) {
    case CliParseResult::Outcome::Help:
      WriteText(outFd, CliUsageText());
      return kExitMatched;
    case CliParseResult::Outcome::UsageError:
      WriteText(errFd, "trawlix-cli: " + parsed.error + "\n");
      return kExitError;
    case CliParseResult::Outcome::Search:
      break;
  }
  return RunSearch(parsed.options, outFd, errFd);
}

}  // namespace trawlix
