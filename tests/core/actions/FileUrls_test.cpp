/*
 * Checks that raw path bytes become file URLs without passing through a text encoding, and that
 * lists of such URLs have the exact clipboard form.
 */
#include "core/actions/FileUrls.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

TEST(FileUrls, RawBytesArePercentEncodedAndComeBackUnchanged) {
  struct Case {
    const char* name;
    std::string path;
    QByteArray url;
  } cases[] = {
      {"plain", "/tmp/a.txt", "file:///tmp/a.txt"},
      {"space and hash", "/tmp/a b#1.txt", "file:///tmp/a%20b%231.txt"},
      {"percent", "/tmp/100%", "file:///tmp/100%25"},
      {"utf8", "/tmp/\xc3\xa9", "file:///tmp/%C3%A9"},
      {"latin1 byte", "/tmp/caf\xe9", "file:///tmp/caf%E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A byte that is not valid UTF-8 is encoded as it stands: 0xE9 gives %E9.
    EXPECT_EQ(FileUrlOfRawPath(c.path), c.url);
    // What a receiver decodes is the very byte sequence.
    EXPECT_EQ(QByteArray::fromPercentEncoding(c.url.mid(7)).toStdString(), c.path);
  }
}

TEST(FileUrls, ClipboardListsHoldEveryPathInOrder) {
  const std::vector<std::string> paths{"/a/one", "/b/two words"};
  // The URI list ends each line with CR LF, the last included; the GNOME form starts with "copy"
  // and has no final line end.
  EXPECT_EQ(UriListOfRawPaths(paths), QByteArray("file:///a/one\r\nfile:///b/two%20words\r\n"));
  EXPECT_EQ(GnomeCopiedFilesOfRawPaths(paths),
            QByteArray("copy\nfile:///a/one\nfile:///b/two%20words"));
}

}  // namespace
}  // namespace trawlix
