// The window's search run without the window: a real search over a small
// tree, on the caller's thread and threaded, gives its rows in the order the
// session reports the matches, between Started and Finished, and a summary
// that counts them; a stop during a content search says so first.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/search/SearchRunController.h"
#include "core/search/SearchSession.h"
#include "engine/Dispatcher.h"
#include "platform/AtomicFile.h"
#include "platform/TempTree.h"

using namespace trawlix;

namespace {

// What a run of the controller showed, in signal order.
struct Seen {
  std::vector<std::string> events;  // "started", "rows", "stopping", "finished"
  std::vector<std::string> rows;    // relative paths in list order
  // Starts true and is only ever cleared, so one RowsReady heard while the controller is not
  // running is enough to fail the check. A run that delivers no rows leaves it true.
  bool runningDuringRows = true;
  // Kept as a list, not a single value, so that a second Finished shows up as a second entry.
  std::vector<SearchRunSummary> summaries;
};

}  // namespace

class SearchRunControllerTest : public QObject {
  Q_OBJECT

 private:
  trawlix::testing::TempTree tree_;

  // An empty phrase leaves the form a names-only search; any other text switches on advanced mode
  // and the content condition. The mask "*" with smart search off lets folders match as well as
  // files.
  SearchRequest RequestFor(bool threaded, const QString& phrase = {}) const {
    SearchFormState form;
    form.FileNameText = QStringLiteral("*");
    form.SmartSearch = false;
    form.LocationText = QString::fromStdString(tree_.Root());
    form.Threaded = threaded;
    if (!phrase.isEmpty()) {
      form.AdvancedMode = true;
      form.FindContentOn = true;
      form.PhraseText = phrase;
    }
    return AssembleSearchRequest(form, SearchRequestContext{});
  }

  // The matches as the session alone reports them: the order the list must keep.
  std::vector<std::string> SessionMatches(const SearchRequest& request) const {
    // Declared before the session, like everything the handlers capture by reference, so it is
    // destroyed after it.
    QueueDispatcher dispatcher;
    std::vector<std::string> matches;
    bool finished = false;
    SearchSessionEvents events;
    events.Match = [&](const std::string& folder, const TSearchRec& entry, const TMatchInfo&) {
      // Cuts the root off the full path, so the result compares directly with the paths Watch
      // records.
      matches.push_back((folder + entry.Name).substr(tree_.Root().size()));
    };
    events.Finish = [&] { finished = true; };
    SearchSession session(&dispatcher, std::move(events));
    session.Prepare(request, SearchLogSettings{});
    session.Start();
    // An unthreaded search has heard its last match when Start returns. A threaded one needs this
    // thread to run the queued calls until the Finish handler sets the flag; without that the list
    // would be returned incomplete.
    if (session.IsThreaded()) dispatcher.RunUntil([&] { return finished; });
    return matches;
  }

  // Connects a controller to a record of what it shows.
  void Watch(SearchRunController& run, Seen& seen) {
    connect(&run, &SearchRunController::Started, this,
            [&seen] { seen.events.push_back("started"); });
    connect(&run, &SearchRunController::RowsReady, this,
            [this, &run, &seen](std::vector<FoundFileRow>* rows) {
              // One event per batch, however many rows it holds, so the tests look at the first
              // and last events and not at the number of "rows" between them.
              seen.events.push_back("rows");
              if (!run.IsRunning()) seen.runningDuringRows = false;
              for (const FoundFileRow& row : *rows)
                seen.rows.push_back((row.Folder->Raw + row.Name).substr(tree_.Root().size()));
              // Empties the vector the signal handed over. The paths were copied out as strings
              // first, since the rows are gone after this.
              rows->clear();
            });
    connect(&run, &SearchRunController::Stopping, this,
            [&seen] { seen.events.push_back("stopping"); });
    connect(&run, &SearchRunController::Finished, this, [&seen](const SearchRunSummary& s) {
      seen.events.push_back("finished");
      seen.summaries.push_back(s);
    });
  }

  static SearchRunWindow WindowCounting(const Seen& seen) {
    SearchRunWindow window;
    // Counts what the RowsReady handler has recorded so far, so the controller is told the same
    // number of rows a list fed by that handler would hold. Seen is held by reference and must
    // outlive the window.
    window.RowsShown = [&seen] { return static_cast<int>(seen.rows.size()); };
    window.ProgressShown = [] { return SearchProgressShown::FolderText; };
    return window;
  }

 private slots:
  void initTestCase() {
    tree_.File("a.txt", "needle");
    tree_.Folder("sub");
    tree_.File("sub/b.txt", "hay");
    tree_.Folder("sub/deeper");
    for (int i = 0; i < 40; ++i)
      tree_.File("sub/deeper/f" + std::to_string(i) + ".txt", i % 2 ? "needle" : "hay");
  }

  void rowsArriveInMatchOrderBetweenStartedAndFinished_data() {
    QTest::addColumn<bool>("threaded");
    QTest::newRow("on the caller's thread") << false;
    QTest::newRow("threaded") << true;
  }

  void rowsArriveInMatchOrderBetweenStartedAndFinished() {
    QFETCH(bool, threaded);
    const SearchRequest request = RequestFor(threaded);
    const std::vector<std::string> expected = SessionMatches(request);
    // 4 + 40: a.txt, sub, sub/b.txt and sub/deeper, then f0.txt to f39.txt. The root itself is not
    // a match. This also guards the order check below against comparing two empty lists.
    QCOMPARE(expected.size(), std::size_t{44});

    Seen seen;
    SearchRunController run(WindowCounting(seen));
    Watch(run, seen);
    QVERIFY(!run.IsRunning());
    run.Run(request, SearchLogSettings{}, false);
    if (threaded) {
      QVERIFY(run.IsSearching());
      // Spins the event loop until a summary is there, or fails after 30 seconds. The unthreaded
      // case skips the wait because Run returns with the search done.
      QTRY_VERIFY_WITH_TIMEOUT(!seen.summaries.empty(), 30000);
    }
    QVERIFY(!run.IsRunning());
    QVERIFY(!run.IsSearching());

    QCOMPARE(seen.rows, expected);
    QVERIFY(seen.runningDuringRows);
    QCOMPARE(seen.events.front(), std::string("started"));
    QCOMPARE(seen.events.back(), std::string("finished"));
    // The check on the last event alone would also pass if an earlier "finished" had been sent.
    QCOMPARE(std::count(seen.events.begin(), seen.events.end(), std::string("finished")), 1);
    const SearchRunSummary& summary = seen.summaries.front();
    QCOMPARE(summary.Input.FilesFound, 44);
    // The root, sub and sub/deeper.
    QCOMPARE(summary.Input.FoldersSearched, 3);
    QVERIFY(!summary.Input.Stopped);
    QVERIFY(summary.Unsearched.empty());
    QCOMPARE(summary.Text, SearchSummary(summary.Input));
  }

  void stopDuringAContentSearchSaysSoFirst_data() {
    QTest::addColumn<bool>("contentSearch");
    QTest::newRow("content search") << true;
    QTest::newRow("names only") << false;
  }

  void stopDuringAContentSearchSaysSoFirst() {
    QFETCH(bool, contentSearch);
    Seen seen;
    SearchRunController run(WindowCounting(seen));
    Watch(run, seen);
    // Connected after Watch on purpose: slots run in the order they were connected, so "started"
    // is recorded before Stop can cause "stopping". The stop comes before any match, which is why
    // no rows are expected below.
    connect(&run, &SearchRunController::Started, &run, [&run] { run.Stop(); });
    run.Run(RequestFor(false, contentSearch ? QStringLiteral("needle") : QString()),
            SearchLogSettings{}, contentSearch);

    QCOMPARE(seen.summaries.size(), std::size_t{1});
    QVERIFY(seen.summaries.front().Input.Stopped);
    QVERIFY(seen.rows.empty());
    const std::vector<std::string> expected =
        contentSearch ? std::vector<std::string>{"started", "stopping", "finished"}
                      : std::vector<std::string>{"started", "finished"};
    QCOMPARE(seen.events, expected);
  }

  void aMissingFolderIsNamedAfterTheSummary() {
    Seen seen;
    SearchRunController run(WindowCounting(seen));
    Watch(run, seen);
    SearchFormState form;
    // Only the location is missing; the form's other fields keep their defaults, apart from
    // running on this thread so that the summary is there when Run returns.
    form.LocationText = QString::fromStdString(tree_.Path("missing"));
    form.Threaded = false;
    run.Run(AssembleSearchRequest(form, SearchRequestContext{}), SearchLogSettings{}, false);

    QCOMPARE(seen.summaries.size(), std::size_t{1});
    const SearchRunSummary& summary = seen.summaries.front();
    QCOMPARE(summary.Unsearched.size(), std::size_t{1});
    QVERIFY(summary.Text.startsWith(SearchSummary(summary.Input)));
    // Starting with the plain summary and being longer than it means something was appended; the
    // exact wording is not checked here.
    QVERIFY(summary.Text.size() > SearchSummary(summary.Input).size());
    QVERIFY(!summary.ToolTip.isEmpty());
  }

  void theLogIsWrittenWhereItIsAsked() {
    Seen seen;
    SearchRunController run(WindowCounting(seen));
    // The log goes into the tree the other tests search. Test functions run in declaration order,
    // so this one stays last: a run.LOG left behind would turn the 44 matches above into 45.
    const std::string logPath = tree_.Path("run.LOG");
    run.SetLogPath(logPath);
    // Threaded because wait() below only counts a signal emitted after it is called. An unthreaded
    // Run would emit Finished before that, and the wait would time out.
    SearchRequest request = RequestFor(true);
    request.Query.Run.CreateLog = true;
    QSignalSpy finished(&run, &SearchRunController::Finished);
    run.Run(request, SearchLogSettings{}, false);
    QVERIFY(finished.wait(30000));
    // Reads at most 1 MiB. If nothing can be read, the empty string fails the checks below.
    const std::string log = platform::ReadWholeFile(logPath, 1 << 20).value_or("");
    QVERIFY(log.find("Criteria: \r\n") != std::string::npos);
    QVERIFY(log.find("Name=\"a.txt\"") != std::string::npos);
    // The end mark is 13 characters plus CR and LF, 15 in all. The size is tested first because
    // size() - 15 on a shorter log would wrap to a huge position and substr would throw.
    QVERIFY(log.size() > 15 && log.substr(log.size() - 15) == "[End Of File]\r\n");
  }
};

QTEST_GUILESS_MAIN(SearchRunControllerTest)
#include "SearchRunController_qtest.moc"
