// Runs the command line's request through the search session and delivers
// its matches to the result writer (or the collected rows), then the log and
// the summary line. The match handler runs on the worker in a threaded
// search; the event lock serialises it, so neither the writer nor the rows
// need a lock of their own.
#include "cli/CliRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "cli/ChangesOutput.h"
#include "cli/CliRequest.h"
#include "cli/CollectedRowsOutput.h"
#include "cli/HitLinesOutput.h"
#include "cli/PendingOutputFile.h"
#include "cli/ResultWriter.h"
#include "core/search/FoundFileList.h"
#include "core/search/SearchRequest.h"
#include "core/search/SearchSession.h"
#include "core/search/SearchSummary.h"
#include "engine/Dispatcher.h"

namespace trawlix {
namespace {

namespace fs = std::filesystem;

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

bool NameSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  std::error_code ignored;
  return fs::absolute(a, ignored).lexically_normal() == fs::absolute(b, ignored).lexically_normal();
}

// A file the run is to write must not be one it reads or writes otherwise,
// and its folder must exist: found out before the search rather than after.
std::optional<std::string> ProblemWithFiles(const CliOptions& options) {
  const std::pair<const std::string*, const char*> written[] = {{&options.outputFile, "--output"},
                                                                {&options.logFile, "--log"}};
  for (const auto& [file, option] : written) {
    if (file->empty()) continue;
    if (!options.rulesFile.empty() && NameSameFile(*file, options.rulesFile)) {
      return std::string(option) + " names the rules file '" + options.rulesFile +
             "', which would be overwritten";
    }
    struct stat status {};
    if (::stat(file->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      return std::string(option) + ": '" + *file + "' is a folder";
    }
    const fs::path folder = fs::path(*file).parent_path();
    if (!folder.empty() && (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))) {
      return std::string(option) + ": there is no folder '" + folder.string() + "'";
    }
  }
  if (!options.outputFile.empty() && !options.logFile.empty() &&
      NameSameFile(options.outputFile, options.logFile)) {
    return "--output and --log name the same file";
  }
  return std::nullopt;
}

std::string RulesNoteText(RequestNote note) {
  switch (note) {
    case RequestNote::MinSizeNotANumber:
      return "the minimum size is not a number; searching without a minimum";
    case RequestNote::MaxSizeNotANumber:
      return "the maximum size is not a number; searching with a maximum of 0 KB";
  }
  return {};
}

// The search the options ask for, or the one their rules file describes,
// read the way opening it in the window would. Nothing after printing why
// the file cannot be used.
std::optional<SearchRequest> RequestFor(const CliOptions& options, int errFd) {
  if (options.rulesFile.empty()) return SearchRequestFromOptions(options);
  const QString path = QFile::decodeName(options.rulesFile.c_str());
  RulesFileRequest rules = SearchRequestFromRulesFile(path, CurrentSearchRequestContext());
  if (!rules.Request) {
    WriteText(errFd, "trawlix-cli: " + rules.Error.toStdString() + "\n");
    return std::nullopt;
  }
  // A pattern the file holds is checked before anything is searched, as
  // one given on the command line is.
  if (const auto error = QueryPatternError(rules.Request->Query)) {
    WriteText(errFd, "trawlix-cli: " + options.rulesFile + ": " + *error + "\n");
    return std::nullopt;
  }
  for (const RequestNote note : rules.Request->Notes) {
    WriteText(errFd, "trawlix-cli: " + options.rulesFile + ": " + RulesNoteText(note) + "\n");
  }
  if (options.threaded) rules.Request->Query.Run.Threaded = true;
  return rules.Request;
}

}  // namespace

int RunSearch(const CliOptions& options, int outFd, int errFd) {
  if (const auto problem = ProblemWithFiles(options)) {
    WriteText(errFd, "trawlix-cli: " + *problem + "\n");
    return kExitError;
  }
  const bool logging = !options.logFile.empty();
  // Paths, the list text and HTML go out as they are found (and a reader
  // that went away ends the walk); an .xls workbook needs every row first.
  // --changes compares the whole result with the last run, so it collects.
  const bool streamsRows = !options.changes && StreamedRowsOutput::CanStream(options.format);
  const bool hitLines = options.format == OutputFormat::Lines;
  const bool streams =
      !options.changes && (options.format == OutputFormat::Paths || streamsRows || hitLines);

  std::optional<SearchRequest> request = RequestFor(options, errFd);
  if (!request) return kExitError;
  if (hitLines && request->Criteria.Content.Phrase().empty()) {
    WriteText(errFd, "trawlix-cli: --format lines: the rules file '" + options.rulesFile +
                         "' looks for no phrase, so there are no lines to show\n");
    return kExitError;
  }
  // The log is the command line's to ask for, whatever a rules file says.
  request->Query.Run.CreateLog = logging;

  PendingOutputFile outputFile;
  int resultFd = outFd;
  if (streams && !options.outputFile.empty()) {
    std::string why;
    if (!outputFile.Open(options.outputFile, &why)) {
      WriteText(errFd, "trawlix-cli: " + why + "\n");
      return kExitError;
    }
    resultFd = outputFile.Fd();
  }
  ResultWriter writer(resultFd);
  StreamedRowsOutput streamed(options.format, writer);
  // Hits are marked only for a person reading a terminal, not in a file or pipe.
  const bool colour = resultFd == outFd && ::isatty(outFd) == 1;
  HitLinesOutput lines(request->Criteria.Content, request->Query.Mode, writer, colour);
  FoundFileList rows(CliRowFormat());

  QueueDispatcher dispatcher;
  bool finished = false;
  SearchSessionEvents events;
  SearchSession* running = nullptr;
  events.Match = [&](const std::string& folder, const TSearchRec& entry, const TMatchInfo&) {
    if (!streams) {
      rows.Append(folder, entry);
      return;
    }
    // A reader that went away (| head) or a full disk: nothing more can be
    // delivered, so the rest of the walk would be wasted.
    const bool delivered = streamsRows ? streamed.Add(folder, entry)
                           : hitLines  ? lines.Add(folder, entry.Name)
                                       : writer.WriteLine(folder, entry.Name);
    if (!delivered) running->Stop();
  };
  events.Finish = [&] { finished = true; };
  SearchSessionOptions run;
  run.Jobs = options.jobs;
  // Plain paths need no sizes, times or attributes, unless the log records them.
  run.MatchDetailsWanted =
      (options.format != OutputFormat::Paths && !hitLines) || logging || options.changes;
  SearchSession session(&dispatcher, std::move(events), std::move(run));
  running = &session;
  session.Prepare(*request, LogSettingsForRun(request->Query.Run));

  try {
    // A header that cannot be written leaves the writer failed: the first
    // match then stops the walk, and the error is reported below.
    if (streamsRows) streamed.Start();
    session.Start();
    if (session.IsThreaded()) dispatcher.RunUntil([&] { return finished; });
  } catch (const std::exception& error) {
    writer.Flush();
    WriteText(errFd, std::string("trawlix-cli: the search failed: ") + error.what() + "\n");
    return kExitError;
  }

  // A mistyped or unreadable folder deserves a word; the others were searched.
  const std::string note = UnsearchedLocationsNote(session.UnsearchedLocations());
  if (!note.empty()) WriteText(errFd, "trawlix-cli: " + note + "\n");

  // The results first, then the log, which also records a failed delivery.
  const std::uint32_t matches = session.MatchCount();
  int status = matches > 0 ? kExitMatched : kExitNothingMatched;
  bool quietEnd = false;
  std::string failure;
  if (streams) {
    if (streamsRows && !writer.Failed()) streamed.Finish();
    writer.Flush();
    if (writer.Error() == EPIPE) {
      quietEnd = true;
    } else if (writer.Failed()) {
      failure = std::string("cannot write the results: ") + std::strerror(writer.Error());
    } else if (!options.outputFile.empty()) {
      outputFile.Commit(&failure);
    }
  } else {
    const OutputResult written =
        options.changes ? WriteRunChanges(rows, options.rulesFile, outFd, errFd, options.stats)
                        : WriteCollectedRows(rows, options.format, options.outputFile, outFd);
    if (written.Errno == EPIPE) {
      quietEnd = true;
    } else if (!written.Written) {
      failure = written.Error;
    }
  }
  if (!failure.empty()) {
    WriteText(errFd, "trawlix-cli: " + failure + "\n");
    status = kExitError;
  }

  int error = 0;
  if (!session.SaveLog(options.logFile, &error)) {
    WriteText(errFd, "trawlix-cli: cannot write the log '" + options.logFile +
                         "': " + std::strerror(error) + "\n");
    status = kExitError;
  }
  if (quietEnd || status == kExitError) return status;
  if (options.stats) {
    WriteText(errFd,
              SearchSummary(session.SummaryInput(static_cast<int>(matches))).toStdString() + "\n");
  }
  return status;
}

int RunCli(const std::vector<std::string>& arguments, int outFd, int errFd) {
  const CliParseResult parsed = ParseCliArguments(arguments);
  switch (parsed.outcome) {
    case CliParseResult::Outcome::Help:
      WriteText(outFd, CliUsageText());
      return kExitMatched;
    case CliParseResult::Outcome::Version:
      WriteText(outFd, CliVersionText());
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
