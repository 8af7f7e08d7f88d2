// The PDF reader against pdftotext (the same library's own command-line
// reader, in its reading order): the same words, page by page; and locked,
// damaged and long documents.
#include "formats/PdfText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "formats/FormatsFixtures.h"

namespace trawlix::formats {
namespace {

using testing::CollectText;
using testing::ReadText;

// Opens the path, lets CollectText gather what ReadPdfFile hands its sink, and closes the
// descriptor itself once the reading is over. A file that cannot be opened gives a default
// ReadText, with no text and no pieces.
ReadText ReadPdf(const std::string& path, const ReadLimits& limits = {}) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  ReadText read = CollectText([&](const TextSink& sink) { return ReadPdfFile(fd, sink, limits); });
  close(fd);
  return read;
}

// The third page holds what is easy to get wrong: parentheses and a backslash, which PdfString
// must escape inside a PDF string, and two accented letters, each a single WinAnsi byte.
const std::vector<std::vector<std::string>> kPages = {
    {"Alpha beta gamma", "second line of the first page"},
    {"Page two text"},
    {"Third (page) with a \\ backslash", "caf\xE9 cr\xE8me"},  // WinAnsi bytes
};

TEST(PdfText, GivesTheSameWordsAsPdftotext) {
  if (!testing::HasProgram("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is the oracle";
  testing::TempFolder folder;
  // The same pages go through twice, since plain and Flate-compressed content streams must give
  // the same words.
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    const std::string path = folder.PathOf(compress ? "packed.pdf" : "plain.pdf");
    const std::string pdf = testing::MakePdf(kPages, {.compress = compress});
    testing::WriteFile(path, pdf);
    const ReadText read = ReadPdf(path);
    ASSERT_EQ(read.result.status, ReadStatus::Complete) << DescribeReadResult(read.result);
    const testing::CommandResult oracle =
        testing::RunCommand("pdftotext -enc UTF-8 " + testing::Quoted(path) + " -");
    ASSERT_EQ(oracle.exitCode, 0);
    // Only the words are compared: line ends, page breaks and runs of blanks are all white space
    // to WordsOf, so the two readers may differ in layout.
    EXPECT_EQ(testing::WordsOf(read.text), testing::WordsOf(oracle.out));
    EXPECT_NE(read.text.find("Alpha beta gamma"), std::string::npos) << read.text;
    // The text comes out as UTF-8: the page's single byte E9 has become the two bytes C3 A9, and
    // E8 has become C3 A8.
    EXPECT_NE(read.text.find("caf\xC3\xA9 cr\xC3\xA8me"), std::string::npos) << read.text;
    // Compressed, the words are nowhere in the file's bytes.
    EXPECT_EQ(pdf.find("gamma") == std::string::npos, compress);
  }
}

TEST(PdfText, GivesOnePieceAPageAndStopsWhenAsked) {
  testing::TempFolder folder;
  const std::string path = folder.PathOf("three.pdf");
  testing::WriteFile(path, testing::MakePdf(kPages, {.compress = true}));
  const ReadText all = ReadPdf(path);
  EXPECT_EQ(all.pieces, 3);

  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::vector<std::string> seen;
  const ReadResult result = ReadPdfFile(
      fd,
      [&](std::string_view text) {
        seen.emplace_back(text);
        // True asks for more, false stops the reading. Page one lacks the words and goes on, page
        // two has them and ends it, so two pieces are seen and page three is not delivered.
        return text.find("Page two") == std::string_view::npos;
      },
      ReadLimits{});
  close(fd);
  EXPECT_EQ(result.status, ReadStatus::Stopped);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].find("Page two text"), std::string::npos);
}

TEST(PdfText, AnswersLockedDamagedAndLongDocuments) {
  testing::TempFolder folder;
  const std::string locked = folder.PathOf("locked.pdf");
  testing::WriteFile(locked, testing::MakePdf(kPages, {.locked = true}));
  const std::string garbage = folder.PathOf("garbage.pdf");
  // It has the header and the end mark of a PDF, but no objects, cross-reference table or trailer
  // between them.
  testing::WriteFile(garbage, "%PDF-1.4\nthis is no PDF at all\n%%EOF\n");
  const std::string empty = folder.PathOf("empty.pdf");
  testing::WriteFile(empty, "");
  const std::string pages = folder.PathOf("pages.pdf");
  testing::WriteFile(pages, testing::MakePdf(kPages));
  ReadLimits twoPages;
  // kPages has three pages, one more than this allows.
  twoPages.maxPages = 2;

  const struct {
    const char* name;
    std::string path;
    ReadLimits limits;
    ReadStatus status;
    ReadLimit limit;
  } cases[] = {
      {"locked", locked, {}, ReadStatus::Encrypted, ReadLimit::None},
      {"garbage", garbage, {}, ReadStatus::Damaged, ReadLimit::None},
      {"empty", empty, {}, ReadStatus::Damaged, ReadLimit::None},
      {"more pages than allowed", pages, twoPages, ReadStatus::TooLarge, ReadLimit::Pages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadText read = ReadPdf(c.path, c.limits);
    EXPECT_EQ(read.result.status, c.status) << DescribeReadResult(read.result);
    EXPECT_EQ(read.result.limit, c.limit);
    // No text comes even from the document with too many pages: its first two pages are within the
    // limit, yet they are not handed over before the refusal.
    EXPECT_EQ(read.text, "");
  }
  // The oracle cannot read the locked or damaged ones either.
  if (testing::HasProgram("pdftotext")) {
    for (const std::string& path : {locked, garbage}) {
      EXPECT_NE(testing::RunCommand("pdftotext " + testing::Quoted(path) + " -").exitCode, 0)
          << path;
    }
  }
}

}  // namespace
}  // namespace trawlix::formats
