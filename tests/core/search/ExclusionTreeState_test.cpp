// The excluded-paths tree's click rules and item texts, without a widget.
#include "core/search/ExclusionTreeState.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/config/AppSettings.h"

namespace trawlix {
namespace {

using PF = PredefinedFolder;

// Each case sets the marks, replays its clicks and compares the whole set of marks, so a change
// leaking into another group fails too. Marks that a case does not name are false.
TEST(ExclusionTreeState, AGroupAndItsChildrenAreNeverTickedTogether) {
  struct Case {
    const char* name;
    ExclusionMarks before;
    // A function rather than one folder and a flag, so that a case can click several times in a
    // row.
    std::function<void(ExclusionTreeState&)> click;
    ExclusionMarks after;
  } cases[] = {
      {"child clears its group",
       {.cbDocsA = true},
       [](ExclusionTreeState& s) { CheckFolder(s, PF::Desktop, true); },
       {.cbDeskt = true}},
      {"group clears its children",
       {.cbDeskt = true, .cbAppli = true, .cbWindo = true},
       [](ExclusionTreeState& s) { CheckFolder(s, PF::DocsAndSettings, true); },
       {.cbDocsA = true, .cbWindo = true}},
      {"unticking a child still clears the group",
       {.cbMyDoc = true, .cbMyMus = true},
       [](ExclusionTreeState& s) { CheckFolder(s, PF::MyMusic, false); },
       {}},
      {"single children",
       {.cbProgr = true, .cbSyste = true},
       [](ExclusionTreeState& s) {
         // From cbProgr and cbSyste, this click leaves cbCommo and cbSyste, and the next one
         // leaves cbCommo and cbWindo: each replaces only the mark of its own group.
         CheckFolder(s, PF::CommonFiles, true);
         CheckFolder(s, PF::Windows, true);
       },
       {.cbCommo = true, .cbWindo = true}},
      {"other groups are untouched",
       {.cbMyPic = true, .cbCusto = true},
       [](ExclusionTreeState& s) { CheckFolder(s, PF::ProgramFiles, true); },
       {.cbMyPic = true, .cbProgr = true, .cbCusto = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state for each case, with no custom paths, so no click carries over into the next
    // case.
    ExclusionTreeState state{c.before, {}};
    c.click(state);
    EXPECT_EQ(state.Marks, c.after);
  }
}

TEST(ExclusionTreeState, CustomPathsGroupStandsForAllPaths) {
  ExclusionTreeState empty;
  // The false result reports the refused click; the mark must stay off as well.
  EXPECT_FALSE(CheckCustomPathsGroup(empty, true));
  EXPECT_FALSE(empty.Marks.cbCusto) << "an empty group cannot be ticked";

  // The paths start with mixed marks, so the group's click has both ticked and unticked ones to
  // deal with.
  ExclusionTreeState state{{}, {{"/a", true}, {"/b", false}, {"/c", true}}};
  EXPECT_TRUE(CheckCustomPathsGroup(state, true));
  EXPECT_TRUE(state.Marks.cbCusto);
  // The group's mark replaces those of its paths: "/a" and "/c" lose theirs, while the texts and
  // their order stay.
  EXPECT_EQ(state.CustomPaths,
            (std::vector<CustomPath>{{"/a", false}, {"/b", false}, {"/c", false}}));

  // Index 1 is "/b". Ticking it clears the group's mark, the same exclusion that the predefined
  // folders keep.
  EXPECT_TRUE(CheckCustomPath(state, 1, true));
  EXPECT_FALSE(state.Marks.cbCusto);
  EXPECT_TRUE(state.CustomPaths[1].Enabled);
  // With three paths the last index is 2, so 3 is the first one out of range.
  EXPECT_FALSE(CheckCustomPath(state, 3, true)) << "no such path";
}

TEST(StoreExclusionMarks, EachMarkReadsBackAlone) {
  // Which key holds which mark is pinned by ExclusionMarksFromSettings' own
  // test; one mark at a time here, so two swapped fields cannot hide.
  bool ExclusionMarks::*marks[] = {
      &ExclusionMarks::cbMyDoc, &ExclusionMarks::cbMyMus, &ExclusionMarks::cbMyVid,
      &ExclusionMarks::cbMyPic, &ExclusionMarks::cbProgr, &ExclusionMarks::cbCommo,
      &ExclusionMarks::cbDocsA, &ExclusionMarks::cbDeskt, &ExclusionMarks::cbAppli,
      &ExclusionMarks::cbTempo, &ExclusionMarks::cbWindo, &ExclusionMarks::cbSyste,
      &ExclusionMarks::cbCusto};
  // The array is filled by hand: a new mark is tested here only once it is added there.
  for (std::size_t i = 0; i < std::size(marks); ++i) {
    SCOPED_TRACE(i);
    ExclusionMarks one;
    one.*marks[i] = true;
    // New settings in each round, so a mark stored earlier cannot make a later one pass.
    TAppSettings settings;
    StoreExclusionMarks(one, settings);
    EXPECT_EQ(ExclusionMarksFromSettings(settings), one);
  }
}

TEST(ShowsExclusionIndicator, NeedsExclusionsOnAndSomethingExcluded) {
  // The first argument wins: with it false, neither a mark nor the last argument shows the
  // indicator.
  EXPECT_FALSE(ShowsExclusionIndicator(false, {.cbMyDoc = true}, true));
  EXPECT_FALSE(ShowsExclusionIndicator(true, {}, false));
  EXPECT_TRUE(ShowsExclusionIndicator(true, {.cbSyste = true}, false));
  EXPECT_TRUE(ShowsExclusionIndicator(true, {.cbCusto = true}, false));
  EXPECT_TRUE(ShowsExclusionIndicator(true, {}, true));
}

TEST(CustomPathItemText, HoldsTheLinkThePathAndTheHiddenMarker) {
  // The index 3 becomes the link's target, and the enabled flag becomes the closing marker,
  // "<!-1->" here and "<!-0->" for a path that is off.
  const QString text = CustomPathItemText(3, {QStringLiteral("/srv/data"), true});
  EXPECT_EQ(text, QStringLiteral("<a href=\"3\"><IMG src=\"idx:9\"></a>/srv/data<!-1->"));
  EXPECT_EQ(ReadCustomPathText(text, false), QStringLiteral("/srv/data"));
  // The second argument keeps the marker in the text read back; the link is dropped either way.
  EXPECT_EQ(ReadCustomPathText(text, true), QStringLiteral("/srv/data<!-1->"));
  EXPECT_EQ(ReadCustomPathText(CustomPathItemText(1, {QStringLiteral("/x"), false}), true),
            QStringLiteral("/x<!-0->"));
  EXPECT_EQ(
      CustomPathsGroupText(QStringLiteral("Custom Paths")),
      QStringLiteral("<a href=\"Root\"><IMG src=\"idx:9\"height=\"9\"></a><b>Custom Paths</b>"));
}

}  // namespace
}  // namespace trawlix
