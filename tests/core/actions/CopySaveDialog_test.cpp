/*
 * Checks, with one table of paths, that the default extension offered for a saved copy comes from
 * the source path, cut to three characters, and that the same cut text goes into the dialog's
 * filter string.
 */
#include "core/actions/CopySaveDialog.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

TEST(CopySaveDialog, ExtensionCutToThreeCharactersAndFilterBuiltFromIt) {
  struct Case {
    const char* name;
    QString source;
    QString extension;
    QString filter;
  };
  const Case cases[] = {
      {"jpeg gives jpe", "/p/photo.jpeg", "jpe",
       "Original Extension (jpe)|*.jpe|All Files (*.*)|*.*"},
      {"html gives htm", "/p/page.html", "htm",
       "Original Extension (htm)|*.htm|All Files (*.*)|*.*"},
      {"short extension stays", "/p/a.c", "c", "Original Extension (c)|*.c|All Files (*.*)|*.*"},
      {"no extension", "/p/README", "", "Original Extension ()|*.|All Files (*.*)|*.*"},
      {"hidden file has none", "/p/.bashrc", "", "Original Extension ()|*.|All Files (*.*)|*.*"},
      {"dot in the folder only", "/p.d/file", "", "Original Extension ()|*.|All Files (*.*)|*.*"},
      {"last dot counts", "/p/a.tar.gz", "gz", "Original Extension (gz)|*.gz|All Files (*.*)|*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CopySaveDialogSetup setup = MakeCopySaveDialogSetup(
        c.source, QStringLiteral("Original Extension"), QStringLiteral("All Files"));
    // The filter is compared as one whole string of caption and pattern pairs split by bars, so a
    // path without an extension still has to yield its own pair, with the pattern "*.".
    EXPECT_EQ(setup.DefaultExtension, c.extension);
    EXPECT_EQ(setup.Filter, c.filter);
  }
}

}  // namespace
}  // namespace trawlix
