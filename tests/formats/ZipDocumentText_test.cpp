// The zip-based documents: the text of Word, spreadsheet, slide, OpenDocument
// and EPUB parts, checked against an independent reading of the same parts
// (unzip -p and Python's ElementTree); and how encrypted, damaged, truncated
// and hostile zips are answered.
#include "formats/ZipDocumentText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "formats/FormatsFixtures.h"

namespace trawlix::formats {
namespace {

using testing::CollectText;
using testing::ReadText;
using testing::ZipMember;

// Opens the path, collects the text for the kind the caller names, and closes the descriptor. The
// kind is not worked out from the file name, and a file that cannot be opened gives an empty
// default ReadText.
ReadText ReadZipDocument(const std::string& path, ZipDocumentKind kind,
                         const ReadLimits& limits = {}) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  ReadText read = CollectText(
      [&](const TextSink& sink) { return ReadZipDocumentText(fd, kind, sink, limits); });
  close(fd);
  return read;
}

// A body full of things that look like text or spacing but are not. The w:tab inside w:pPr sets a
// tab stop, while the one inside a run is a real tab; deleted words and the PAGE instruction must
// stay out; and "boxed" stands in both mc:Choice and mc:Fallback but must come out once. Text
// split over two runs has to join with only the space it carries itself.
const char kWordDocument[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><w:body>)"
    R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>)"
    R"(<w:r><w:t>The quick</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve"> brown fox</w:t></w:r></w:p>)"
    R"(<w:p><w:r><w:t>jumps</w:t><w:tab/><w:t>over</w:t><w:br/><w:t>the lazy dog</w:t></w:r></w:p>)"
    R"(<w:p><w:del><w:r><w:delText>removed words</w:delText></w:r></w:del>)"
    R"(<w:r><w:instrText> PAGE </w:instrText></w:r><w:r><w:t>7</w:t></w:r></w:p>)"
    R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:t>boxed</w:t></mc:Choice>)"
    R"(<mc:Fallback><w:t>boxed</w:t></mc:Fallback></mc:AlternateContent></w:r>)"
    R"(<w:r><w:t>caf&#233; &amp; cr&#232;me</w:t></w:r></w:p><w:sectPr/></w:body></w:document>)";

// The styles part holds a w:t element just like the real text, so only leaving the whole part
// unread keeps its marker NotText out.
std::vector<ZipMember> WordMembers(const std::string& document = kWordDocument) {
  return {
      {"[Content_Types].xml", "<Types/>"},
      {"word/document.xml", document},
      {"word/header1.xml",
       R"(<w:hdr xmlns:w="w"><w:p><w:r><w:t>Header text</w:t></w:r></w:p></w:hdr>)"},
      {"word/styles.xml", R"(<w:styles xmlns:w="w"><w:t>NotText</w:t></w:styles>)"},
  };
}

// A cell with t="s" holds an index into the shared strings, not a value, so its 0 or 1 must not
// show up as text; the strings themselves are read from their own part. HIDDENKANA sits in a
// phonetic run, and the formula is left out in favour of its stored value.
std::vector<ZipMember> SheetMembers() {
  return {
      {"xl/sharedStrings.xml",
       R"(<sst xmlns="s"><si><t>Name</t></si><si><r><t xml:space="preserve">Rich </t></r>)"
       R"(<r><t>text</t></r><rPh><t>HIDDENKANA</t></rPh></si></sst>)"},
      {"xl/worksheets/sheet1.xml",
       R"(<worksheet xmlns="s"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>)"
       R"(<c r="B1"><v>42.5</v></c></row><row r="2"><c r="A2" t="s"><v>1</v></c>)"
       R"(<c r="B2" t="inlineStr"><is><t>inline words</t></is></c>)"
       R"(<c r="C2"><f>SUM(B1)</f><v>42.5</v></c></row></sheetData></worksheet>)"},
      {"xl/styles.xml", R"(<styleSheet xmlns="s"><t>NotText</t></styleSheet>)"},
  };
}

// The a:tab inside a:tabLst is a tab stop and gives no character, while a:br gives a line end.
// Speaker notes count as text; the layout does not.
std::vector<ZipMember> SlideMembers() {
  return {
      {"ppt/slides/slide1.xml",
       R"(<p:sld xmlns:p="p" xmlns:a="a"><p:cSld><p:spTree><p:sp><p:txBody>)"
       R"(<a:p><a:pPr><a:tabLst><a:tab pos="1"/></a:tabLst></a:pPr><a:r><a:t>Slide title</a:t></a:r></a:p>)"
       R"(<a:p><a:r><a:t>Bullet</a:t></a:r><a:br/><a:r><a:t>two</a:t></a:r></a:p>)"
       R"(</p:txBody></p:sp></p:spTree></p:cSld></p:sld>)"},
      {"ppt/notesSlides/notesSlide1.xml",
       R"(<p:notes xmlns:p="p" xmlns:a="a"><a:p><a:r><a:t>Speaker notes</a:t></a:r></a:p></p:notes>)"},
      {"ppt/slideLayouts/slideLayout1.xml",
       R"(<p:sldLayout xmlns:p="p" xmlns:a="a"><a:t>NotText</a:t></p:sldLayout>)"},
  };
}

// Lists the package without an encryption-data element, so the document counts as not locked.
const char kOdfManifest[] =
    R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
    R"(<manifest:file-entry manifest:full-path="/" manifest:media-type="x"/></manifest:manifest>)";

std::vector<ZipMember> OpenDocumentMembers() {
  return {
      {"mimetype", "application/vnd.oasis.opendocument.text", true},
      {"content.xml",
       R"(<office:document-content xmlns:office="o" xmlns:text="t" xmlns:style="s">)"
       R"(<office:automatic-styles><style:style style:name="P1">NotText</style:style></office:automatic-styles>)"
       R"(<office:body><office:text><text:h>Heading</text:h>)"
       R"(<text:p>one<text:s text:c="3"/>two<text:tab/>three<text:line-break/>four</text:p>)"
       R"(<text:p>&#252;n&#239;code <text:span>span</text:span></text:p></office:text></office:body>)"
       R"(</office:document-content>)"},
      {"styles.xml",
       R"(<office:document-styles xmlns:office="o" xmlns:text="t" xmlns:style="s">)"
       R"(<office:styles><style:style style:name="Standard">NotText</style:style></office:styles>)"
       R"(<office:master-styles><style:master-page><style:header><text:p>Page header</text:p>)"
       R"(</style:header></style:master-page></office:master-styles></office:document-styles>)"},
      {"meta.xml", R"(<office:document-meta xmlns:office="o">NotText</office:document-meta>)"},
      {"META-INF/manifest.xml", kOdfManifest},
  };
}

// A small book with two listed chapters and one XHTML file the package does not list, which must
// stay unread. The chapter hrefs need work before they match a member: one has %20 for a space,
// the other goes through "..". The second chapter uses &nbsp; without declaring it and leaves p
// and br open, as HTML allows but XML does not.
std::vector<ZipMember> EpubMembers(const std::string& encryption = {}) {
  std::vector<ZipMember> members = {
      {"mimetype", "application/epub+zip", true},
      {"META-INF/container.xml",
       R"(<container xmlns="urn:oasis:names:tc:opendocument:xmlns:container" version="1.0">)"
       R"(<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>)"
       R"(</rootfiles></container>)"},
      {"OEBPS/content.opf",
       R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0"><manifest>)"
       R"(<item id="c1" href="Text/chapter%201.xhtml" media-type="application/xhtml+xml"/>)"
       R"(<item id="c2" href="Text/../Text/ch2.xhtml" media-type="application/xhtml+xml"/>)"
       R"(<item id="css" href="style.css" media-type="text/css"/></manifest>)"
       R"(<spine><itemref idref="c1"/><itemref idref="c2"/></spine></package>)"},
      {"OEBPS/Text/chapter 1.xhtml",
       R"(<?xml version="1.0" encoding="utf-8"?><!DOCTYPE html>)"
       R"(<html xmlns="http://www.w3.org/1999/xhtml"><head><title>NotText</title><style>p{}</style></head>)"
       R"(<body><h1>Chapter One</h1><p>It was a <em>dark</em> night.</p><script>NotText</script>)"
       R"(<table><tr><td>cell</td><td>row</td></tr></table></body></html>)"},
      {"OEBPS/Text/ch2.xhtml",
       R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p>Second chapter &nbsp; text<br>end)"
       R"(</body></html>)"},
      {"OEBPS/Text/unlisted.xhtml", R"(<html><body><p>NotText</p></body></html>)"},
      {"OEBPS/style.css", "p { NotText }"},
  };
  // With no argument the book has no encryption.xml at all, which is the ordinary, unlocked case.
  if (!encryption.empty()) members.push_back({"META-INF/encryption.xml", encryption});
  return members;
}

struct DocumentCase {
  const char* name;
  const char* fileName;
  ZipDocumentKind kind;
  std::vector<ZipMember> members;
  // The exact text expected, or null where only the markers that must be absent are checked.
  const char* text;
};

// In the spreadsheet each cell starts with a tab, even when its value is a shared string and gives
// nothing: the first row is an empty A1 and then B1, hence two tabs before 42.5. In the
// OpenDocument text, text:c="3" gives three spaces. Its literal is split after \xAF because the
// "c" of "code" is a hex digit and would be taken into the escape.
std::vector<DocumentCase> DocumentCases() {
  return {
      {"Word", "a.docx", ZipDocumentKind::OfficeOpenXml, WordMembers(),
       "The quick brown fox\njumps\tover\nthe lazy dog\n7\nboxedcaf\xC3\xA9 & cr\xC3\xA8me\n"
       "Header text\n"},
      {"spreadsheet", "b.xlsx", ZipDocumentKind::OfficeOpenXml, SheetMembers(),
       "Name\nRich text\n\t\t42.5\n\t\tinline words\t42.5\n"},
      {"slides", "c.pptx", ZipDocumentKind::OfficeOpenXml, SlideMembers(),
       "Slide title\nBullet\ntwo\nSpeaker notes\n"},
      {"OpenDocument", "d.odt", ZipDocumentKind::OpenDocument, OpenDocumentMembers(),
       "Heading\none   two\tthree\nfour\n\xC3\xBCn\xC3\xAF"
       "code span\nPage header\n"},
      {"EPUB", "e.epub", ZipDocumentKind::Epub, EpubMembers(), nullptr},
  };
}

TEST(ZipDocumentText, GivesTheTextOfTheTextParts) {
  testing::TempFolder folder;
  for (const DocumentCase& c : DocumentCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.PathOf(c.fileName);
    ASSERT_TRUE(testing::WriteZip(path, c.members));
    const ReadText read = ReadZipDocument(path, c.kind);
    EXPECT_EQ(read.result.status, ReadStatus::Complete) << DescribeReadResult(read.result);
    // NotText is planted in styles, layouts, metadata, scripts, titles and the unlisted chapter,
    // so one search covers all the places that must not be read.
    EXPECT_EQ(read.text.find("NotText"), std::string::npos) << read.text;
    EXPECT_EQ(read.text.find("HIDDENKANA"), std::string::npos) << read.text;
    if (c.text) {
      EXPECT_EQ(read.text, c.text);
    }
  }
}

TEST(ZipDocumentText, EpubReadsTheContentDocumentsItsPackageLists) {
  testing::TempFolder folder;
  const std::string path = folder.PathOf("book.epub");
  ASSERT_TRUE(testing::WriteZip(path, EpubMembers()));
  const ReadText read = ReadZipDocument(path, ZipDocumentKind::Epub);
  EXPECT_EQ(read.result.status, ReadStatus::Complete) << DescribeReadResult(read.result);
  const std::vector<std::string> words = testing::WordsOf(read.text);
  // A hand-written chapter with HTML's entities and unclosed tags still reads.
  for (const char* word :
       {"Chapter", "One", "dark", "night.", "cell", "row", "chapter", "text", "end"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word << " in\n"
                                                                        << read.text;
  }
  // The em element inside the sentence must not break it or add spaces, while the end of the
  // paragraph gives a line end.
  EXPECT_NE(read.text.find("It was a dark night.\n"), std::string::npos) << read.text;
}

// The text parts read by an outside zip reader and XML parser: the same
// characters in the same order, whatever the spacing between them.
std::string OracleText(const std::string& path, const std::string& member,
                       const std::string& skipped, const std::string& taken) {
  // Walks the tree by local names, so prefixes and namespaces do not matter. A skipped element
  // drops everything inside it, but the text that follows it belongs to its parent and is still
  // kept. Once inside a taken element, all text below counts; with nothing to take, the walk
  // counts as inside from the root on.
  static const char kScript[] =
      "import sys, xml.etree.ElementTree as ET\n"
      "skip = set(sys.argv[1].split(',')); take = set(filter(None, sys.argv[2].split(',')))\n"
      "out = []\n"
      "def local(tag): return tag.rsplit('}', 1)[-1] if isinstance(tag, str) else ''\n"
      "def walk(e, inside):\n"
      "    if local(e.tag) in skip: return\n"
      "    inside = inside or local(e.tag) in take\n"
      "    if inside and e.text: out.append(e.text)\n"
      "    for c in e:\n"
      "        walk(c, inside)\n"
      "        if inside and c.tail: out.append(c.tail)\n"
      "walk(ET.parse(sys.stdin.buffer).getroot(), not take)\n"
      "sys.stdout.write(''.join(out))\n";
  // unzip writes the one member to its output and Python parses it from its input. The script is
  // full of single quotes, so it has to go through Quoted to reach Python as one argument. An
  // empty list of taken elements is passed as a lone comma, which the script filters down to an
  // empty set.
  const std::string command = "unzip -p " + testing::Quoted(path) + " " + testing::Quoted(member) +
                              " | python3 -c " + testing::Quoted(kScript) + " " +
                              testing::Quoted(skipped) + " " +
                              testing::Quoted(taken.empty() ? "," : taken);
  return testing::RunCommand(command).out;
}

// Drops blanks, tabs and line ends before the comparison. The reader makes tabs and line ends out
// of elements such as w:tab and w:br, which hold no characters for the oracle to find.
std::string WithoutSpace(const std::string& text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') kept += c;
  }
  return kept;
}

TEST(ZipDocumentText, AgreesWithUnzipAndAnOutsideXmlParser) {
  if (!testing::HasProgram("unzip") || !testing::HasProgram("python3")) {
    GTEST_SKIP() << "unzip and python3 are the oracle";
  }
  testing::TempFolder folder;
  const struct {
    const char* name;
    const char* fileName;
    ZipDocumentKind kind;
    std::vector<ZipMember> members;
    // The oracle's texts are joined in this order, so it has to be the order in which the reader
    // gives the parts.
    std::vector<std::string> parts;
    // Local element names with commas between them and no spaces, since the script splits on the
    // comma alone.
    const char* skipped;
    // Office formats keep their text in elements named "t"; for OpenDocument this is empty, which
    // means all text outside the skipped elements.
    const char* taken;
  } cases[] = {
      {"Word",
       "a.docx",
       ZipDocumentKind::OfficeOpenXml,
       WordMembers(),
       {"word/document.xml", "word/header1.xml"},
       "pPr,rPr,sectPr,Fallback,delText,instrText",
       "t"},
      {"slides",
       "c.pptx",
       ZipDocumentKind::OfficeOpenXml,
       SlideMembers(),
       {"ppt/slides/slide1.xml", "ppt/notesSlides/notesSlide1.xml"},
       "pPr,rPr,tabLst",
       "t"},
      {"OpenDocument",
       "d.odt",
       ZipDocumentKind::OpenDocument,
       OpenDocumentMembers(),
       {"content.xml", "styles.xml"},
       "automatic-styles,styles,font-face-decls",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.PathOf(c.fileName);
    ASSERT_TRUE(testing::WriteZip(path, c.members));
    std::string expected;
    for (const std::string& part : c.parts)
      expected += OracleText(path, part, c.skipped, c.taken);
    // A pipeline that fails gives an empty string and not an error, so this stops a broken oracle
    // from agreeing with a reader that gives nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(WithoutSpace(ReadZipDocument(path, c.kind).text), WithoutSpace(expected));
  }
}

TEST(ZipDocumentText, NamesEncryptedDocuments) {
  testing::TempFolder folder;
  const std::string locked = folder.PathOf("zipcrypt.docx");
  // Each member is encrypted by libarchive itself here. A build that cannot do so skips the whole
  // test, including the cases below that need no zip encryption.
  if (!testing::WriteZip(locked, WordMembers(), "secret")) {
    GTEST_SKIP() << "this libarchive cannot write encrypted zips";
  }
  const std::string compound = folder.PathOf("password.docx");
  // This file is no zip: eight leading bytes and 504 zeros make 512 bytes. It must still be called
  // encrypted and not damaged, and as there is no member to blame, the part named is empty.
  testing::WriteFile(compound,
                     std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
  std::vector<ZipMember> odf = OpenDocumentMembers();
  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::string scrambled(400, '\0');
  for (char& c : scrambled)
    c = static_cast<char>(random());
  // Index 1 is content.xml in OpenDocumentMembers. The zip around it is an ordinary one; only the
  // content is unreadable, so the manifest has to be what reveals the lock.
  odf[1].bytes = scrambled;
  // The last member is the manifest. It now has an encryption-data element for content.xml, and
  // this is also the part the result must name.
  odf.back().bytes =
      R"(<manifest:manifest xmlns:manifest="m"><manifest:file-entry manifest:full-path="content.xml">)"
      R"(<manifest:encryption-data manifest:checksum="x"/></manifest:file-entry></manifest:manifest>)";
  const std::string odt = folder.PathOf("password.odt");
  ASSERT_TRUE(testing::WriteZip(odt, odf));
  const std::string epub = folder.PathOf("drm.epub");
  // Only the second chapter is listed as encrypted. One locked content document is enough for the
  // book to be reported as encrypted, with that chapter as the part.
  ASSERT_TRUE(testing::WriteZip(
      epub, EpubMembers(R"(<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container" )"
                        R"(xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>)"
                        R"(<enc:CipherData><enc:CipherReference URI="OEBPS/Text/ch2.xhtml"/>)"
                        R"(</enc:CipherData></enc:EncryptedData></encryption>)")));

  const struct {
    const char* name;
    std::string path;
    ZipDocumentKind kind;
    // The member the result must blame: the encrypted part itself, or the manifest that declares
    // the lock.
    const char* part;
  } cases[] = {
      {"zip encryption", locked, ZipDocumentKind::OfficeOpenXml, "word/document.xml"},
      {"Office password", compound, ZipDocumentKind::OfficeOpenXml, ""},
      {"OpenDocument password", odt, ZipDocumentKind::OpenDocument, "META-INF/manifest.xml"},
      {"EPUB with a locked chapter", epub, ZipDocumentKind::Epub, "OEBPS/Text/ch2.xhtml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadText read = ReadZipDocument(c.path, c.kind);
    EXPECT_EQ(read.result.status, ReadStatus::Encrypted) << DescribeReadResult(read.result);
    EXPECT_EQ(read.result.part, c.part);
  }
}

// The encryption list names only a font, which is not among the content documents of the package.
// The chapters can still be read, so the book must come out complete.
TEST(ZipDocumentText, ObfuscatedFontsDoNotLockABook) {
  testing::TempFolder folder;
  const std::string epub = folder.PathOf("fonts.epub");
  ASSERT_TRUE(testing::WriteZip(
      epub, EpubMembers(R"(<encryption xmlns="c" xmlns:enc="http://www.w3.org/2001/04/xmlenc#">)"
                        R"(<enc:EncryptedData><enc:CipherData>)"
                        R"(<enc:CipherReference URI="OEBPS/fonts/serif.otf"/>)"
                        R"(</enc:CipherData></enc:EncryptedData></encryption>)")));
  const ReadText read = ReadZipDocument(epub, ZipDocumentKind::Epub);
  EXPECT_EQ(read.result.status, ReadStatus::Complete) << DescribeReadResult(read.result);
  EXPECT_NE(read.text.find("Chapter One"), std::string::npos);
}

// Words no compressor can shrink much, so that cutting the zip cuts text.
std::string IncompressibleText(std::size_t words) {
  // A fixed seed keeps the text, and so the size and the cut of the zips made from it, the same
  // from run to run.
  std::mt19937 random(11);
  std::string text;
  for (std::size_t k = 0; k < words; ++k) {
    // Six letters and a space make seven bytes a word, so 40000 words are 280000 bytes.
    for (int letter = 0; letter < 6; ++letter)
      text += static_cast<char>('a' + random() % 26);
    text += ' ';
  }
  return text;
}

// The text goes in as it is, without escaping, so it must not hold "<" or "&".
std::string WordDocumentOf(const std::string& text) {
  return R"(<w:document xmlns:w="w"><w:body><w:p><w:r><w:t>)" + text +
         "</w:t></w:r></w:p></w:body></w:document>";
}

TEST(ZipDocumentText, AnswersDamagedAndHostileZips) {
  testing::TempFolder folder;
  // 32 MiB of a single letter shrinks to a tiny fraction of its size, so under the default limits
  // it is the ratio of unpacked to packed bytes that gives it away.
  const std::string bomb = folder.PathOf("bomb.docx");
  ASSERT_TRUE(testing::WriteZip(
      bomb, {{"word/document.xml", WordDocumentOf(std::string(32u << 20, 'a'))}}));
  // 300000 words are 2100000 bytes, about twice the small part bound of 1048576. Random letters
  // compress poorly, so the ratio stays low and the size of the part is what gets refused.
  const std::string honest = folder.PathOf("large.docx");
  ASSERT_TRUE(testing::WriteZip(
      honest, {{"word/document.xml", WordDocumentOf(IncompressibleText(300000))}}));
  // The names run from header0 to header49. With 20 members allowed, header0 to header19 pass and
  // header20 is the one named in the result.
  std::vector<ZipMember> many;
  for (int k = 0; k < 50; ++k)
    many.push_back({"word/header" + std::to_string(k) + ".xml", "<x/>"});
  const std::string crowded = folder.PathOf("crowded.docx");
  ASSERT_TRUE(testing::WriteZip(crowded, many));
  const std::string truncated = folder.PathOf("truncated.docx");
  ASSERT_TRUE(testing::WriteZip(truncated,
                                {{"word/document.xml", WordDocumentOf(IncompressibleText(40000))},
                                 {"word/header1.xml", WordDocumentOf("late")}}));
  const std::string whole = testing::ReadFile(truncated);
  // Half of the file is cut away, and with it the zip's central directory, which stands at the
  // end.
  testing::WriteFile(truncated, whole.substr(0, whole.size() / 2));
  // The zip is sound but the XML in it ends with two paragraphs still open, so the damage must be
  // pinned on the part and not on the zip.
  const std::string broken = folder.PathOf("broken.docx");
  ASSERT_TRUE(testing::WriteZip(
      broken, {{"word/document.xml", "<w:document xmlns:w=\"w\"><w:p><w:t>kept</w:t><w:p>"}}));
  // Starts with the four signature bytes of a zip member, so a look at the beginning alone would
  // take it for a zip.
  const std::string notZip = folder.PathOf("notzip.docx");
  testing::WriteFile(notZip, "PK\x03\x04 but nothing more of a zip");
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">";
  // Each entity refers ten times to the one before it. From ten letters in "a", nine further steps
  // up to "j" make ten to the power of ten characters, out of a document of well under a kilobyte.
  for (char name = 'b'; name <= 'j'; ++name) {
    laughs += std::string("<!ENTITY ") + name + " \"";
    for (int k = 0; k < 10; ++k)
      laughs += std::string("&") + static_cast<char>(name - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><w:document xmlns:w=\"w\"><w:t>&j;</w:t></w:document>";
  const std::string laughing = folder.PathOf("laughs.docx");
  ASSERT_TRUE(testing::WriteZip(laughing, {{"word/document.xml", laughs}}));

  // Only the cases for part size and member count use these limits; the others run with the
  // defaults.
  ReadLimits small;
  small.maxPartBytes = 1u << 20;
  small.maxMembers = 20;
  const struct {
    const char* name;
    std::string path;
    ReadLimits limits;
    ReadStatus status;
    ReadLimit limit;
    // Null leaves the part unchecked, as for the truncated zip; an empty string demands that no
    // part is named.
    const char* part;
  } cases[] = {
      {"zip bomb", bomb, {}, ReadStatus::TooLarge, ReadLimit::Ratio, "word/document.xml"},
      {"part over its bound", honest, small, ReadStatus::TooLarge, ReadLimit::PartBytes,
       "word/document.xml"},
      {"too many members", crowded, small, ReadStatus::TooLarge, ReadLimit::Members,
       "word/header20.xml"},
      {"truncated zip", truncated, {}, ReadStatus::Damaged, ReadLimit::None, nullptr},
      {"XML not closed", broken, {}, ReadStatus::Damaged, ReadLimit::None, "word/document.xml"},
      {"not a zip", notZip, {}, ReadStatus::Damaged, ReadLimit::None, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadText read = ReadZipDocument(c.path, ZipDocumentKind::OfficeOpenXml, c.limits);
    EXPECT_EQ(read.result.status, c.status) << DescribeReadResult(read.result);
    EXPECT_EQ(read.result.limit, c.limit) << DescribeReadResult(read.result);
    if (c.part) {
      EXPECT_EQ(read.result.part, c.part);
    }
    // 2 MiB is 2097152 bytes, just below the 2100000 of the large document and far below the 32
    // MiB of the bomb, so handing over either one whole would fail here.
    EXPECT_LT(read.text.size(), 2u << 20);
  }
  // An entity bomb is refused or read without expanding it.
  const ReadText read = ReadZipDocument(laughing, ZipDocumentKind::OfficeOpenXml);
  // The status is left open: refusing the document and reading it without the expansion are both
  // accepted, as long as the text stays under 1 MiB.
  EXPECT_LT(read.text.size(), 1u << 20) << DescribeReadResult(read.result);
}

TEST(ZipDocumentText, StopsAtTheFirstPieceTheSinkRefuses) {
  testing::TempFolder folder;
  const std::string path = folder.PathOf("long.docx");
  // The first part alone holds 700000 bytes and a second part follows, so plenty is left to
  // deliver when the sink refuses.
  ASSERT_TRUE(
      testing::WriteZip(path, {{"word/document.xml", WordDocumentOf(IncompressibleText(100000))},
                               {"word/header1.xml", WordDocumentOf("late")}}));
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int calls = 0;
  const ReadResult result = ReadZipDocumentText(
      fd, ZipDocumentKind::OfficeOpenXml,
      [&](std::string_view) {
        ++calls;
        // Refusing the first piece must end everything: a count of one shows that neither the rest
        // of the document nor the header is offered afterwards.
        return false;
      },
      ReadLimits{});
  close(fd);
  EXPECT_EQ(result.status, ReadStatus::Stopped);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace trawlix::formats
