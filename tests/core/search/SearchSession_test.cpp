// The search session over a real temporary tree, on this thread and on the
// engine's worker: the owner hears every match in walk order, the counts and
// the log agree with what was found, and a stop from the match handler ends
// the walk and shows in the log and the summary.
#include "core/search/SearchSession.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ContentRegex.h"
#include "engine/Dispatcher.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

struct Outcome {
  std::vector<std::string> matches;  // relative to the root, in the order heard
  std::vector<UnsearchedLocation> unsearched;
  int begins = 0;
  int finishes = 0;
  std::uint32_t matchCount = 0;
  SearchSummaryInput summary;
};

class SearchSessionTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    tree_.Folder("a");
    tree_.Folder("a/b");
    tree_.File("c.txt", "needle");
    tree_.File("a/x.txt", "hay");
    tree_.File("a/b/y.txt", "needle");
    tree_.File("a/b/z.bin", "needle");
  }

  SearchRequest RequestFor(const QString& masks, const std::string& location = {}) const {
    SearchFormState form;
    form.FileNameText = masks;
    form.SmartSearch = false;
    form.LocationText = QString::fromStdString(location.empty() ? tree_.Root() : location);
    form.Threaded = GetParam();
    return AssembleSearchRequest(form, SearchRequestContext{});
  }

  // Runs `request`; `stopAfter` matches make the match handler stop the search.
  Outcome RunSearch(const SearchRequest& request, const std::string& logPath = {},
                    std::uint32_t stopAfter = 0) {
    QueueDispatcher dispatcher;
    Outcome run;
    SearchSession* running = nullptr;
    SearchSessionEvents events;
    events.Begin = [&] { ++run.begins; };
    events.Match = [&](const std::string& folder, const TSearchRec& entry, const TMatchInfo&) {
      run.matches.push_back((folder + entry.Name).substr(tree_.Root().size()));
      if (stopAfter != 0 && run.matches.size() == stopAfter) running->Stop();
    };
    events.Finish = [&] { ++run.finishes; };
    SearchSession session(&dispatcher, std::move(events));
    running = &session;
    session.Prepare(request, SearchLogSettings{});
    session.Start();
    if (session.IsThreaded()) dispatcher.RunUntil([&] { return run.finishes > 0; });
    run.matchCount = session.MatchCount();
    run.summary = session.SummaryInput(static_cast<int>(run.matches.size()));
    run.unsearched = session.UnsearchedLocations();
    EXPECT_TRUE(session.SaveLog(logPath));
    return run;
  }

  // Searches a/b and `folder`, which cannot be searched for `error`; checks
  // what the session, the note and the log say about it, exactly.
  void ExpectNamedAsUnsearched(const char* folder, int error, const char* reason) {
    SearchRequest request =
        RequestFor(QStringLiteral("*.txt"), tree_.Path("a/b") + ";" + tree_.Path(folder));
    request.Query.Run.CreateLog = true;
    const std::string logPath = tree_.Path("unsearched.log");
    const Outcome run = RunSearch(request, logPath);
    EXPECT_EQ(run.matches, std::vector<std::string>{"a/b/y.txt"});
    EXPECT_EQ(run.unsearched, (std::vector<UnsearchedLocation>{{tree_.Path(folder) + "/", error}}));
    const std::string shown = "\"" + tree_.Path(folder) + "\" (" + reason + ")";
    EXPECT_EQ(UnsearchedLocationsNote(run.unsearched), "Could not search " + shown);
    EXPECT_EQ(WithUnsearchedNote(QStringLiteral("Searched"), run.unsearched).toStdString(),
              "Searched - Could not search " + shown);
    const std::vector<std::string> lines = LogLines(logPath);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Could not search " + shown + "\r"), 1);
  }

  std::vector<std::string> LogLines(const std::string& path) const {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  testing::TempTree tree_;
};

TEST_P(SearchSessionTest, HandsEveryMatchToTheOwnerAndCountsThem) {
  const Outcome run = RunSearch(RequestFor(QStringLiteral("*.txt")));
  EXPECT_EQ(run.begins, 1);
  EXPECT_EQ(run.finishes, 1);
  std::vector<std::string> sorted = run.matches;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"a/b/y.txt", "a/x.txt", "c.txt"}));
  EXPECT_EQ(run.matchCount, 3u);
  EXPECT_EQ(run.summary.FoldersSearched, 3);  // the root, a/ and a/b/
  EXPECT_EQ(run.summary.FilesFound, 3);
  EXPECT_FALSE(run.summary.Stopped);
}

TEST_P(SearchSessionTest, WritesTheLogTheRequestAsksFor) {
  SearchRequest request = RequestFor(QStringLiteral("*.txt"));
  const std::string logPath = tree_.Path("search.log");
  const Outcome quiet = RunSearch(request, logPath);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(logPath))) << "no log was asked for";

  request.Query.Run.CreateLog = true;
  const Outcome logged = RunSearch(request, logPath);
  const std::vector<std::string> lines = LogLines(logPath);
  ASSERT_FALSE(lines.empty());
  const auto has = [&](const std::string& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(has("- File Name=\"*.txt\""), 1);
  EXPECT_EQ(has("- Location=\"" + tree_.Root() + "\""), 1);
  EXPECT_EQ(has("Match: "), 3);
  EXPECT_EQ(has("--> Search start: "), 1);
  EXPECT_EQ(has("--> Search end: "), 1);
  EXPECT_EQ(has("(Search stopped by user)"), 0);
  EXPECT_EQ(lines.back(), "[End Of File]\r");
  EXPECT_EQ(logged.matchCount, quiet.matchCount);
}

TEST_P(SearchSessionTest, TheLogNamesPatternsAndFilesSearchedInPart) {
  // A back-reference runs on whole files, read up to a cap; a sparse file
  // past the cap costs no disk. Its only match lies beyond what is read.
  tree_.File("small.txt", "abab");
  const std::string big = tree_.Path("big.txt");
  {
    std::ofstream out(big, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kRegexWholeFileCap) + 4096);
    out << "abab";
  }
  SearchFormState form;
  form.AdvancedMode = true;
  form.FileNameText = QStringLiteral("\\.txt$");
  form.NameRegex = true;
  form.FindContentOn = true;
  form.PhraseText = QStringLiteral("(ab)\\1");
  form.Mode = PhraseMode::Regex;
  form.LocationText = QString::fromStdString(tree_.Root());
  form.Threaded = GetParam();
  form.CreateLog = true;
  const std::string logPath = tree_.Path("regex.log");
  const Outcome run = RunSearch(AssembleSearchRequest(form, SearchRequestContext{}), logPath);
  EXPECT_EQ(run.matches, std::vector<std::string>{"small.txt"});

  const std::vector<std::string> lines = LogLines(logPath);
  const auto has = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  EXPECT_EQ(has("- File Name Regular Expression: yes"), 1);
  EXPECT_EQ(has("- Content=\"(ab)\\1\" (Regular Expression)"), 1);
  EXPECT_EQ(has("Searched in part: only the first 64 MiB"), 1);
  EXPECT_EQ(has("Name=\"big.txt\""), 1);
  EXPECT_EQ(has("Name=\"small.txt\""), 1);  // its match line
}

TEST_P(SearchSessionTest, AStopFromTheMatchHandlerEndsTheWalk) {
  SearchRequest request = RequestFor(QStringLiteral("*"));
  request.Query.Run.CreateLog = true;
  const std::string logPath = tree_.Path("stopped.log");
  const Outcome run = RunSearch(request, logPath, /*stopAfter=*/1);
  EXPECT_EQ(run.matches.size(), 1u);
  EXPECT_EQ(run.matchCount, 1u);
  EXPECT_TRUE(run.summary.Stopped);
  EXPECT_EQ(run.finishes, 1);
  const std::vector<std::string> lines = LogLines(logPath);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(Search stopped by user)\r"), lines.end());
}

// A location that does not exist or cannot be opened is named in the log and
// in the note after the summary; the other locations are searched as usual.
TEST_P(SearchSessionTest, NamesAMissingLocation) {
  ExpectNamedAsUnsearched("gone", ENOENT, "not found");
}

TEST_P(SearchSessionTest, NamesAFileGivenAsALocation) {
  ExpectNamedAsUnsearched("c.txt", ENOTDIR, "not a folder");
}

TEST_P(SearchSessionTest, NamesAnUnreadableLocation) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens every folder";
  tree_.Folder("locked", 0);
  ExpectNamedAsUnsearched("locked", EACCES, "access denied");
}

TEST_P(SearchSessionTest, AMissingTrashFolderIsAnEmptyTrash) {
  tree_.Folder("locked", 0);  // as root it opens, as anyone else it is named
  SearchRequest request = RequestFor(QStringLiteral("*"), tree_.Path("never-made/files"));
  request.Criteria.Files.Location += ";" + tree_.Path("locked");
  request.Query.Run.RecycleBinScan = true;
  const Outcome run = RunSearch(request);
  const auto expected = ::geteuid() == 0
                            ? std::vector<UnsearchedLocation>{}
                            : std::vector<UnsearchedLocation>{{tree_.Path("locked") + "/", EACCES}};
  EXPECT_EQ(run.unsearched, expected);
}

TEST_P(SearchSessionTest, EveryLocationSearchedLeavesNoNote) {
  const Outcome run = RunSearch(RequestFor(QStringLiteral("*.txt")));
  EXPECT_TRUE(run.unsearched.empty());
  EXPECT_EQ(WithUnsearchedNote(QStringLiteral("Searched"), run.unsearched), "Searched");
}

INSTANTIATE_TEST_SUITE_P(Modes, SearchSessionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Threaded" : "OnThisThread";
                         });

}  // namespace
}  // namespace trawlix
