// Which reader a file goes to, from its name and first bytes; and the single
// entry point reading a file of each kind, or refusing what is not one.
#include "formats/DocumentKind.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "formats/DocumentReader.h"
#include "formats/FormatsFixtures.h"

namespace trawlix::formats {
namespace {

// The first local header of a zip whose first member is `name`, stored, with
// `extra` bytes of extra field, followed by `content`.
std::string ZipHead(const std::string& name, const std::string& content, std::size_t extra = 0,
                    bool stored = true) {
  // The length is passed explicitly here and for the method field because these strings may hold
  // zero bytes, and building from a bare literal would stop at the first one.
  std::string head("PK\x03\x04", 4);
  head += std::string(4, '\0');                        // version, flags
  // Only this field changes when `stored` is false; the content is appended as plain bytes either
  // way. The expected None for the compressed mimetype therefore hangs on the method value alone.
  head += std::string(stored ? "\0\0" : "\x08\0", 2);  // method: stored or deflated
  head += std::string(16, '\0');                       // time, date, crc, sizes
  // Lengths are two bytes, low byte first, and the high byte is fixed at zero, so `name` and
  // `extra` must each stay below 256.
  head += static_cast<char>(name.size());
  head += '\0';
  head += static_cast<char>(extra);
  head += '\0';
  // The fixed part is 30 bytes, so the content of a member called "mimetype" starts at 38, or at
  // 47 with 9 extra bytes. A reader that ignores the extra length would land on the 'x' filler.
  return head + name + std::string(extra, 'x') + content;
}

TEST(DocumentKind, ToldFromNameAndFirstBytes) {
  // Several cases share these bytes and differ only in file name, so the extension alone must
  // separate Office, OpenDocument, EPUB and a plain zip.
  const std::string zip = ZipHead("[Content_Types].xml", "<?xml");
  // Eight signature bytes plus "rest" make 12. The same bytes give OfficeOpenXml under a .docx
  // name and None under .doc.
  const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12);
  // No file is created for these cases: the kind is worked out from the two strings alone.
  const struct {
    const char* name;
    std::string fileName;
    std::string bytes;
    DocumentKind kind;
  } cases[] = {
      {"PDF by signature", "paper.pdf", "%PDF-1.7\n", DocumentKind::Pdf},
      {"PDF signature under any name", "download.bin", "%PDF-1.4\n", DocumentKind::Pdf},
      {"PDF after junk, named as PDF", "mail.PDF", "junk\r\n%PDF-1.4", DocumentKind::Pdf},
      {"text quoting the signature", "notes.txt", "about %PDF-1.4 files", DocumentKind::None},
      {"a .pdf that is not one", "fake.pdf", "hello", DocumentKind::None},
      {"RTF by signature", "letter.doc", "{\\rtf1\\ansi", DocumentKind::Rtf},
      {"a .rtf that is not one", "x.rtf", "plain", DocumentKind::None},
      {"Word", "Report.DOCX", zip, DocumentKind::OfficeOpenXml},
      {"Excel with macros", "book.xlsm", zip, DocumentKind::OfficeOpenXml},
      {"PowerPoint", "deck.pptx", zip, DocumentKind::OfficeOpenXml},
      {"Office saved with a password", "secret.docx", compound, DocumentKind::OfficeOpenXml},
      {"an old .doc compound file", "old.doc", compound, DocumentKind::None},
      {"OpenDocument by mimetype", "renamed.zip",
       ZipHead("mimetype", "application/vnd.oasis.opendocument.text"), DocumentKind::OpenDocument},
      {"mimetype after an extra field", "x.bin", ZipHead("mimetype", "application/epub+zip", 9),
       DocumentKind::Epub},
      {"compressed mimetype is not read", "x.bin",
       ZipHead("mimetype", "application/epub+zip", 0, false), DocumentKind::None},
      {"OpenDocument by name", "sheet.ods", zip, DocumentKind::OpenDocument},
      {"EPUB by name", "novel.epub", zip, DocumentKind::Epub},
      {"a plain zip", "photos.zip", zip, DocumentKind::None},
      {"a .docx that is not a zip", "x.docx", "text", DocumentKind::None},
      {"name in a path", "/home/u/dir.docx/plain", zip, DocumentKind::None},
      {"empty file", "empty.pdf", "", DocumentKind::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The message runs only on a failure, and puts the name of the kind actually returned into the
    // report.
    EXPECT_EQ(DocumentKindOf(c.fileName, c.bytes), c.kind)
        << DocumentKindName(DocumentKindOf(c.fileName, c.bytes));
  }
}

TEST(DocumentReader, ReadsEachKindThroughOneEntry) {
  testing::TempFolder folder;
  const std::string pdf = folder.PathOf("a.pdf");
  testing::WriteFile(pdf, testing::MakePdf({{"portable words"}}, {.compress = true}));
  const std::string rtf = folder.PathOf("b.rtf");
  testing::WriteFile(rtf, "{\\rtf1 rich words}");
  const std::string docx = folder.PathOf("c.docx");
  ASSERT_TRUE(testing::WriteZip(
      docx, {{"word/document.xml",
              "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>word words</w:t></w:r></w:p>"
              "</w:body></w:document>"}}));
  const std::string text = folder.PathOf("d.txt");
  testing::WriteFile(text, "plain words");

  // The last two rows keep two refusals apart: d.txt can be read but is no known kind, while
  // missing.pdf is never written and must give Unreadable despite its extension.
  const struct {
    std::string path;
    ReadStatus status;
    const char* words;
  } cases[] = {
      {pdf, ReadStatus::Complete, "portable words"},
      {rtf, ReadStatus::Complete, "rich words"},
      {docx, ReadStatus::Complete, "word words"},
      {text, ReadStatus::NotADocument, ""},
      {folder.PathOf("missing.pdf"), ReadStatus::Unreadable, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const testing::ReadText read =
        testing::CollectText([&](const TextSink& sink) { return ReadDocumentFile(c.path, sink); });
    EXPECT_EQ(read.result.status, c.status) << DescribeReadResult(read.result);
    // Both sides pass through WordsOf, so the comparison is of its results and not of the raw
    // text. For the refused files it expects no words to have reached the sink.
    EXPECT_EQ(testing::WordsOf(read.text), testing::WordsOf(c.words));
  }
}

TEST(DocumentReader, NothingThrownBySinkOrLibraryEscapes) {
  testing::TempFolder folder;
  const std::string rtf = folder.PathOf("b.rtf");
  testing::WriteFile(rtf, "{\\rtf1 words}");
  // The return type is spelled out because a body that only throws would otherwise deduce void.
  const ReadResult result =
      ReadDocumentFile(rtf, [](std::string_view) -> bool { throw std::runtime_error("sink"); });
  // The exception has to come back as a status, even though the RTF has the same simple form as
  // the one read as Complete above.
  EXPECT_EQ(result.status, ReadStatus::Damaged);
}

}  // namespace
}  // namespace trawlix::formats
