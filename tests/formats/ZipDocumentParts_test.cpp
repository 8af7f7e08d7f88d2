// How an EPUB's own lists name its members, and which members of an Office
// or OpenDocument zip are read for text.
#include "formats/ZipDocumentParts.h"

#include <gtest/gtest.h>

namespace trawlix::formats {
namespace {

TEST(ZipDocumentParts, ResolvesMemberPaths) {
  // An href is taken relative to the base folder, with percent escapes decoded and the fragment
  // dropped. So "../Text/x.xhtml#part2" from "OEBPS/" leaves that folder and gives "Text/x.xhtml".
  // A leading slash starts from the root of the zip, ".." steps above the root are ignored, and
  // broken escapes such as %zz stay as they are.
  const struct {
    const char* base;
    const char* href;
    const char* path;
  } cases[] = {
      {"OEBPS/", "Text/ch1.xhtml", "OEBPS/Text/ch1.xhtml"},
      {"OEBPS/", "Text/chapter%201.xhtml", "OEBPS/Text/chapter 1.xhtml"},
      {"OEBPS/", "../Text/x.xhtml#part2", "Text/x.xhtml"},
      {"OEBPS/Text/", "./a/../b.xhtml", "OEBPS/Text/b.xhtml"},
      {"OEBPS/", "/root.xhtml", "root.xhtml"},
      {"", "../../escape.xhtml", "escape.xhtml"},
      {"", "bad%zzescape%2", "bad%zzescape%2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveMemberPath(c.base, c.href), c.path) << c.base << " + " << c.href;
  }
}

TEST(ZipDocumentParts, ChoosesTheMembersThatHoldText) {
  // The whole path decides, not the file name: "word/header2.xml" is read but
  // "word/media/header1.xml" is not, and "content.xml" counts only at the root.
  const struct {
    const char* member;
    bool office;
    bool openDocument;
  } cases[] = {
      {"word/document.xml", true, false},
      {"word/header2.xml", true, false},
      {"word/footnotes.xml", true, false},
      {"word/styles.xml", false, false},
      {"word/media/header1.xml", false, false},
      {"xl/sharedStrings.xml", true, false},
      {"xl/worksheets/sheet12.xml", true, false},
      {"xl/worksheets/_rels/sheet1.xml.rels", false, false},
      {"ppt/slides/slide3.xml", true, false},
      {"ppt/slideLayouts/slideLayout1.xml", false, false},
      {"ppt/notesSlides/notesSlide1.xml", true, false},
      {"content.xml", false, true},
      {"styles.xml", false, true},
      {"meta.xml", false, false},
      {"Pictures/content.xml", false, false},
  };
  for (const auto& c : cases) {
    // A null result means the member is not read. Both functions are asked about each name, so
    // neither may claim a part of the other format.
    EXPECT_EQ(OfficeOpenXmlRules(c.member) != nullptr, c.office) << c.member;
    EXPECT_EQ(OpenDocumentRules(c.member) != nullptr, c.openDocument) << c.member;
  }
}

TEST(ZipDocumentParts, ReadsAnEpubsListsOfItself) {
  EXPECT_EQ(
      EpubPackagePath(R"(<container xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
                      R"(<rootfiles><rootfile full-path="OPS/book.opf"/></rootfiles></container>)"),
      "OPS/book.opf");
  // Input that is not XML gives an empty path.
  EXPECT_EQ(EpubPackagePath("not xml"), "");
  EpubPackage package;
  package.packagePath = "OPS/book.opf";
  // Hrefs are resolved against the folder of the package, so "a.xhtml" becomes "OPS/a.xhtml". The
  // media type decides what is kept: both XHTML and plain HTML go in, the image stays out.
  AddEpubContents(R"(<package xmlns="http://www.idpf.org/2007/opf"><manifest>)"
                  R"(<item href="a.xhtml" media-type="application/xhtml+xml"/>)"
                  R"(<item href="img/b.png" media-type="image/png"/>)"
                  R"(<item href="old.html" media-type="text/html"/></manifest></package>)",
                  package);
  EXPECT_EQ(package.contents, (std::set<std::string>{"OPS/a.xhtml", "OPS/old.html"}));
  EXPECT_TRUE(OpenDocumentManifestIsEncrypted(
      R"(<m:manifest xmlns:m="m"><m:file-entry><m:encryption-data/></m:file-entry></m:manifest>)"));
  // The word appears here only as the value of an attribute; it is the element, whatever its
  // prefix, that marks a locked document.
  EXPECT_FALSE(OpenDocumentManifestIsEncrypted(
      R"(<m:manifest xmlns:m="m"><m:file-entry m:full-path="encryption-data"/></m:manifest>)"));
}

}  // namespace
}  // namespace trawlix::formats
