// The option table of trawlix-cli and the checks that keep a request the
// engine would misread (an empty maximum, a folder name with ";") from running.
#include "cli/CliOptions.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>

#include "cli/CliValues.h"
#include "engine/Pcre2Pattern.h"
#include "engine/TargetSearch.h"

namespace trawlix {
namespace {

// Reads trawlix-cli's arguments in one pass, then judges them together. The loop in
// ParseCliArguments looks each option up in OptionTable and runs its handler, which checks the
// value and stores it through ParseState. Facts the options record cannot express, such as whether
// a phrase came from --content or --regex, stay in ParseState until the loop ends. Checks across
// several options, the phrase encoding and the joined folder text come after it, so they do not
// depend on the order in which options were typed. The first problem found ends parsing with a
// one-line message.
bool IsTrimmable(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// Drops blanks and control characters from both ends by narrowing the view, so the answer points
// into the caller's text and must not outlive it. Bytes from 0x80 up, as in UTF-8 letters, stay
// because IsTrimmable compares unsigned values. A text of blanks alone becomes empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsTrimmable(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsTrimmable(text.back()))
    text.remove_suffix(1);
  return text;
}

// The trimmed, non-empty items of a ";"-separated text, each once (ignoring
// case), in the order they first appear.
void AddSplitItems(std::vector<std::string>& list, std::string_view text) {
  // Items are looked up by their lower-case form, not compared one by one.
  const auto folded = [](std::string_view item) {
    // Folds A to Z only; other bytes, accented UTF-8 letters among them, must match exactly to
    // count as the same item.
    std::string key(item);
    for (char& c : key)
      c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return key;
  };
  // Seeded with what the list already holds, so a second call on the same list adds no duplicates
  // either.
  std::unordered_set<std::string> known;
  for (const std::string& existing : list)
    known.insert(folded(existing));
  std::size_t start = 0;
  // The bound includes text.size() so that the piece after the last ";" is handled too. For "a;"
  // the pieces are "a" and an empty one at start 2, which is skipped; start then becomes 3 and the
  // loop ends before substr could be given a position past the end.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = Trimmed(text.substr(start, end - start));
    // The empty test must come first, or an empty key would be recorded. The first spelling wins:
    // "*.O; *.o" leaves just "*.O".
    if (!item.empty() && known.insert(folded(item)).second) list.emplace_back(item);
    start = end + 1;
  }
}

// What the option handlers see besides the record they fill.
struct ParseState {
  // Refers to the caller's record, so handlers fill it in place and it must outlive this state.
  CliOptions& options;
  // The --path text as typed, held back because positional folders are joined to it once the line
  // is read.
  std::optional<std::string> pathText{};
  // Needed beside regexGiven because both options store into the same `content` member, which
  // cannot tell which one filled it.
  bool contentGiven = false;
  bool regexGiven = false;
  // An empty --name is accepted and leaves fileName empty, so the text alone cannot show that the
  // option was used.
  bool nameGiven = false;
  bool unicode = false;
  bool hex = false;
  // Indexes into kAttributeNames already set. --attr may be repeated, so the general duplicate
  // check passes it by and this set catches the same attribute given twice.
  std::set<std::size_t> attributesGiven{};
  // Every upper time bound as typed, checked once the line is read.
  std::vector<std::pair<std::string, DateTimeBound>> beforeBounds{};
};

using Handler = std::function<bool(ParseState&, std::string_view value, std::string* why)>;

// One row of the option table: the name to match, how the parser is to read it, and the handler
// that stores it.
struct OptionEntry {
  std::string_view name;
  // When true the value comes from after "=" or from the next argument; when false an "=" is an
  // error and the handler receives an empty view.
  bool takesValue;
  // When false a second use of the option is a usage error, so its handler need not deal with an
  // earlier value.
  bool repeatable;
  // Returns false to refuse the value and then leaves the reason in `why`, which the parser puts
  // after the option's name.
  Handler handle;
};

// Builds a handler around a pointer to member, so one lambda serves the plain switches. It can
// only turn a member on; --no-subfolders, which turns one off, has its own handler in the table.
Handler SetFlag(bool CliOptions::*member) {
  return [member](ParseState& state, std::string_view, std::string*) {
    state.options.*member = true;
    return true;
  };
}

// Builds a handler for a level option. A value ParseDepth refuses leaves the member as it was, and
// the same `why` is handed on for the reason.
Handler SetDepth(std::uint16_t CliOptions::*member) {
  return [member](ParseState& state, std::string_view value, std::string* why) {
    const auto depth = ParseDepth(value, why);
    if (depth) state.options.*member = *depth;
    return depth.has_value();
  };
}

// Works as SetDepth does, for 64-bit byte counts. A 0 gets through here; the --max-size case is
// judged after the loop.
Handler SetSize(std::int64_t CliOptions::*member) {
  return [member](ParseState& state, std::string_view value, std::string* why) {
    const auto size = ParseByteCount(value, why);
    if (size) state.options.*member = *size;
    return size.has_value();
  };
}

// Keeps just the bound's value. Whether a date or a time was typed matters for upper bounds alone,
// which SetBefore records.
Handler SetAfter(TDateTime TDateTimeCriteria::*member) {
  return [member](ParseState& state, std::string_view value, std::string* why) {
    const auto bound = ParseDateTimeBound(value, why);
    if (bound) state.options.timeStamps.*member = bound->value;
    return bound.has_value();
  };
}

// Also remembers the bound with its hasDate and hasTime flags, because the stored number cannot
// tell a date alone from that date at 00:00. ProblemWithCombination reads the list later and uses
// `option` in its message. The view is captured as it is, so it must refer to text that lasts as
// long as the table, as the literals there do.
Handler SetBefore(TDateTime TDateTimeCriteria::*member, std::string_view option) {
  return [member, option](ParseState& state, std::string_view value, std::string* why) {
    const auto bound = ParseDateTimeBound(value, why);
    if (!bound) return false;
    state.options.timeStamps.*member = bound->value;
    state.beforeBounds.emplace_back(std::string(option), *bound);
    return true;
  };
}

// Splits NAME=yes or NAME=no at the first "=" and stores the answer at the name's position in
// kAttributeNames. For "hidden=no" the name is "hidden", its index is 2, and attributes[2] becomes
// fsUnset. Names and answers are compared with their case.
bool SetAttribute(ParseState& state, std::string_view value, std::string* why) {
  const std::size_t equals = value.find('=');
  const std::string_view name = value.substr(0, equals);
  const auto known = std::find_if(kAttributeNames.begin(), kAttributeNames.end(),
                                  [&](const char* each) { return name == each; });
  // Without an "=" substr(0, npos) yields the whole text, so a bare "hidden" would be found in the
  // table; the npos test is what refuses it.
  if (equals == std::string_view::npos || known == kAttributeNames.end()) {
    *why = Quoted(value) + " is not NAME=yes or NAME=no with NAME one of archive, readonly, " +
           "hidden, system, directory, compressed, encrypted, offline, reparsepoint, " +
           "sparsefile, temporary";
    return false;
  }
  const std::string_view answer = value.substr(equals + 1);
  if (answer != "yes" && answer != "no") {
    *why = Quoted(value) + " must end in =yes or =no";
    return false;
  }
  const auto index = static_cast<std::size_t>(known - kAttributeNames.begin());
  // insert reports false for an index already present, so "hidden=yes" followed by "hidden=no" is
  // an error and not a silent override.
  if (!state.attributesGiven.insert(index).second) {
    *why = Quoted(std::string(name)) + " is given more than once";
    return false;
  }
  state.options.attributes[index] =
      answer == "yes" ? TFileAttributeStatus::fsSet : TFileAttributeStatus::fsUnset;
  return true;
}

// Refuses an empty name, since an empty rulesFile, outputFile or logFile later means that the
// option was not given.
Handler SetFileName(std::string CliOptions::*member) {
  return [member](ParseState& state, std::string_view value, std::string* why) {
    if (value.empty()) *why = "the file name is empty";
    state.options.*member = std::string(value);
    return !value.empty();
  };
}

// A pattern is checked as it is read, so a bad one stops the run with the
// engine's message before any folder is opened.
bool IsCompilingPattern(std::string_view value, std::string* why) {
  // An empty pattern would compile and match everywhere, so it has to be refused separately.
  if (value.empty()) {
    *why = "the pattern is empty";
    return false;
  }
  // CheckRegex answers an error or nothing, so a value here means the pattern failed.
  if (const auto error = CheckRegex(value)) {
    *why = "the pattern " + Quoted(value) + " does not compile: " + error->Text();
    return false;
  }
  return true;
}

// Accepts exactly the listed words, in lower case, and leaves the format untouched when none fits.
// A new OutputFormat needs a row here, its word in the message below and a line in the usage text.
bool SetFormat(ParseState& state, std::string_view value, std::string* why) {
  static constexpr std::pair<std::string_view, OutputFormat> kFormats[] = {
      {"paths", OutputFormat::Paths},
      {"list", OutputFormat::List},
      {"html", OutputFormat::Html},
      {"xls", OutputFormat::Xls},
      {"lines", OutputFormat::Lines}};
  for (const auto& [name, format] : kFormats) {
    if (value == name) {
      state.options.format = format;
      return true;
    }
  }
  *why = Quoted(value) + " is not one of paths, list, html, xls, lines";
  return false;
}

// The options a rules file leaves to the command line: where and how the
// results go, and how the walk runs. Everything else is the file's to say.
bool GoesWithRules(std::string_view option) {
  // An option added to the table is refused together with --rules until it is listed here as well.
  static constexpr std::string_view kAllowed[] = {"--rules", "--format",   "--output", "--log",
                                                  "--stats", "--threaded", "--jobs",   "--changes"};
  return std::find(std::begin(kAllowed), std::end(kAllowed), option) != std::end(kAllowed);
}

// The log describes one kind of time stamp, as the window's date page
// chooses one; bounds on two kinds could not be told apart there.
int TimeStampKindsUsed(const CliOptions& o) {
  // A kind counts once however many of its bounds are set, and 0 stands for no bound.
  // Created-after with created-before gives 1; created-after with modified-before gives 2.
  const TDateTimeCriteria& t = o.timeStamps;
  const bool used[] = {t.CreatedAfter != 0 || t.CreatedBefore != 0,
                       t.ModifiedAfter != 0 || t.ModifiedBefore != 0,
                       t.AccessedAfter != 0 || t.AccessedBefore != 0};
  return static_cast<int>(std::count(std::begin(used), std::end(used), true));
}

// Built on the first call and kept for the rest of the program, which lets the parser hold views
// of the names and iterators into the table. Names must be unique, as the lookup stops at the
// first match; otherwise the order of rows has no effect.
const std::vector<OptionEntry>& OptionTable() {
  static const std::vector<OptionEntry> table = {
      {"--name", true, false,
       [](ParseState& s, std::string_view v, std::string*) {
         s.options.fileName = std::string(Trimmed(v));
         s.nameGiven = true;
         return true;
       }},
      {"--name-regex", true, false,
       [](ParseState& s, std::string_view v, std::string* why) {
         s.options.nameRegex = std::string(v);
         return IsCompilingPattern(v, why);
       }},
      {"--path", true, false,
       [](ParseState& s, std::string_view v, std::string* why) {
         // The split serves just to see whether there is a folder at all. The text is kept as
         // typed, with its separators and its "<" and ">" markers, for the location.
         const bool namesFolders = !SplitList(std::string(v), /*ignoreCase=*/false).empty();
         if (!namesFolders) *why = Quoted(v) + " names no folder";
         s.pathText = std::string(v);
         return namesFolders;
       }},
      {"--exclude", true, false,
       [](ParseState& s, std::string_view v, std::string*) {
         AddSplitItems(s.options.excluded, v);
         return true;
       }},
      {"--exclude-path", true, true,
       [](ParseState& s, std::string_view v, std::string* why) {
         // An empty prefix would be a prefix of every folder.
         if (v.empty()) *why = "an empty prefix would exclude every subfolder";
         // Taken whole, not split at ";", so a prefix may contain that character; several prefixes
         // need several uses of the option.
         if (!v.empty()) s.options.excludedPath.emplace_back(v);
         return !v.empty();
       }},
      {"--no-subfolders", false, false,
       [](ParseState& s, std::string_view, std::string*) {
         s.options.subfolders = false;
         return true;
       }},
      {"--min-level", true, false, SetDepth(&CliOptions::minLevel)},
      {"--max-level", true, false, SetDepth(&CliOptions::maxLevel)},
      {"--folders", false, false, SetFlag(&CliOptions::folders)},
      {"--attr", true, true, SetAttribute},
      {"--min-size", true, false, SetSize(&CliOptions::minSize)},
      {"--max-size", true, false, SetSize(&CliOptions::maxSize)},
      {"--created-after", true, false, SetAfter(&TDateTimeCriteria::CreatedAfter)},
      {"--created-before", true, false,
       SetBefore(&TDateTimeCriteria::CreatedBefore, "--created-before")},
      {"--modified-after", true, false, SetAfter(&TDateTimeCriteria::ModifiedAfter)},
      {"--modified-before", true, false,
       SetBefore(&TDateTimeCriteria::ModifiedBefore, "--modified-before")},
      {"--accessed-after", true, false, SetAfter(&TDateTimeCriteria::AccessedAfter)},
      {"--accessed-before", true, false,
       SetBefore(&TDateTimeCriteria::AccessedBefore, "--accessed-before")},
      {"--content", true, false,
       [](ParseState& s, std::string_view v, std::string* why) {
         if (v.empty()) *why = "the phrase is empty";
         s.options.content = std::string(v);
         s.contentGiven = true;
         return !v.empty();
       }},
      {"--regex", true, false,
       [](ParseState& s, std::string_view v, std::string* why) {
         // Shares `content` with --content. If both are typed the later one overwrites the
         // earlier, but both flags are then set and ProblemWithCombination refuses the line.
         s.options.content = std::string(v);
         s.regexGiven = true;
         return IsCompilingPattern(v, why);
       }},
      {"--unicode", false, false,
       [](ParseState& s, std::string_view, std::string*) {
         // Just noted here: the encoding is settled after the loop, so --unicode may stand before
         // or after --content.
         s.unicode = true;
         return true;
       }},
      {"--hex", false, false,
       [](ParseState& s, std::string_view, std::string*) {
         s.hex = true;
         return true;
       }},
      {"--match-case", false, false, SetFlag(&CliOptions::matchCase)},
      {"--whole-word", false, false, SetFlag(&CliOptions::wholeWord)},
      {"--wildcard", false, false, SetFlag(&CliOptions::wildcard)},
      {"--documents", false, false, SetFlag(&CliOptions::documents)},
      {"--threaded", false, false, SetFlag(&CliOptions::threaded)},
      {"--stats", false, false, SetFlag(&CliOptions::stats)},
      {"--jobs", true, false,
       [](ParseState& s, std::string_view v, std::string* why) {
         // Borrows the depth parser for a plain number. No reason is asked of it, because the
         // message below names the range that applies to threads.
         const auto jobs = ParseDepth(v, nullptr);
         // More threads than this only queue on the same disks.
         if (!jobs || *jobs < 1 || *jobs > 256) {
           *why = Quoted(v) + " is not a number of threads (1 to 256)";
           return false;
         }
         s.options.jobs = *jobs;
         return true;
       }},
      {"--rules", true, false, SetFileName(&CliOptions::rulesFile)},
      {"--changes", false, false, SetFlag(&CliOptions::changes)},
      {"--format", true, false, SetFormat},
      {"--output", true, false, SetFileName(&CliOptions::outputFile)},
      {"--log", true, false, SetFileName(&CliOptions::logFile)},
  };
  return table;
}

// A folder named on the command line must survive the ";"-separated
// location text unchanged: no separator inside, nothing that trimming or the
// leading recursion markers "<" and ">" would alter.
std::optional<std::string> LocationItemFor(const std::string& folder, std::string* why) {
  // Must come before the front() and back() calls further down, which need at least one character.
  // An empty argument on the command line ends up here.
  if (folder.empty()) {
    *why = "an empty folder name was given";
    return std::nullopt;
  }
  if (folder.find(';') != std::string::npos) {
    *why = "the folder " + Quoted(folder) + " contains ';', which separates folders";
    return std::nullopt;
  }
  // Refused and not trimmed, because a trimmed name would point to a different folder than the one
  // typed.
  if (IsTrimmable(folder.front()) || IsTrimmable(folder.back())) {
    *why = "the folder " + Quoted(folder) + " begins or ends with a blank or control character";
    return std::nullopt;
  }
  // The prefix keeps the name the same folder while hiding its first character from the marker
  // rule: "<docs" becomes "./<docs". Text given with --path does not pass through here, so its
  // markers keep their meaning.
  if (folder.front() == '<' || folder.front() == '>') return "./" + folder;
  return folder;
}

// Checks that need the whole command line; answers the first problem found.
std::optional<std::string> ProblemWithCombination(const ParseState& state) {
  // Relies on the handlers having refused empty phrases and patterns, so a non-empty nameRegex
  // means --name-regex was given.
  const CliOptions& o = state.options;
  if (state.unicode && state.hex) return "--unicode and --hex exclude each other";
  if (state.nameGiven && !o.nameRegex.empty()) {
    return "--name and --name-regex exclude each other";
  }
  // --match-case and --whole-word are left out of this list because they apply to a pattern too.
  // The second list has them, since without any phrase they would have no effect.
  if (state.regexGiven) {
    const std::pair<bool, const char*> plainOnly[] = {{state.contentGiven, "--content"},
                                                      {state.unicode, "--unicode"},
                                                      {state.hex, "--hex"},
                                                      {o.wildcard, "--wildcard"},
                                                      {o.documents, "--documents"}};
    for (const auto& [given, name] : plainOnly) {
      if (given) return std::string(name) + " cannot be combined with --regex";
    }
  } else if (!state.contentGiven) {
    const std::pair<bool, const char*> contentOnly[] = {
        {state.unicode, "--unicode"},  {state.hex, "--hex"},       {o.matchCase, "--match-case"},
        {o.wholeWord, "--whole-word"}, {o.wildcard, "--wildcard"}, {o.documents, "--documents"}};
    for (const auto& [given, name] : contentOnly) {
      if (given) return std::string(name) + " applies only together with --content";
    }
  }
  // Folders are left out unless --folders lets them in, so this alone
  // could never match anything.
  if (o.attributes[4] == TFileAttributeStatus::fsSet && !o.folders) {
    return "--attr directory=yes needs --folders, as folders are otherwise left out";
  }
  // Compared only when both are above 0, as 0 means no limit. A minimum of 10 with no maximum
  // passes; 10 with a maximum of 5 does not. Equal values are allowed.
  if (o.minSize > 0 && o.maxSize > 0 && o.minSize > o.maxSize) {
    return "--min-size " + std::to_string(o.minSize) + " is larger than --max-size " +
           std::to_string(o.maxSize);
  }
  // No test of minLevel against 0 is needed, since 0 can never exceed a maximum that is above 0.
  if (o.maxLevel > 0 && o.minLevel > o.maxLevel) {
    return "--min-level " + std::to_string(o.minLevel) + " is deeper than --max-level " +
           std::to_string(o.maxLevel);
  }
  // A bound whose value is 0 or a whole number reads as "no bound" or "the
  // whole day"; for an upper bound that typed midnight both would let
  // through files the user meant to leave out.
  for (const auto& [name, bound] : state.beforeBounds) {
    // The whole part of the value is the day and the fraction the time, so a value equal to its
    // truncation is midnight: 45000.0 is, 45000.5 is noon. hasTime keeps a date typed alone, which
    // is also a whole number, out of this case.
    const bool midnight = bound.hasTime && bound.value == static_cast<std::int64_t>(bound.value);
    if (midnight && !bound.hasDate) {
      return name + " 00:00 would match only files written exactly at midnight; give a later time";
    }
    if (midnight) {
      return name + " with the time 00:00 would include that whole day; give the previous day " +
             "with 23:59:59, or the date alone to include the day";
    }
  }
  return std::nullopt;
}

}  // namespace

// Runs in stages: the loop over the arguments, the rules that concern --rules, --changes, --format
// and --log, the combination checks, the encoding, and last the location. Each stage may rely on
// the ones before it, so a new check belongs after whatever sets the values it reads.
CliParseResult ParseCliArguments(const std::vector<std::string>& arguments) {
  CliParseResult result;
  ParseState state{result.options};
  // Holds the table's names, not views of the arguments, so "--name=a" and "--name" count as the
  // same option.
  std::set<std::string_view> seen;
  std::vector<std::string> positional;
  // The record has 0 both for no --max-size and for a typed 0; this flag tells the two apart.
  bool maxSizeGiven = false;
  // In the order typed, so the message about --rules names the first option that does not go with
  // it.
  std::vector<std::string_view> given;

  // Returns a copy of the result, which still holds the options stored so far; the outcome decides
  // whether they may be used.
  const auto fail = [&result](std::string message) {
    result.outcome = CliParseResult::Outcome::UsageError;
    result.error = std::move(message);
    return result;
  };

  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument are taken as folders. The empty() test guards argument[0],
    // and after "--" even a name such as "-old" counts as a folder.
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Answers at once, so whatever follows is not read and the combination checks do not run. An
    // error earlier on the line has already ended the parse by then.
    if (argument == "--help" || argument == "-h") {
      result.outcome = CliParseResult::Outcome::Help;
      return result;
    }
    if (argument == "--version") {
      result.outcome = CliParseResult::Outcome::Version;
      return result;
    }
    // Splits at the first "=" so the value may hold more of them: "--attr=hidden=yes" gives the
    // name "--attr" and the value "hidden=yes". Without one, substr takes the whole argument as
    // the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const auto& table = OptionTable();
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [&](const OptionEntry& each) { return each.name == name; });
    if (entry == table.end()) return fail("unknown option " + Quoted(name));
    if (!entry->repeatable && !seen.insert(entry->name).second) {
      return fail(std::string(entry->name) + " is given more than once");
    }
    std::string_view value;
    if (entry->takesValue) {
      if (equals != std::string::npos) {
        value = std::string_view(argument).substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, so "--content --hex" searches for the
        // text "--hex". Advancing i keeps it from being read again as an option.
        value = arguments[++i];
      } else {
        return fail(std::string(entry->name) + " needs a value");
      }
    } else if (equals != std::string::npos) {
      return fail(std::string(entry->name) + " takes no value");
    }
    std::string why;
    // The value is a view into `arguments`, which is why handlers copy what they keep.
    if (!entry->handle(state, value, &why)) return fail(std::string(entry->name) + ": " + why);
    given.push_back(entry->name);
    if (entry->name == "--max-size") maxSizeGiven = true;
  }

  CliOptions& options = result.options;
  if (!options.rulesFile.empty()) {
    // find_if_not gives the first option that GoesWithRules does not allow, or the end when all of
    // them fit.
    const auto conflicting = std::find_if_not(given.begin(), given.end(), GoesWithRules);
    if (conflicting != given.end()) {
      return fail(std::string(*conflicting) +
                  " cannot be combined with --rules, which holds the whole search");
    }
    if (!positional.empty()) {
      return fail("folder arguments cannot be combined with --rules, which names its own folders");
    }
  }
  if (options.changes && options.rulesFile.empty()) {
    return fail("--changes needs --rules FILE: the last run is remembered per rules file");
  }
  // Compares the format's value, not its use, so a typed "--format paths" is accepted as the
  // default it repeats.
  if (options.changes && (options.format != OutputFormat::Paths || !options.outputFile.empty())) {
    return fail(
        "--changes writes its own lines to standard output; --format and --output "
        "cannot go with it");
  }
  if (options.format == OutputFormat::Xls && options.outputFile.empty()) {
    return fail("--format xls needs --output FILE: a workbook is not written to standard output");
  }
  // With --rules the phrase would come from the rules file, which is not read here, so the test
  // applies to plain command lines alone.
  if (options.format == OutputFormat::Lines && options.rulesFile.empty() &&
      options.content.empty()) {
    return fail("--format lines needs --content or --regex: without a phrase there are no lines");
  }
  if (!options.logFile.empty() && TimeStampKindsUsed(options) > 1) {
    return fail("--log describes time bounds of one kind only (created, modified or accessed)");
  }

  // The engine reads a maximum of 0 as "no maximum", so a search for empty
  // files would list every file instead.
  if (maxSizeGiven && result.options.maxSize == 0) {
    return fail("--max-size: must be 1 or more (the engine reads 0 as no maximum)");
  }
  // Must precede the encoding choice below, which depends on --regex, --hex and --unicode no
  // longer being able to occur together.
  if (const auto problem = ProblemWithCombination(state)) return fail(*problem);

  if (state.regexGiven) {
    options.encoding = PhraseMode::Regex;
  } else if (state.hex) {
    std::string why;
    // Done after the loop because --hex may follow --content. The digits replace the typed text,
    // so later users of `content` see the normalized form.
    const auto digits = NormalizeHexDigits(options.content, &why);
    if (!digits) return fail("--content: " + why);
    options.content = *digits;
    options.encoding = PhraseMode::Hex;
  } else if (state.unicode) {
    options.encoding = PhraseMode::Unicode;
  }

  // Starts from the --path text and appends the positional folders in order: "--path a b c" gives
  // "a;b;c". The separator is added only when something already stands before it.
  std::string location = state.pathText.value_or("");
  for (const std::string& folder : positional) {
    std::string why;
    const auto item = LocationItemFor(folder, &why);
    if (!item) return fail(why);
    location += location.empty() ? *item : ";" + *item;
  }
  // With neither --path nor a folder argument the current folder is searched.
  options.location = location.empty() ? "." : location;
  return result;
}

// A raw literal keeps line breaks and quotes as typed and ends at the first closing parenthesis
// directly followed by a double quote, so the help text must not contain that pair. The text is
// not built from OptionTable: an option added or changed there has to be described here by hand.
std::string CliUsageText() {
  return R"(Usage: trawlix-cli [OPTION]... [FOLDER]...
Search FOLDERs (default: the current folder) and print the full path of
every match, one per line, in the order found.

Names and places
  --name MASKS           file-name masks separated by ";": "*" any run,
                         "?" one character, any case (default: every name)
  --path FOLDERS         folders separated by ";"; a leading "<" searches
                         that folder alone, ">" with its subfolders;
                         FOLDER arguments are added to these
  --name-regex PATTERN   only names that contain a match of the regular
                         expression PATTERN (PCRE syntax, any case);
                         instead of --name
  --exclude MASKS        leave out entries matching these masks (";"-
                         separated); a mask may start with the tail of
                         its folder, as in "build/*.o"
  --exclude-path PREFIX  do not enter subfolders whose path starts with
                         PREFIX (may be repeated)
  --no-subfolders        search only the named folders themselves
  --min-level N          report only from depth N on (a named folder is 1)
  --max-level N          enter subfolders only above depth N (0: no limit)
  --folders              report folders as well as files

Attributes, size and time
  --attr NAME=yes|no     require an attribute to be set or clear (may be
                         repeated); NAME is one of archive, readonly,
                         hidden, system, directory, compressed, encrypted,
                         offline, reparsepoint, sparsefile, temporary
  --min-size BYTES       at least BYTES bytes
  --max-size BYTES       at most BYTES bytes (1 or more)
  --created-after T      T is YYYY-MM-DD (the whole day), HH:MM[:SS] (a
  --created-before T     time of day on any date) or "YYYY-MM-DD HH:MM",
  --modified-after T     in local time; a bound includes its own day or
  --modified-before T    instant
  --accessed-after T
  --accessed-before T

Content
  --content TEXT         only files that contain TEXT (any case by default)
  --unicode              look for TEXT as UTF-16 little-endian text
  --hex                  TEXT is hexadecimal digits, two per byte
  --match-case           compare letters with their case
  --whole-word           no letter or digit may touch the phrase (or match)
  --wildcard             "?" in the phrase stands for any byte
  --regex PATTERN        only files with a match of the regular expression
                         PATTERN (PCRE syntax, on the file's bytes; "^"
                         and "$" match at line ends); --match-case and
                         --whole-word apply; instead of --content
  --documents            look in the text of PDF, Word/Excel/PowerPoint,
                         OpenDocument, EPUB and RTF files, not their bytes
                         (a --hex phrase stays on the bytes); a document
                         that cannot be read is no match, and --log and
                         --stats name or count it

Rules files
  --rules FILE           run the search a .rules file describes (as saved
                         by the window); only --format, --output, --log,
                         --stats, --threaded, --jobs and --changes may
                         go with it
  --changes              with --rules: compare with the last run of the
                         same rules file and print "new", "changed" (size
                         or last change differ) or "gone", a TAB and the
                         path, for each row that differs; the run is then
                         kept for the next comparison in
                         $XDG_STATE_HOME/trawlix/runs (~/.local/state)

Output
  --format paths         full paths as found, one per line (the default)
  --format list          every row's name, location, size and last change,
                         TAB-separated, after a header line (CR LF ends)
  --format html          the same rows as an HTML table
  --format xls           the same rows as an .xls workbook (needs --output)
  --format lines         each line that holds the phrase or a match, as
                         PATH:LINE:TEXT (like grep -n; the text as UTF-8,
                         hits marked on a terminal); needs a phrase
  --output FILE          write the results to FILE instead of standard
                         output; a file is replaced only once complete,
                         a device or FIFO is written in place
  --log FILE             write the search log (criteria, one line per
                         match, start and end) to FILE

Running
  --threaded             walk the folders on a worker thread
  --jobs N               use N threads: helpers read folders and files
                         ahead of the walk, which reports in the same
                         order; 1 walks on one thread (default: one
                         per processor core)
  --stats                print a summary (seconds, folders, matches) on
                         standard error
  -h, --help             print this help
  --version              print the program's version

Exit status: 0 when something matched, 1 when nothing did, 2 on an error.
)";
}

// TRAWLIX_VERSION must expand to a string literal, since the three pieces are joined at compile
// time.
std::string CliVersionText() {
  return "trawlix-cli " TRAWLIX_VERSION "\n";
}

}  // namespace trawlix
