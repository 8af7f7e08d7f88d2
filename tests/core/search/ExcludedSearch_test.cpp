// A search with custom excluded folders never enters them: the paths go
// through the store, the excluded-folder list and the request assembly into
// the engine, which walks a real temporary tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/search/CustomPathStore.h"
#include "core/search/SearchRequest.h"
#include "engine/FindFile.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

// Real searches show that an excluded folder is still reported as a match while nothing below it
// is visited. The store saves its list into the tree, Load passes it to the request context, and
// AssembleSearchRequest combines it with the marks and the form state. RunSearch applies that
// request to an engine whose callbacks fill a WalkRecord. Folders entered and matches are kept
// apart, because the matches alone would not show that a folder was entered.
struct WalkRecord {
  std::vector<std::string> folders;  // every folder the walk entered
  std::vector<std::string> matches;  // every match, relative to the root
};

WalkRecord RunSearch(const SearchRequest& request, const std::string& root) {
  TFindFile engine;
  ApplySearchRequest(request, engine);
  WalkRecord record;
  engine.OnFolderChange = [&](TFindFile&, const std::string& folder, TFolderIgnore&) {
    record.folders.push_back(folder);
  };
  engine.OnFileMatch = [&](TFindFile&, const std::string& folder, const TSearchRec& entry,
                           const TMatchInfo&) {
    // The root ends with a slash, so cutting off its length leaves a relative path such as
    // "keep/a.txt".
    record.matches.push_back((folder + entry.Name).substr(root.size()));
  };
  engine.StartSearch();
  // A directory is read in no fixed order, so the matches are sorted before they are compared with
  // a list.
  std::sort(record.matches.begin(), record.matches.end());
  return record;
}

bool EnteredBelow(const WalkRecord& record, const std::string& folder) {
  // rfind from position 0 can match only at the start, which makes it a prefix test. Callers pass
  // a folder with its final slash, so a sibling with a longer name would not count.
  return std::any_of(record.folders.begin(), record.folders.end(),
                     [&](const std::string& f) { return f.rfind(folder, 0) == 0; });
}

TEST(ExcludedSearch, CustomExcludedFoldersAreNeverEntered) {
  testing::TempTree tree;
  tree.Folder("keep");
  tree.Folder("skip");
  tree.Folder("skip/deep");
  tree.Folder("off");
  tree.File("keep/a.txt");
  tree.File("skip/b.txt");
  tree.File("skip/deep/c.txt");
  tree.File("off/d.txt");
  const std::string root = tree.Root();
  const QString skip = QString::fromStdString(tree.Path("skip"));
  const QString off = QString::fromStdString(tree.Path("off"));

  // As the tree leaves them: "skip" ticked, "off" listed but not ticked.
  const CustomPathStore store = CustomPathStore::InPortableFolder(QString::fromStdString(root));
  // The store lies in the folder that is searched, so its INI file is among the expected matches
  // of every case.
  ASSERT_TRUE(store.Save({{skip, true}, {off, false}}));

  struct Case {
    const char* name;
    bool exclusionsOn;
    ExclusionMarks marks;
    std::vector<std::string> expected;
  } cases[] = {
      {"ticked path is skipped, unticked one is walked",
       true,
       {},
       {"Trawlix_Excluded.ini", "keep", "keep/a.txt", "off", "off/d.txt", "skip"}},
      {"the custom paths mark excludes every listed path",
       true,
       {.cbCusto = true},
       {"Trawlix_Excluded.ini", "keep", "keep/a.txt", "off", "skip"}},
      {"exclusions off walks everything",
       false,
       {.cbCusto = true},
       {"Trawlix_Excluded.ini", "keep", "keep/a.txt", "off", "off/d.txt", "skip", "skip/b.txt",
        "skip/deep", "skip/deep/c.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchFormState state = NewSearchFormState();
    state.LocationText = QString::fromStdString(root);
    // The pattern matches folders as well as files, which is why "keep", "off" and "skip" are
    // expected too.
    state.FileNameText = QStringLiteral("*");
    state.ExcludePathsOn = c.exclusionsOn;
    SearchRequestContext context;
    context.Marks = c.marks;
    context.CustomPaths = store.Load();
    const WalkRecord record = RunSearch(AssembleSearchRequest(state, context), root);
    EXPECT_EQ(record.matches, c.expected);
    EXPECT_EQ(EnteredBelow(record, root + "skip/"), !c.exclusionsOn);
    // "off" is not ticked, so it is left out only when exclusions are on and the group mark is
    // set. In the last case the mark is set but has no effect, because exclusions are off.
    EXPECT_EQ(EnteredBelow(record, root + "off/"), !(c.exclusionsOn && c.marks.cbCusto));
  }
}

}  // namespace
}  // namespace trawlix
