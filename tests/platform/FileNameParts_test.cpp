// The name/extension split: the last dot starts the extension unless it is the
// leading dot of a hidden file.
#include "platform/FileNameParts.h"

#include <gtest/gtest.h>

namespace trawlix::platform {
namespace {

// Puts each name of one table through the three split functions, so that the dot position, the
// stem and the extension have to agree with each other.
TEST(FileNamePartsTest, SplitsAtTheLastDotButNotAtALeadingOne) {
  struct Case {
    const char* name;
    std::string_view fileName;
    std::size_t dot;
    std::string_view withoutExtension;
    std::string_view extension;
  };
  constexpr auto none = std::string_view::npos;
  // "name." and "README" both have an empty extension; only the dot position, 4 against npos,
  // tells them apart. In "..x" just the dot at 0 counts as leading, so the one at 1 splits the
  // name.
  const Case cases[] = {
      {"last of several dots", "Archive.TAR.GZ", 11, "Archive.TAR", "GZ"},
      {"no dot", "README", none, "README", ""},
      {"hidden file has no extension", ".bashrc", none, ".bashrc", ""},
      {"hidden file with one", ".config.old", 7, ".config", "old"},
      {"trailing dot is an empty extension", "name.", 4, "name", ""},
      {"two leading dots", "..x", 1, ".", "x"},
      {"lone dot", ".", none, ".", ""},
      {"empty", "", none, "", ""},
      {"raw bytes after the dot", "caf\xE9.t\xFF", 4, "caf\xE9", "t\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtensionDot(c.fileName), c.dot);
    EXPECT_EQ(NameWithoutExtension(c.fileName), c.withoutExtension);
    EXPECT_EQ(ExtensionOf(c.fileName), c.extension);
  }
}

}  // namespace
}  // namespace trawlix::platform
