// Keeps the layers apart: every #include "folder/File.h" of a source file must
// name a file of its own folder or of a folder the table below lets it use,
// and every #include <...> of a Qt header must be of a Qt module its layer may
// use. The table lists each folder after every folder it may use, so the edges
// can never form a cycle, and only the edges the code uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the project's own sources as text and holds their include lines against two sets of rules,
// one by folder and one by Qt module. The folder of a file is its layer, so its path below src/ is
// enough to look up what it may include. Scanning yields a sorted list of includes, a checker
// turns an include into a message or an empty string, and the tests expect the empty string.
// Further tests check the table itself and feed the Qt rules known cases, so that a lookup that
// finds nothing is noticed.
struct Layer {
  std::string folder;
  std::vector<std::string> mayUse;
};

// Built on the first call and kept until the program ends, which is why FindLayer may hand out
// pointers into it. A new row must stand below the rows it names, and a new edge needs an include
// that uses it; tests below fail otherwise.
const std::vector<Layer>& AllowedEdges() {
  static const std::vector<Layer> table = {
      {"platform", {}},
      {"formats", {"platform"}},
      {"engine", {"formats", "platform"}},
      {"core/text", {"platform"}},
      {"core/config", {"core/text", "platform"}},
      {"core/search", {"core/config", "core/text", "engine", "platform"}},
      {"core/actions", {"core/search", "core/config", "core/text", "platform"}},
      {"core/desktop", {"core/config", "platform"}},
      {"core/shell", {"core/config", "core/text", "platform"}},
      {"gui/widgets", {"core/config", "core/text"}},
      {"gui/desktop", {"core/desktop", "core/text", "platform"}},
      {"gui/search", {"gui/widgets", "core/search", "core/text"}},
      {"gui/shell", {"gui/widgets", "core/shell", "core/text"}},
      {"gui/actions", {"gui/widgets", "core/actions", "core/text"}},
      {"gui/mainform",
       {"gui/actions", "gui/desktop", "gui/search", "gui/shell", "gui/widgets", "core/desktop",
        "core/actions", "core/search", "core/config", "core/shell", "core/text", "engine"}},
      {"cli", {"core/actions", "core/search", "core/text", "engine", "platform"}},
      {"app",
       {"gui/mainform", "gui/desktop", "gui/shell", "core/desktop", "core/text", "core/config",
        "platform"}},
  };
  return table;
}

// Matches the whole folder name, so "core" finds nothing although "core/text" is listed. Null
// means the folder has no row.
const Layer* FindLayer(const std::string& folder) {
  for (const Layer& layer : AllowedEdges()) {
    if (layer.folder == folder) return &layer;
  }
  return nullptr;
}

struct Include {
  std::string file;  // relative to src/
  int line = 0;
  std::string target;  // as written between the quotes or the angle brackets
};

// Every #include of every source file below `root` whose target `form`
// captures: quoted or in angle brackets.
std::vector<Include> Includes(const fs::path& root, const std::regex& form) {
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    // The extension must be exactly .h or .cpp; other files, such as .inc or .hpp, are not read.
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (std::regex_search(text, match, form)) {
        // The match points into the text buffer, which the next getline overwrites, so the target
        // is copied into a string here.
        found.push_back({fs::relative(entry.path(), root).generic_string(), line, match[1]});
      }
    }
  }
  // Directory iteration has no fixed order; sorting by file and then line keeps the failure
  // messages in the same order from run to run.
  std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return found;
}

std::vector<Include> QuotedIncludes(const fs::path& root) {
  // The anchor at the start of the line passes over an include behind //, while blanks around the
  // # are accepted. The raw string needs its own delimiter because the pattern itself contains a
  // closing bracket followed by a quote.
  return Includes(root, std::regex(R"re(^\s*#\s*include\s*"([^"]+)")re"));
}

std::vector<Include> AngleIncludes(const fs::path& root) {
  return Includes(root, std::regex(R"re(^\s*#\s*include\s*<([^>]+)>)re"));
}

// The Qt module a header belongs to ("QtGui" for <QPixmap> and for
// <QtGui/QPixmap>), found among Qt's own headers; empty for any other header.
std::string QtModuleOf(const std::string& header) {
  // Remembers each answer, the empty one included, so that a header named by many files costs one
  // search of the Qt folders.
  static std::map<std::string, std::string> known;
  const auto cached = known.find(header);
  if (cached != known.end()) return cached->second;
  std::string module;
  const std::size_t slash = header.find('/');
  if (slash != std::string::npos) {
    // A prefixed name carries its module: "QtGui/QColor" gives "QtGui" without touching the disk.
    // "sys/stat.h" does not begin with Qt and stays empty.
    if (header.rfind("Qt", 0) == 0) module = header.substr(0, slash);
  } else if (!header.empty() && (header[0] == 'Q' || header[0] == 'q')) {
    for (const auto& entry : fs::directory_iterator(TRAWLIX_QT_HEADERS)) {
      // Looks for the header directly inside each module's folder: QPixmap is found as
      // QtGui/QPixmap. A plain header beginning with q takes this path too and stays empty if no
      // module has it.
      if (entry.is_directory() && fs::exists(entry.path() / header)) {
        module = entry.path().filename().string();
        break;
      }
    }
  }
  return known[header] = module;
}

// What is wrong with a layer including a header of the Qt module `module`:
// platform and engine are plain C++, core and the command line use Qt Core at
// most, and only the window's folders reach the other modules.
std::string QtViolation(const std::string& folder, const std::string& module) {
  if (module.empty()) return {};
  // The added slash keeps the match on folder borders: "core" covers "core" and "core/text" but
  // would not cover "corelib".
  const auto under = [&](const std::string& top) {
    return folder == top || folder.rfind(top + "/", 0) == 0;
  };
  if (under("platform") || under("formats") || under("engine")) {
    return folder + " may not use Qt at all";
  }
  // Folders that reach neither condition, such as gui/widgets and app, may include a header of any
  // Qt module.
  if ((under("core") || under("cli")) && module != "QtCore") {
    return folder + " may use Qt Core only, not " + module;
  }
  return {};
}

// Works on files and include targets alike: "gui/search/View.h" gives "gui/search", and a file
// directly below the root gives an empty string.
std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

// What is wrong with one include, or nothing.
std::string Violation(const Include& include, const fs::path& root) {
  const std::string from = FolderOf(include.file);
  const Layer* layer = FindLayer(from);
  if (!layer) return "its folder " + from + " is not in the table of layers";
  // Targets are resolved from src/ alone, so a neighbour in the same folder must also be written
  // with its folder. This runs before the folder comparison, since a bare "File.h" would yield an
  // empty folder and a misleading message.
  if (!fs::exists(root / include.target)) {
    return "\"" + include.target + "\" is not a path below src/ (write \"folder/File.h\")";
  }
  const std::string to = FolderOf(include.target);
  if (to == from) return {};
  if (std::find(layer->mayUse.begin(), layer->mayUse.end(), to) != layer->mayUse.end()) return {};
  return from + " may not use " + (to.empty() ? std::string("src/") : to);
}

TEST(LayerIncludes, TableListsEachFolderAfterTheFoldersItUses) {
  // Holds the folders of the rows already passed. A row's uses are checked before its own name
  // goes in, so a folder that lists itself fails as well.
  std::set<std::string> earlier;
  for (const Layer& layer : AllowedEdges()) {
    for (const std::string& used : layer.mayUse) {
      EXPECT_TRUE(earlier.count(used)) << layer.folder << " uses " << used << ", listed later";
    }
    EXPECT_TRUE(earlier.insert(layer.folder).second) << layer.folder << " is listed twice";
  }
}

TEST(LayerIncludes, EverySourceFolderIsALayer) {
  const fs::path root = fs::path(TRAWLIX_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Asks only for folders with a .cpp file directly in them; a parent such as core, holding
    // nothing but subfolders, needs no row.
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string folder = FolderOf(fs::relative(entry.path(), root).generic_string());
    EXPECT_NE(FindLayer(folder), nullptr) << folder << " holds code but is not in the table";
  }
}

TEST(LayerIncludes, NoIncludeCrossesToAFolderItMayNotUse) {
  const fs::path root = fs::path(TRAWLIX_SOURCE_DIR) / "src";
  const std::vector<Include> includes = QuotedIncludes(root);
  // A loop over an empty list would pass without checking anything, so a wrong source path has to
  // stop the test here.
  ASSERT_GT(includes.size(), 100u) << "the sources were not found below " << root;
  for (const Include& include : includes) {
    const std::string why = Violation(include, root);
    EXPECT_TRUE(why.empty()) << "src/" << include.file << ":" << include.line << " includes \""
                             << include.target << "\": " << why;
  }
}

TEST(LayerIncludes, QtHeadersAreFoundInTheirModules) {
  // Covers each way through QtModuleOf: bare class names, a lower-case header, module prefixes, a
  // module's own umbrella header, and headers that are not Qt's.
  const struct {
    const char* header;
    const char* module;
  } cases[] = {
      {"QString", "QtCore"},      {"QtGlobal", "QtCore"},
      {"qglobal.h", "QtCore"},    {"QPixmap", "QtGui"},
      {"QIcon", "QtGui"},         {"QtGui/QColor", "QtGui"},
      {"QWidget", "QtWidgets"},   {"QtWidgets/QLabel", "QtWidgets"},
      {"QtWidgets", "QtWidgets"}, {"string", ""},
      {"sys/stat.h", ""},         {"gtest/gtest.h", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QtModuleOf(c.header), c.module) << c.header;
}

TEST(LayerIncludes, EachLayerUsesOnlyTheQtModulesItMay) {
  // Goes through QtModuleOf first, so a forbidden case fails if its header is not found: the
  // module would be empty and nothing would be objected to.
  const struct {
    const char* folder;
    const char* header;
    bool allowed;
  } cases[] = {
      {"platform", "QString", false},      {"engine", "qglobal.h", false},
      {"engine", "QtCore/QString", false}, {"core/text", "QString", true},
      {"core/search", "QWidget", false},   {"core/config", "QPixmap", false},
      {"core/desktop", "QIcon", false},    {"core/shell", "QtGui/QImage", false},
      {"cli", "QtWidgets/QWidget", false}, {"cli", "QFile", true},
      {"gui/widgets", "QWidget", true},    {"gui/mainform", "QtGui/QIcon", true},
      {"app", "QApplication", true},       {"engine", "vector", true},
      {"formats", "QString", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QtViolation(c.folder, QtModuleOf(c.header)).empty(), c.allowed)
        << c.folder << " including <" << c.header << ">";
  }
}

TEST(LayerIncludes, NoLayerIncludesAQtModuleItMayNotUse) {
  const fs::path root = fs::path(TRAWLIX_SOURCE_DIR) / "src";
  const std::vector<Include> includes = AngleIncludes(root);
  ASSERT_GT(includes.size(), 100u) << "the sources were not found below " << root;
  for (const Include& include : includes) {
    const std::string why = QtViolation(FolderOf(include.file), QtModuleOf(include.target));
    EXPECT_TRUE(why.empty()) << "src/" << include.file << ":" << include.line << " includes <"
                             << include.target << ">: " << why;
  }
}

TEST(LayerIncludes, TableListsOnlyTheEdgesTheCodeUses) {
  const fs::path root = fs::path(TRAWLIX_SOURCE_DIR) / "src";
  // Includes within one folder land in this set too; they do no harm, because only pairs named by
  // the table are looked up. An empty scan fails every edge, so no count check is needed.
  std::set<std::pair<std::string, std::string>> used;
  for (const Include& include : QuotedIncludes(root)) {
    used.insert({FolderOf(include.file), FolderOf(include.target)});
  }
  for (const Layer& layer : AllowedEdges()) {
    for (const std::string& to : layer.mayUse) {
      EXPECT_TRUE(used.count({layer.folder, to}))
          << layer.folder << " includes nothing of " << to << ": drop the edge from the table";
    }
  }
}

}  // namespace
