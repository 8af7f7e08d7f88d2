// trawlix-cli's command line: the option table and the plain record it fills
// (CliRequest.h turns that record into a search query). Parsing is pure (no file
// system, no output) so that every option can be tested alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/search/SearchQuery.h"
#include "engine/SearchCriteria.h"
#include "engine/SearchRec.h"

namespace trawlix {

// What --format writes: full paths streamed as found, the collected rows as
// the tab-separated list text, an HTML table or an .xls workbook, or each
// matching file's lines that hold the phrase.
enum class OutputFormat { Paths, List, Html, Xls, Lines };

// The --attr names, lower case, in the order of TAttributeCriteriaEx's
// properties Archive .. Temporary.
inline constexpr std::array<const char*, 11> kAttributeNames = {
    "archive",   "readonly", "hidden",       "system",     "directory", "compressed",
    "encrypted", "offline",  "reparsepoint", "sparsefile", "temporary"};

struct CliOptions {
  std::string fileName;                   // --name: masks, ";"-separated
  std::string nameRegex;                  // --name-regex: one pattern, as typed
  std::string location = ".";             // --path and positional folders, ";"-joined
  std::vector<std::string> excluded;      // --exclude, split at ";"
  std::vector<std::string> excludedPath;  // --exclude-path, one per use
  bool subfolders = true;
  std::uint16_t minLevel = 0;
  std::uint16_t maxLevel = 0;
  bool folders = false;
  AttributeDemands attributes{};  // --attr, all fsIgnore
  std::int64_t minSize = 0;
  std::int64_t maxSize = 0;
  TDateTimeCriteria timeStamps;            // --created-after .. --accessed-before
  std::string content;                     // as typed; hex digits are upper-cased
  PhraseMode encoding = PhraseMode::Text;  // Regex for --regex, whose pattern is `content`
  bool matchCase = false;
  bool wholeWord = false;
  bool wildcard = false;
  bool documents = false;  // --documents: the text of PDF, Office, EPUB, RTF files
  bool threaded = false;
  int jobs = 0;  // --jobs: threads of the walk; 0 for one per core
  bool stats = false;

  std::string rulesFile;  // --rules: the whole search comes from this file
  // --changes: compare with the last run of the rules file and print what
  // is new, changed or gone.
  bool changes = false;
  OutputFormat format = OutputFormat::Paths;
  std::string outputFile;  // --output; empty for standard output
  std::string logFile;     // --log; empty for no log
};

struct CliParseResult {
  enum class Outcome { Search, Help, Version, UsageError };
  Outcome outcome = Outcome::Search;
  CliOptions options;
  std::string error;  // one line, without the program name, for UsageError
};

// Reads the arguments that follow the program name.
CliParseResult ParseCliArguments(const std::vector<std::string>& arguments);

// The text --help prints.
std::string CliUsageText();
// The line --version prints: the program's name and version.
std::string CliVersionText();

}  // namespace trawlix
