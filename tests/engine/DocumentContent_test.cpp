// The content test on documents' text: the streamed search against a plain
// search of the whole text, and a search over a folder of documents made
// here, checked against pdftotext / unzip -p with grep.
#include "engine/DocumentContent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "SearchRecorder.h"
#include "engine/SearchCriteria.h"
#include "formats/FormatsFixtures.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {
namespace {

namespace docfix = formats::testing;

// Tests the search in the text of documents at two levels. StreamedTextSearch is fed the same text
// whole, in two pieces and byte by byte, and must report the position that a plain loop over the
// whole text finds. Above that, a folder of PDF, Word, OpenDocument and RTF files is searched
// through TFindFile, and its matches are compared with what command-line tools find. Feed may end
// the input early, but Finish has to be called before the position is read.
struct StreamedTextCase {
  const char* name;
  std::string text;
  std::string phrase;
  bool ignoreCase;
  bool wholeWord;
  bool wildcard;
};

// Where a byte-by-byte search of the whole text finds the phrase, or -1.
long long WholeTextPosition(const StreamedTextCase& c) {
  const TByteMap& map = c.ignoreCase ? LowerCaseMap : IdentityMap;
  const std::size_t n = c.phrase.size();
  // Adding n to p, and not subtracting it from the size, keeps the unsigned arithmetic from
  // wrapping when the phrase is longer than the text: for "abc" in "ab", 0 + 3 <= 2 is false and
  // the answer is -1.
  for (std::size_t p = 0; p + n <= c.text.size(); ++p) {
    bool fits = true;
    for (std::size_t k = 0; k < n && fits; ++k) {
      const auto want = map[static_cast<std::uint8_t>(c.phrase[k])];
      fits = (c.wildcard && c.phrase[k] == '?') ||
             map[static_cast<std::uint8_t>(c.text[p + k])] == want;
    }
    if (!fits) continue;
    // A failed word test moves on to the next start and does not end the search. In "harvested
    // harvest" the hit at 0 is followed by "e" and dropped, and the one at 10 is accepted. The
    // start and the end of the text count as word boundaries.
    if (c.wholeWord) {
      if (p > 0 && !IsWordDelimiter(static_cast<std::uint8_t>(c.text[p - 1]))) continue;
      if (p + n < c.text.size() && !IsWordDelimiter(static_cast<std::uint8_t>(c.text[p + n])))
        continue;
    }
    return static_cast<long long>(p);
  }
  return -1;
}

long long StreamedPosition(const StreamedTextCase& c, const std::vector<std::string_view>& pieces) {
  std::string folded = c.phrase;
  if (c.ignoreCase)
    for (char& ch : folded)
      ch = static_cast<char>(LowerCaseMap[static_cast<std::uint8_t>(ch)]);
  StreamedTextSearch search(folded, c.ignoreCase ? LowerCaseMap : IdentityMap, c.wholeWord,
                            c.wildcard);
  for (std::string_view piece : pieces)
    if (search.Feed(piece)) break;
  // Finish settles what Feed could not: in "the harvest" the whole word is certain only once it is
  // known that no letter follows.
  if (!search.Finish()) return -1;
  // The position counts from the start of the whole text, not of the current piece, so it can be
  // compared directly with WholeTextPosition.
  return static_cast<long long>(search.Position());
}

TEST(StreamedTextSearch, FindsWhatTheWholeTextHoldsHoweverItIsCut) {
  const std::vector<StreamedTextCase> cases = {
      {"plain", "the quarterly harvest report", "harvest", false, false, false},
      {"case folded", "The Quarterly HARVEST", "harvest", true, false, false},
      {"case kept", "The Quarterly HARVEST harvest", "harvest", false, false, false},
      {"absent", "nothing to see here", "harvest", true, false, false},
      {"whole word skips a longer word", "harvested harvest", "harvest", true, true, false},
      {"whole word at the very end", "the harvest", "harvest", false, true, false},
      {"whole word never whole", "harvesters harvests", "harvest", false, true, false},
      {"wildcard", "colour color", "col?r", false, false, true},
      {"wildcard first", "xarvest", "?arvest", false, false, true},
      {"repeated prefix", "aaaaaaab", "aaab", false, false, false},
      {"utf-8 text", "caf\xC3\xA9 cr\xC3\xA8me", "cr\xC3\xA8me", true, true, false},
      {"phrase longer than text", "ab", "abc", false, false, false},
      {"across paragraphs", "end of one\nstart of two", "one\nstart", false, false, false},
  };
  for (const StreamedTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const long long expected = WholeTextPosition(c);
    EXPECT_EQ(StreamedPosition(c, {c.text}), expected);
    // Both ends are included, so the search also gets an empty first piece and an empty last one.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      const std::string_view text = c.text;
      EXPECT_EQ(StreamedPosition(c, {text.substr(0, cut), text.substr(cut)}), expected)
          << "cut at " << cut;
    }
    // The views point into the text of the case, which outlives them.
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.text.size(); ++i)
      bytes.push_back(std::string_view(c.text).substr(i, 1));
    EXPECT_EQ(StreamedPosition(c, bytes), expected) << "byte by byte";
  }
}

const char kDocumentPhrase[] = "quarterly harvest";

// The blank between the two words comes from here, after the first argument, and xml:space asks
// readers to keep it. Callers pass the words without it.
std::string WordXml(const std::string& first, const std::string& second) {
  // The phrase split over two runs: only a reader of the text sees it whole.
  return R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="w"><w:body><w:p>)"
         R"(<w:r><w:t xml:space="preserve">)" +
         first + R"( </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>)" + second +
         R"(</w:t></w:r></w:p></w:body></w:document>)";
}

// The text goes in without escaping, so a caller can pass elements too, as notes.odt does to put
// half of the phrase in a span.
std::string OpenDocumentXml(const std::string& text) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
         R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>)"
         R"(<office:text><text:p>)" +
         text + R"(</text:p></office:text></office:body></office:document-content>)";
}

// A folder of documents, some holding the phrase in their text (never in
// their raw bytes), one plain text file, and two that cannot be read.
class DocumentSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> filler(40, "Filler line of an ordinary page.");
    std::vector<std::vector<std::string>> pages = {filler, filler, filler};
    // The phrase stands after the filler on the last of three pages, so a reader that gives up
    // after the first page misses it.
    pages[2].push_back("The Quarterly Harvest figures");
    docfix::WriteFile(Path("report.pdf"),
                      docfix::MakePdf(pages, docfix::PdfOptions{.compress = true}));
    docfix::WriteFile(Path("other.pdf"),
                      docfix::MakePdf({filler}, docfix::PdfOptions{.compress = true}));
    // Left uncompressed, so the phrase shows in the raw bytes although the document counts as
    // encrypted. The two search tests expect opposite answers for this file.
    docfix::WriteFile(Path("locked.pdf"),
                      docfix::MakePdf({{kDocumentPhrase}}, docfix::PdfOptions{.locked = true}));
    ASSERT_TRUE(docfix::WriteZip(
        Path("letter.docx"), {{"[Content_Types].xml", "<Types/>"},
                              {"word/document.xml", WordXml("a Quarterly", "Harvest letter")}}));
    ASSERT_TRUE(
        docfix::WriteZip(Path("memo.docx"), {{"[Content_Types].xml", "<Types/>"},
                                             {"word/document.xml", WordXml("quarterly", "plan")}}));
    ASSERT_TRUE(docfix::WriteZip(Path("notes.odt"),
                                 {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                  {"content.xml", OpenDocumentXml("quarterly <text:span>harvest"
                                                                  "</text:span> notes")}}));
    // Hex 76 is "v", so the second word is whole only after decoding. The blank before "har" is
    // text, while the one after \b merely ends the control word.
    docfix::WriteFile(Path("story.rtf"), "{\\rtf1\\ansi {\\b quarterly} har\\'76est}");
    docfix::WriteFile(Path("plain.txt"), "a quarterly harvest in plain text");
    // Needs letter.docx to be written already. A zip archive keeps its directory at the end, so
    // the first half alone has lost it.
    std::string truncated = docfix::ReadFile(Path("letter.docx"));
    truncated.resize(truncated.size() / 2);
    docfix::WriteFile(Path("truncated.docx"), truncated);
  }

  std::string Path(const std::string& name) const { return folder_.PathOf(name); }
  std::string Folder() const { return Path(""); }

  // What an outside reader of each document's text says holds the phrase.
  std::set<std::string> OracleMatches() const {
    std::set<std::string> found;
    // Line breaks become blanks first, so a phrase that the page layout splits over two lines
    // still counts. The pipeline's exit status is that of grep, its last command.
    const std::string grep = " | tr '\\n' ' ' | grep -qi " + docfix::Quoted(kDocumentPhrase);
    for (const char* pdf : {"report.pdf", "other.pdf"})
      if (docfix::RunCommand("pdftotext " + docfix::Quoted(Path(pdf)) + " -" + grep).exitCode == 0)
        found.insert(Path(pdf));
    // Deleting the tags joins the two runs of letter.docx into "a Quarterly Harvest letter".
    const std::string untag = " | sed 's/<[^>]*>//g'";
    for (const char* docx : {"letter.docx", "memo.docx"})
      if (docfix::RunCommand("unzip -p " + docfix::Quoted(Path(docx)) + " word/document.xml" +
                             untag + grep)
              .exitCode == 0)
        found.insert(Path(docx));
    if (docfix::RunCommand("unzip -p " + docfix::Quoted(Path("notes.odt")) + " content.xml" +
                           untag + grep)
            .exitCode == 0)
      found.insert(Path("notes.odt"));
    if (docfix::RunCommand("grep -qi " + docfix::Quoted(kDocumentPhrase) + " " +
                           docfix::Quoted(Path("plain.txt")))
            .exitCode == 0)
      found.insert(Path("plain.txt"));
    // No outside tool reads the RTF file, so this one answer is fixed by hand.
    found.insert(Path("story.rtf"));  // "har\'76est" is "harvest" once decoded
    return found;
  }

  // Case handling stays at its default, which has to ignore case, since report.pdf and letter.docx
  // hold the phrase with capitals.
  TSearchCriteria Criteria(bool insideDocuments) const {
    TSearchCriteria criteria;
    criteria.Files.Location = Folder();
    criteria.Content.SetPhrase(kDocumentPhrase);
    // The document phrase is what turns on reading the text of documents. Without it the same
    // files are scanned as raw bytes.
    if (insideDocuments) criteria.Content.SetDocumentPhrase(kDocumentPhrase);
    return criteria;
  }

  docfix::TempFolder folder_;
};

TEST_F(DocumentSearch, MatchesTheDocumentsWhoseTextHoldsThePhrase) {
  const std::set<std::string> expected = OracleMatches();
  // If a tool is not installed its command fails and its file drops out of the set. Checking the
  // count first keeps that from looking like a wrong search result.
  ASSERT_EQ(expected.size(), 5u);  // report.pdf, letter.docx, notes.odt, story.rtf, plain.txt
  for (const testing::Mode mode : testing::kModes) {
    for (const int jobs : {1, 3}) {
      SCOPED_TRACE(std::string(testing::NameOf(mode)) + " jobs " + std::to_string(jobs));
      testing::RecordedSearch search(Criteria(true));
      search.findFile.Jobs = jobs;
      // With several jobs the callback may be called from more than one thread, so the set is
      // changed under a lock.
      std::mutex mutex;
      std::set<std::string> problems;
      search.findFile.OnDocumentUnreadable = [&](TFindFile&, const std::string& path,
                                                 const std::string& reason) {
        std::lock_guard lock(mutex);
        problems.insert(path + ": " + reason);
      };
      search.Run(mode);
      const std::vector<std::string> matches = search.recorder.Matches();
      EXPECT_EQ(std::set<std::string>(matches.begin(), matches.end()), expected);
      // Stops here on a wrong count, since the lines below dereference both ends of the set. The
      // set is sorted, so locked.pdf comes first and truncated.docx last in whatever order they
      // were reported.
      ASSERT_EQ(problems.size(), 2u);
      // rfind with start 0 tests for a prefix, so the wording after "encrypted" is free to change.
      EXPECT_EQ(problems.begin()->rfind(Path("locked.pdf") + ": encrypted", 0), 0u)
          << *problems.begin();
      EXPECT_EQ(problems.rbegin()->rfind(Path("truncated.docx") + ": ", 0), 0u)
          << *problems.rbegin();
    }
  }
}

TEST_F(DocumentSearch, WithoutADocumentPhraseDocumentsAreReadAsBytes) {
  testing::RecordedSearch search(Criteria(false));
  bool problem = false;
  search.findFile.OnDocumentUnreadable = [&](TFindFile&, const std::string&, const std::string&) {
    problem = true;
  };
  search.Run(testing::Mode::Plain);
  // The compressed and zipped texts hide the phrase from a byte scan; the
  // uncompressed locked PDF and the plain file show it.
  const std::vector<std::string> matches = search.recorder.Matches();
  EXPECT_EQ(std::set<std::string>(matches.begin(), matches.end()),
            (std::set<std::string>{Path("locked.pdf"), Path("plain.txt")}));
  // Raw bytes need no parsing, so the locked and truncated files must not be reported here.
  EXPECT_FALSE(problem);
}

TEST_F(DocumentSearch, AStoppedSearchReadsNoFurtherAndReportsNothing) {
  TContentCriteria content;
  content.SetPhrase(kDocumentPhrase);
  content.SetDocumentPhrase(kDocumentPhrase);
  platform::ReadOnlyFile file = platform::ReadOnlyFile::Open(Path("report.pdf"));
  // The scan without a stop flag comes first to show that this file does match, so that the miss
  // below can only be due to the flag.
  const DocumentScanResult going = ScanDocumentText(file, "report.pdf", content);
  EXPECT_EQ(going.Outcome, DocumentScanOutcome::Matched);
  const std::atomic<bool> stop{true};
  const DocumentScanResult stopped = ScanDocumentText(file, "report.pdf", content, &stop);
  // A stop looks like an ordinary miss with no problem text, so a caller that must tell the two
  // apart has to look at its own flag.
  EXPECT_EQ(stopped.Outcome, DocumentScanOutcome::NotMatched);
  EXPECT_TRUE(stopped.Problem.empty());
}

}  // namespace
}  // namespace trawlix
