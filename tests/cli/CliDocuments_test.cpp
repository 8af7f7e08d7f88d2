// trawlix-cli --documents: on documents made here it prints the set of files
// whose text pdftotext and unzip -p with grep find the phrase in, names the
// documents it cannot read in the log and counts them in the summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "formats/FormatsFixtures.h"

namespace {

namespace clidoc = trawlix::formats::testing;
namespace clirun = trawlix::clitest;

// Builds a few PDF, DOCX and text files and checks which of them trawlix-cli reports for a phrase,
// with and without reading documents as text. The fixture writes the files once per test, and
// Oracle asks pdftotext, unzip and grep the same question, so the expected set does not come from
// the program under test. Cli runs the program, and both sides are sorted before they are
// compared. This helper supplies the smallest Word body the tests need, with the text in a single
// run; the text goes in unescaped, so it must hold no markup characters.
std::string WordDocumentXml(const std::string& text) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="w"><w:body><w:p>)"
         R"(<w:r><w:t>)" +
         text + R"(</w:t></w:r></w:p></w:body></w:document>)";
}

class CliDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // Expected paths are built from this string and compared as text with the program's output, so
    // links in the temporary path are resolved first.
    root_ = std::filesystem::canonical(folder_.PathOf("")).string();
    std::filesystem::create_directories(Path("letters"));
    // The thirty filler lines come before the phrase in annual.pdf, so a reader that stopped early
    // would miss it. The phrase is also capitalised there, which makes the match depend on
    // ignoring case.
    const std::vector<std::string> filler(30, "An ordinary line of a long page.");
    WriteDocument("reports/annual.pdf",
                  clidoc::MakePdf({filler, {"Tidal Energy outlook"}}, {.compress = true}));
    WriteDocument("reports/other.pdf", clidoc::MakePdf({filler}, {.compress = true}));
    // Its text cannot be extracted, yet the phrase is still present in its raw bytes. A byte
    // search therefore finds this file and a document search does not.
    WriteDocument("reports/locked.pdf", clidoc::MakePdf({{"tidal energy"}}, {.locked = true}));
    ASSERT_TRUE(
        clidoc::WriteZip(Path("letters/plan.docx"),
                         {{"[Content_Types].xml", "<Types/>"},
                          {"word/document.xml", WordDocumentXml("our tidal energy plan")}}));
    // Holds only the first word of the phrase, so it must stay out of a search for "tidal energy".
    ASSERT_TRUE(clidoc::WriteZip(Path("letters/memo.docx"),
                                 {{"[Content_Types].xml", "<Types/>"},
                                  {"word/document.xml", WordDocumentXml("tidal pools")}}));
    WriteDocument("notes.txt", "tidal energy in a plain file");
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void WriteDocument(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    clidoc::WriteFile(Path(name), bytes);
  }

  clirun::ProcessResult Cli(clirun::Args args) const {
    args.insert(args.begin(), clirun::CliPath());
    return clirun::RunProgram(args);
  }

  // The files whose text an outside reader finds the phrase in.
  std::vector<std::string> Oracle(const std::string& phrase) const {
    std::vector<std::string> found;
    // In a pipeline the shell returns the last command's status, so exit code 0 means that grep
    // found the phrase. The -i matches the program's default of ignoring case.
    const std::string grep = " | grep -qi " + clidoc::Quoted(phrase);
    // locked.pdf is not asked about, because it is expected to be unreadable as a document.
    for (const char* pdf : {"reports/annual.pdf", "reports/other.pdf"})
      if (clidoc::RunCommand("pdftotext " + clidoc::Quoted(Path(pdf)) + " -" + grep).exitCode == 0)
        found.push_back(Path(pdf));
    // Word text lies between XML tags, so sed strips them and grep sees the text alone.
    for (const char* docx : {"letters/plan.docx", "letters/memo.docx"})
      if (clidoc::RunCommand("unzip -p " + clidoc::Quoted(Path(docx)) +
                             " word/document.xml | sed 's/<[^>]*>//g'" + grep)
              .exitCode == 0)
        found.push_back(Path(docx));
    if (clidoc::RunCommand("grep -qi " + clidoc::Quoted(phrase) + " " +
                           clidoc::Quoted(Path("notes.txt")))
            .exitCode == 0)
      found.push_back(Path("notes.txt"));
    return clirun::Sorted(found);
  }

  clidoc::TempFolder folder_;
  std::string root_;
};

TEST_F(CliDocuments, PrintsTheDocumentsWhoseTextHoldsThePhrase) {
  const std::vector<std::string> expected = Oracle("tidal energy");
  // The three are annual.pdf, plan.docx and notes.txt. Fixing the number stops the test when an
  // outside tool is missing, as the oracle would then come back short and prove little.
  ASSERT_EQ(expected.size(), 3u);
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded, 3 jobs" : "one job");
    clirun::Args args = {"--jobs",    threaded ? "3" : "1", "--documents",
                         "--content", "tidal energy",       root_};
    if (threaded) args.insert(args.begin(), "--threaded");
    const clirun::ProcessResult result = Cli(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(clirun::Sorted(clirun::Lines(result.out)), expected);
  }
  // Without the option the compressed and zipped texts stay hidden.
  const clirun::ProcessResult bytes = Cli({"--content", "tidal energy", root_});
  EXPECT_EQ(clirun::Sorted(clirun::Lines(bytes.out)),
            (std::vector<std::string>{Path("notes.txt"), Path("reports/locked.pdf")}));
}

TEST_F(CliDocuments, UnreadableDocumentsAreNamedInTheLogAndCountedInTheSummary) {
  // A ZIP archive keeps its directory at the end, so the first 60 bytes are a DOCX that cannot be
  // opened.
  WriteDocument("reports/cut.docx", clidoc::ReadFile(Path("letters/plan.docx")).substr(0, 60));
  // The log lies beside the searched reports folder, not in it, so it cannot turn up among the
  // results.
  const std::string log = Path("search.log");
  const clirun::ProcessResult result =
      Cli({"--stats", "--log", log, "--documents", "--content", "tidal", Path("reports")});
  EXPECT_EQ(result.status, 0) << result.err;
  // The one file found is annual.pdf and the two unreadable ones are cut.docx and locked.pdf;
  // other.pdf is read but does not match. Matching the whole of standard error also rules out
  // further messages.
  const std::regex summary(
      R"(Searched for \d+\.\d\d second\(s\) into 1 folder\(s\); 1 file\(s\) found - 2 )"
      R"(document\(s\) could not be read\n)");
  EXPECT_TRUE(std::regex_match(result.err, summary)) << result.err;
  const std::string text = clidoc::ReadFile(log);
  EXPECT_NE(text.find("- Look Inside Documents: yes\r\n"), std::string::npos);
  const std::size_t cut = text.find("Could not read \"" + Path("reports/cut.docx") + "\" (");
  const std::size_t locked =
      text.find("Could not read \"" + Path("reports/locked.pdf") + "\" (encrypted)\r\n");
  ASSERT_NE(cut, std::string::npos) << text;
  ASSERT_NE(locked, std::string::npos) << text;
  EXPECT_LT(cut, locked) << "sorted by path";
  EXPECT_LT(locked, text.find("[End Of File]"));
}

TEST_F(CliDocuments, AHexPhraseStaysOnTheBytes) {
  // "%PDF" is in every PDF's bytes and in no document's text.
  const clirun::ProcessResult result =
      Cli({"--documents", "--hex", "--content", "25504446", Path("reports")});
  // The locked PDF is listed too, since a hex search has no need to decrypt anything, and
  // other.pdf matches although it lacks the phrase.
  EXPECT_EQ(clirun::Sorted(clirun::Lines(result.out)),
            (std::vector<std::string>{Path("reports/annual.pdf"), Path("reports/locked.pdf"),
                                      Path("reports/other.pdf")}));
}

}  // namespace
