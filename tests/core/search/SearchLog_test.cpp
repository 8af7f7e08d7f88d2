// The search log: a real search over a fixture tree logged step by step, the
// criteria lines for the window's states, the match fields, the end lines and
// the file that replaces the previous log.
#include "core/search/SearchLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "core/search/SearchRequest.h"
#include "engine/FindFile.h"
#include "platform/AtomicFile.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using Lines = std::vector<std::string>;

// 5 November 2023, 14:07:58 and 14:08:02 local time.
const TDateTime kStart = *EncodeDate(2023, 11, 5) + *EncodeTime(14, 7, 58, 0);
// Four seconds after kStart and across a change of minute, so a start time logged in place of the
// end time would be noticed.
const TDateTime kEnd = *EncodeDate(2023, 11, 5) + *EncodeTime(14, 8, 2, 0);

class SearchLogTest : public ::testing::Test {
 protected:
  // Dates in the log follow these formats, and the expected lines are written for them. Setting
  // them before each test keeps a machine's own settings out of the comparison.
  void SetUp() override { ApplyDateTimeFormats("dd/mm/yyyy", "hh:mm:ss"); }

  // `count` is cut at the end of the list, but `from` is not checked and must not exceed the
  // number of lines. Callers that count back from the end need at least that many lines.
  static Lines Slice(const Lines& lines, std::size_t from, std::size_t count) {
    return Lines(lines.begin() + from, lines.begin() + std::min(lines.size(), from + count));
  }

  // A fixed description, so that the environment lines do not depend on the machine running the
  // tests.
  const OSDescriptionText system_{"Test OS 1", "6.1.0 x86_64"};
};

TEST_F(SearchLogTest, RealSearchIsLoggedInOrder) {
  testing::TempTree tree;
  const std::string root = tree.Root();
  tree.File("a.txt", "hello");
  // A name that starts with a dot is reported as hidden, which adds 0x02 to the archive bit 0x20
  // and gives the 22 expected below.
  tree.File(".hidden", "");
  tree.Folder("sub");
  // 3000 bytes are 0xBB8, the size expected in the match line.
  tree.File("sub/b.txt", std::string(3000, 'b'));
  {
    // A sparse 5 GiB file: its size needs nine hexadecimal digits.
    const int fd = ::open(tree.Path("big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // This sets the length without writing data, so the file takes almost no room on disk. 5 << 30
    // is 0x140000000.
    ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
    ::close(fd);
  }

  SearchFormState form;
  // The criteria block takes the name from the form without the blanks around it, so the log shows
  // "*".
  form.FileNameText = "  *  ";
  form.SmartSearch = false;
  form.LocationText = QString::fromStdString(root);
  TFindFile findFile;
  // The form only feeds the log here, while the engine runs on these criteria. Both are filled by
  // hand and have to describe the same search.
  findFile.Criteria.Files.FileName = "*";
  findFile.Criteria.Files.Location = root;
  findFile.Criteria.Files.Subfolders = true;
  SearchLogSettings settings;
  settings.Threaded = false;
  settings.CheckForUpdates = true;
  settings.RememberNamesAndPaths = true;
  settings.RememberCheckboxes = true;
  settings.HotKey = true;
  settings.ContextMenu = true;
  settings.Language = "English";

  SearchLog log;
  // Each call appends its lines at the end, so the order of the calls is the order of the log:
  // begin, criteria, settings, matches, end.
  log.LogBegin("0.1.0", system_);
  log.LogCriteria(QueryFromForm(form, {}), findFile.Criteria);
  log.LogSettings(settings, kStart);
  std::vector<std::string> matched;  // relative paths in match order
  findFile.OnFileMatch = [&](TFindFile&, const std::string& folder, const TSearchRec& entry,
                             const TMatchInfo& info) {
    log.LogMatch(folder, entry, info);
    // Both `folder` and `root` end with a slash, so this gives "a.txt" for a file at the top and
    // "sub/b.txt" below it.
    matched.push_back(folder.substr(root.size()) + entry.Name);
  };
  // The match callback runs inside this call, so `matched` is complete when it returns and the end
  // lines follow the last match.
  findFile.StartSearch();
  log.LogEnd(findFile.StopRequested(), kEnd);

  // The version 0.1.0 is filled up to four parts. The attribute lines all read "irrelevant"
  // because the form's boxes were not touched.
  const Lines expectedHead = {
      "KVO Debug LOG file (Rel. 1.2)",
      "",
      "Environment:",
      "- Trawlix 0.1.0.0",
      "- Test OS 1, version 6.1.0 x86_64",
      "",
      "Criteria: ",
      "- File Name=\"*\"",
      "- Smart Search: no",
      "- Location=\"" + root + "\"",
      "- Subfolders: yes",
      "- Exclude: no",
      "- Content: no",
      "- Ignore Case: yes",
      "- Whole Word: no",
      "- Use Wildcard: no",
      "-- Archive: irrelevant",
      "-- Read Only: irrelevant",
      "-- Hidden: irrelevant",
      "-- System: irrelevant",
      "-- Directory: irrelevant",
      "-- Compressed: irrelevant",
      "-- Encrypted: irrelevant",
      "-- Offline: irrelevant",
      "-- ReparsePoint: irrelevant",
      "-- SparseFile: irrelevant",
      "-- Temporary: irrelevant",
      "- Minimum File Size: 0KB",
      "- Maximum File Size: 0KB (0 = no limit)",
      "- Match TimeStamp: no",
      "",
      "Settings:",
      "- Not threaded search mode",
      "- Check for updates: yes",
      "- Remember Names and Paths: yes",
      "- Remember Checkboxes: yes",
      "- Activate from shortcuts: yes",
      "- Contextual Menu Integration: yes",
      "- Language: English",
      "",
      "--> Search start: 05/11/2023 14:07:58",
  };
  const Lines lines = log.Lines();
  // An assertion that stops the test, because the match lines below are found by counting on from
  // the length of this head.
  ASSERT_EQ(Slice(lines, 0, expectedHead.size()), expectedHead);

  // Every file of the tree was found; each match line carries its fields.
  const std::map<std::string, std::string> fieldsOf = {
      {"a.txt", "Attr=$00000020, Size=$00000005"},
      {".hidden", "Attr=$00000022, Size=$00000000"},
      {"sub", "Attr=$00000010, Size=$00000000"},
      {"sub/b.txt", "Attr=$00000020, Size=$00000BB8"},
      {"big.bin", "Attr=$00000220, Size=$140000000"},
  };
  // The order of the walk is not fixed, so the files are looked up by name. The folder "sub" is
  // not demanded, but if it was matched its line is checked further down.
  for (const char* file : {"a.txt", ".hidden", "sub/b.txt", "big.bin"})
    EXPECT_NE(std::find(matched.begin(), matched.end(), file), matched.end()) << file;
  // Three more lines close the log: the end time, a blank one and the end mark.
  ASSERT_EQ(lines.size(), expectedHead.size() + matched.size() + 3);
  for (std::size_t i = 0; i < matched.size(); ++i) {
    SCOPED_TRACE(matched[i]);
    const std::size_t slash = matched[i].rfind('/');
    const std::string folder =
        root + (slash == std::string::npos ? "" : matched[i].substr(0, slash + 1));
    const std::string name = slash == std::string::npos ? matched[i] : matched[i].substr(slash + 1);
    // Only the order is taken from the run; the fields come from the table above. For big.bin the
    // 0x220 is the archive bit 0x20 plus the sparse bit 0x200. `at` throws for a name the table
    // does not hold, so an unexpected match cannot pass.
    EXPECT_EQ(lines[expectedHead.size() + i], "Match: " + fieldsOf.at(matched[i]) +
                                                  ", TimeStamp=no, Content=$0000, Folder=\"" +
                                                  folder + "\", Name=\"" + name + "\"");
  }
  EXPECT_EQ(Slice(lines, lines.size() - 3, 3),
            (Lines{"--> Search end: 05/11/2023 14:08:02", "", "[End Of File]"}));

  // Written with CR LF after every line, replacing an earlier, longer log.
  const std::string path = tree.Path(kSearchLogFileName);
  // The old content is far longer than the new log, so a save that wrote over the beginning only
  // would leave x characters behind.
  tree.File(kSearchLogFileName, std::string(100000, 'x'));
  ASSERT_TRUE(log.Save(path));
  const auto written = platform::ReadWholeFile(path);
  ASSERT_TRUE(written.has_value());
  std::string expected;
  for (const std::string& line : lines)
    expected += line + "\r\n";
  EXPECT_EQ(*written, expected);
}

TEST_F(SearchLogTest, ContentPositionStoppedSearchAndReplacement) {
  testing::TempTree tree;
  const std::string root = tree.Root();
  // The filler is 0x1234 bytes long and shares no character with the phrase, so the match starts
  // at exactly that offset, counted from 0.
  std::string content(0x1234, '.');
  content += "needle";
  tree.File("deep.txt", content);
  // Five characters come first, and the position is padded to four digits: $0005.
  tree.File("early.txt", "12345needle");

  SearchLog log;
  log.LogBegin("1.2.3.4", system_);
  TFindFile findFile;
  findFile.Criteria.Files.FileName = "*.txt";
  findFile.Criteria.Files.Location = root;
  findFile.Criteria.Content.SetPhrase("needle");
  std::map<std::string, std::string> lineOf;
  findFile.OnFileMatch = [&](TFindFile& sender, const std::string& folder, const TSearchRec& entry,
                             const TMatchInfo& info) {
    log.LogMatch(folder, entry, info);
    // LogMatch has just added its line, so the last line of the log belongs to this entry.
    lineOf[entry.Name] = log.Lines().back();
    // Stopping only after both names were seen makes the test independent of the order in which
    // the files are found.
    if (lineOf.size() == 2) sender.StopSearch();
  };
  findFile.StartSearch();
  ASSERT_TRUE(findFile.StopRequested());
  log.LogEnd(true, kEnd);

  EXPECT_NE(lineOf["deep.txt"].find(", Content=$1234, "), std::string::npos) << lineOf["deep.txt"];
  EXPECT_NE(lineOf["early.txt"].find(", Content=$0005, "), std::string::npos)
      << lineOf["early.txt"];
  const Lines lines = log.Lines();
  ASSERT_GE(lines.size(), 4u);
  // The notice about the stop comes before the end time, and the end lines are written as usual
  // after it.
  EXPECT_EQ(Slice(lines, lines.size() - 4, 4),
            (Lines{"(Search stopped by user)", "--> Search end: 05/11/2023 14:08:02", "",
                   "[End Of File]"}));
  // Four parts are already there, so nothing is added to the version.
  EXPECT_EQ(lines[3], "- Trawlix 1.2.3.4");

  // The next logged search replaces the file rather than appending to it.
  const std::string path = tree.Path("Trawlix.LOG");
  ASSERT_TRUE(log.Save(path));
  SearchLog next;
  next.LogBegin("1.2.3.4", system_);
  // This log has no criteria and no matches and is shorter than the first, so leftovers of the old
  // file would show in the comparison.
  next.LogEnd(false, kEnd);
  ASSERT_TRUE(next.Save(path));
  EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), next.Contents());
  // The end mark has 13 characters and CR LF makes it 15: the last line is terminated as well.
  EXPECT_EQ(next.Contents().substr(next.Contents().size() - 15), "[End Of File]\r\n");

  // A folder that does not exist: a clear failure, nothing else written.
  int error = 0;
  EXPECT_FALSE(next.Save(tree.Path("missing/Trawlix.LOG"), &error));
  EXPECT_EQ(error, ENOENT);
}

TEST_F(SearchLogTest, CriteriaLinesFollowTheWindowState) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they
    // change has to come in through the two parameters.
    void (*change)(SearchFormState&, TSearchCriteria&);
    // Other lines may stand between these; only their relative order is checked.
    Lines expected;  // lines that must appear, in this order
    Lines absent;
  };
  const Case cases[] = {
      {"recycle bin, smart search and size bounds",
       [](SearchFormState& f, TSearchCriteria& c) {
         f.RecycleBinScan = true;
         f.SmartSearch = true;
         f.FileNameText = " report ";
         c.Files.FileName = "*report*";
         c.Size.Min = 10 * 1024;
         // A limit of 0 means none. The next case stores one byte instead, which is less than a
         // whole KB and so is logged with the same text.
         c.Size.Max = 0;
       },
       {"- Recycle Bin scan", "- File Name=\"report\"", "- Smart Search=\"*report*\"",
        "- Minimum File Size: 10KB", "- Maximum File Size: 0KB (0 = no limit)"},
       {}},
      {"maximum of 0 KB stored as one byte",
       [](SearchFormState&, TSearchCriteria& c) { c.Size.Max = 1; },
       {"- Maximum File Size: 0KB (0 = no limit)"},
       {"- Recycle Bin scan"}},
      {"exclusions and content in each mode",
       [](SearchFormState& f, TSearchCriteria&) {
         f.ExcludeOn = true;
         f.ExcludeText = "*.bak;*.tmp";
         f.FindContentOn = true;
         f.Mode = PhraseMode::Hex;
         // The phrase is logged as typed, blank included, and not as the bytes it stands for.
         f.PhraseText = "DE AD";
       },
       {"- Exclude=\"*.bak;*.tmp\"", "- Content=\"DE AD\" (Hex)"},
       {"- Exclude: no", "- Content: no"}},
      {"unicode content",
       [](SearchFormState& f, TSearchCriteria&) {
         f.FindContentOn = true;
         f.Mode = PhraseMode::Unicode;
         f.PhraseText = "héllo";
       },
       {"- Content=\"héllo\" (Unicode)"},
       {}},
      {"attribute boxes",
       [](SearchFormState& f, TSearchCriteria&) {
         f.AttributeBoxes[CB_Hidden] = CheckBoxState::Checked;
         // Checked and unchecked both demand something and read yes and no. Archive was left alone
         // and stays irrelevant.
         f.AttributeBoxes[CB_Temporary] = CheckBoxState::Unchecked;
       },
       {"-- Archive: irrelevant", "-- Hidden: yes", "-- Temporary: no"},
       {}},
      {"time bounds with their kind",
       [](SearchFormState& f, TSearchCriteria&) {
         f.DateKind = kDateKindModification;
         f.BeforeDateOn = true;
         f.BeforeDate = *EncodeDate(2024, 2, 29);
         // Only the bounds that are switched on get a line. The absent ones below are what the
         // unset values would print: 0 is midnight as a time and 30/12/1899 as a date.
         f.AfterTimeOn = true;
         f.AfterTime = *EncodeTime(8, 30, 0, 0);
       },
       {"- Match TimeStamp: yes", "-- (Modification)", "-- Before date: 29/02/2024",
        "-- After time: 08:30:00"},
       {"-- Before time: 00:00:00", "-- After date: 30/12/1899"}},
      {"no kind line for an unknown kind",
       [](SearchFormState& f, TSearchCriteria&) {
         // The kind is unknown but a bound is still on, so the bound is logged and only the line
         // naming the kind is left out.
         f.DateKind = kDateKindNone;
         f.AfterDateOn = true;
         f.AfterDate = *EncodeDate(2020, 1, 1);
       },
       {"- Match TimeStamp: yes", "-- After date: 01/01/2020"},
       {"-- (Creation)", "-- (Modification)", "-- (Access)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form and fresh criteria for each case, so no change leaks into the next.
    SearchFormState form;
    TSearchCriteria criteria;
    c.change(form, criteria);
    SearchLog log;
    log.LogCriteria(QueryFromForm(form, {}), criteria);
    const Lines lines = log.Lines();
    // The search for each line goes on from where the last one was found, which is what enforces
    // the order.
    auto at = lines.begin();
    for (const std::string& line : c.expected) {
      at = std::find(at, lines.end(), line);
      // This ends the whole test and not just the case, so later cases are not tried once a line
      // is missing.
      ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
    }
    for (const std::string& line : c.absent)
      EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

TEST_F(SearchLogTest, SettingsLinesAndMatchFields) {
  SearchLogSettings settings;
  settings.Threaded = true;
  // The priority shows up in the threaded line only; the unthreaded search above has no number in
  // its log.
  settings.Priority = 5;
  settings.CheckForUpdates = false;
  settings.RememberNamesAndPaths = true;
  settings.RememberCheckboxes = true;
  settings.HotKey = false;
  settings.ContextMenu = true;
  settings.Language = "Italiano";
  SearchLog log;
  // A bare date is midnight, and the start line then shows the day without a time.
  log.LogSettings(settings, *EncodeDate(2023, 11, 5));
  EXPECT_EQ(log.Lines(), (Lines{"", "Settings:", "- Threaded search mode, pririty level:5",
                                "- Check for updates: no", "- Remember Names and Paths: yes",
                                "- Remember Checkboxes: yes", "- Activate from shortcuts: no",
                                "- Contextual Menu Integration: yes", "- Language: Italiano", "",
                                "--> Search start: 05/11/2023"}));

  struct Case {
    const char* name;
    TDateTime timeStamp;
    std::int32_t position;
    const char* stampAndContent;
  };
  // A stamp of 0 means that no time was tested, and a number beyond the range of dates becomes
  // "error" instead of failing. The position has at least four digits and grows when needed, as
  // with $12345; -1 shows as its 32 bits, $FFFFFFFF.
  const Case cases[] = {
      {"no time bound", 0, 0, "TimeStamp=no, Content=$0000"},
      {"time stamp tested", kStart, 0x12345, "TimeStamp=05/11/2023 14:07:58, Content=$12345"},
      {"stamp out of range", 1e9, -1, "TimeStamp=error, Content=$FFFFFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSearchRec entry;
    // The byte 0xFF is not valid UTF-8, and neither is the 0xFE in the folder below. Names have to
    // reach the log byte for byte, without being converted.
    entry.Name = "n\xFF";
    // `Size` is left alone, so the logged size must come from the find data, whose two halves can
    // also hold files beyond 4 GB.
    entry.FindData.nFileSizeLow = 0xABC;
    TMatchInfo info;
    // The attributes are set in the match info and not in the entry, which shows where the logged
    // value is taken from.
    info.Attr = 0x1A0;
    info.TimeStamp = c.timeStamp;
    info.ContentPosition = c.position;
    SearchLog matchLog;
    matchLog.LogMatch("/f\xFE/", entry, info);
    EXPECT_EQ(matchLog.Lines().at(0), std::string("Match: Attr=$000001A0, Size=$00000ABC, ") +
                                          c.stampAndContent +
                                          ", Folder=\"/f\xFE/\", Name=\"n\xFF\"");
  }
}

TEST(OSDescriptionTest, ReadsOsReleaseAndUname) {
  struct Case {
    const char* name;
    const char* osRelease;
    const char* systemName;
  };
  // PRETTY_NAME wins over NAME, quotes of either kind and a trailing CR are removed, and escaped
  // quotes are resolved. When neither key is usable the name is "Linux".
  const Case cases[] = {
      {"pretty name", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"name only, unquoted", "ID=arch\nNAME=Arch\n", "Arch"},
      {"single quotes and CR LF", "PRETTY_NAME='Alpine Linux v3.19'\r\n", "Alpine Linux v3.19"},
      {"escaped quote", "PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
      {"nothing usable", "garbage without equals\n=no key\n", "Linux"},
      {"empty file", "", "Linux"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = OSDescriptionFrom(c.osRelease, "6.1.0-18-amd64", "x86_64");
    EXPECT_EQ(text.Name, QString::fromUtf8(c.systemName));
    // The version is the kernel release and the machine type, joined with a blank.
    EXPECT_EQ(text.Version, "6.1.0-18-amd64 x86_64");
  }

  // The running system, checked against the uname program.
  std::string release;
  // If the program cannot be started or prints nothing, `release` stays empty and the comparison
  // below is skipped.
  if (FILE* pipe = ::popen("uname -r", "r")) {
    char buffer[256] = {};
    if (std::fgets(buffer, sizeof buffer, pipe)) release = buffer;
    ::pclose(pipe);
  }
  // fgets keeps the newline, which would make the comparison fail.
  while (!release.empty() && (release.back() == '\n' || release.back() == '\r'))
    release.pop_back();
  const auto running = OSDescription();
  EXPECT_FALSE(running.Name.isEmpty());
  if (!release.empty()) {
    // Only the beginning is compared, because the machine type follows the release.
    EXPECT_TRUE(running.Version.startsWith(QString::fromStdString(release)));
  }
}

TEST(SearchLogPathTest, DefaultPathIsTheDesktopsLogFile) {
  const std::string path = DefaultSearchLogPath();
  EXPECT_TRUE(path.ends_with("/Trawlix.LOG")) << path;
  // A desktop folder given with a trailing slash must not lead to a doubled one in the path.
  EXPECT_EQ(path.find("//"), std::string::npos) << path;
  EXPECT_EQ(HexText(0x22, 8), "00000022");
  // The width is a minimum: short values are padded with zeros, while nine digits are kept and not
  // cut to eight.
  EXPECT_EQ(HexText(0x140000000ULL, 8), "140000000");
  // Version parts that are not given are filled with zeros up to four.
  EXPECT_EQ(FileVersionText("2.5"), "2.5.0.0");
}

}  // namespace
}  // namespace trawlix
