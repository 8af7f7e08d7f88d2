// Keeps the layers apart: every #include "folder/File.h" of a source file must
// name a file of its own folder or of a folder the table below lets it use.
// The table lists each folder after every folder it may use, so the edges can
// never form a cycle.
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

struct Layer {
  std::string folder;
  std::vector<std::string> mayUse;
};

const std::vector<Layer>& AllowedEdges() {
  static const std::vector<Layer> table = {
      {"platform", {}},
      {"engine", {"platform"}},
      {"core/text", {"platform"}},
      {"core/config", {"core/text", "platform"}},
      {"core/search", {"core/config", "core/text", "engine", "platform"}},
      {"core/actions", {"core/search", "core/config", "core/text", "engine", "platform"}},
      {"core/desktop", {"core/config", "core/text", "platform"}},
      {"core/shell", {"core/config", "core/text", "platform"}},
      {"gui/widgets", {"core/config", "core/text", "platform"}},
      {"gui/desktop", {"core/desktop", "core/config", "core/text", "platform"}},
      {"gui/search",
       {"gui/widgets", "core/search", "core/config", "core/text", "engine", "platform"}},
      {"gui/shell", {"gui/widgets", "core/shell", "core/config", "core/text", "platform"}},
      {"gui/actions",
       {"gui/widgets", "core/actions", "core/search", "core/config", "core/text", "engine",
        "platform"}},
      {"gui/mainform",
       {"gui/actions", "gui/desktop", "gui/search", "gui/shell", "gui/widgets", "core/desktop",
        "core/actions", "core/search", "core/config", "core/shell", "core/text", "engine",
        "platform"}},
      {"cli", {"core/actions", "core/search", "core/config", "core/text", "engine", "platform"}},
      {"app",
       {"gui/mainform", "gui/desktop", "core/desktop", "core/text", "core/config", "platform"}},
  };
  return table;
}

const Layer* FindLayer(const std::string& folder) {
  for (const Layer& layer : AllowedEdges()) {
    if (layer.folder == folder) return &layer;
  }
  return nullptr;
}

struct Include {
  std::string file;  // relative to src/
  int line = 0;
  std::string target;  // as written between the quotes
};

// Every quoted #include of every source file below `root`.
std::vector<Include> QuotedIncludes(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (std::regex_search(text, match, kInclude)) {
        found.push_back({fs::relative(entry.path(), root).generic_string(), line, match[1]});
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return found;
}

std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

// What is wrong with one include, or nothing.
std::string Violation(const Include& include, const fs::path& root) {
  const std::string from = FolderOf(include.file);
  const Layer* layer = FindLayer(from);
  if (!layer) return "its folder " + from + " is not in the table of layers";
  if (!fs::exists(root / include.target)) {
    return "\"" + include.target + "\" is not a path below src/ (write \"folder/File.h\")";
  }
  const std::string to = FolderOf(include.target);
  if (to == from) return {};
  if (std::find(layer->mayUse.begin(), layer->mayUse.end(), to) != layer->mayUse.end()) return {};
  return from + " may not use " + (to.empty() ? std::string("src/") : to);
}

TEST(LayerIncludes, TableListsEachFolderAfterTheFoldersItUses) {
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
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string folder = FolderOf(fs::relative(entry.path(), root).generic_string());
    EXPECT_NE(FindLayer(folder), nullptr) << folder << " holds code but is not in the table";
  }
}

TEST(LayerIncludes, NoIncludeCrossesToAFolderItMayNotUse) {
  const fs::path root = fs::path(TRAWLIX_SOURCE_DIR) / "src";
  const std::vector<Include> includes = QuotedIncludes(root);
  ASSERT_GT(includes.size(), 100u) << "the sources were not found below " << root;
  for (const Include& include : includes) {
    const std::string why = Violation(include, root);
    EXPECT_TRUE(why.empty()) << "src/" << include.file << ":" << include.line << " includes \""
                             << include.target << "\": " << why;
  }
}

}  // namespace
