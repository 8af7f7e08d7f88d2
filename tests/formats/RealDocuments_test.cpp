// Documents written by a real office suite rather than by the tests: a
// spreadsheet that LibreOffice saves as .xlsx, .ods and PDF is found as its
// kind and read to the same cells, the PDF to the same words as pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/DocumentKind.h"
#include "formats/DocumentReader.h"
#include "formats/FormatsFixtures.h"

namespace trawlix::formats {
namespace {

TEST(RealDocuments, LibreOfficeFilesReadToTheirCells) {
  if (!testing::HasProgram("soffice")) GTEST_SKIP() << "LibreOffice (soffice) writes the files";
  testing::TempFolder folder;
  const std::string csv = folder.PathOf("fruit.csv");
  testing::WriteFile(csv, "Fruit,Count\nquince,17\nmangosteen,4\n\"durian pods\",23\n");
  const std::string profile = "file://" + folder.PathOf("profile");

  const struct {
    const char* format;
    const char* file;
    DocumentKind kind;
  } cases[] = {
      {"xlsx", "fruit.xlsx", DocumentKind::OfficeOpenXml},
      {"ods", "fruit.ods", DocumentKind::OpenDocument},
      {"pdf", "fruit.pdf", DocumentKind::Pdf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const testing::CommandResult converted =
        testing::RunCommand("soffice " + testing::Quoted("-env:UserInstallation=" + profile) +
                            " --headless --norestore --convert-to " + c.format + " --outdir " +
                            testing::Quoted(folder.PathOf("")) + " " + testing::Quoted(csv));
    ASSERT_EQ(converted.exitCode, 0);
    const std::string path = folder.PathOf(c.file);
    const std::string bytes = testing::ReadFile(path);
    ASSERT_FALSE(bytes.empty()) << converted.out;
    EXPECT_EQ(DocumentKindOf(c.file, bytes.substr(0, kDocumentSniffBytes)), c.kind);
    // The kind shows in the bytes alone too, except for Office Open XML.
    if (c.kind != DocumentKind::OfficeOpenXml) {
      EXPECT_EQ(DocumentKindOf("renamed", bytes.substr(0, kDocumentSniffBytes)), c.kind);
    }

    const testing::ReadText read =
        testing::CollectText([&](const TextSink& sink) { return ReadDocumentFile(path, sink); });
    EXPECT_EQ(read.result.status, ReadStatus::Complete) << DescribeReadResult(read.result);
    const std::vector<std::string> words = testing::WordsOf(read.text);
    for (const char* cell :
         {"Fruit", "Count", "quince", "17", "mangosteen", "4", "durian", "pods", "23"}) {
      EXPECT_NE(std::find(words.begin(), words.end(), cell), words.end()) << cell << " in\n"
                                                                          << read.text;
    }
    EXPECT_NE(read.text.find("durian pods"), std::string::npos) << read.text;
    if (c.kind == DocumentKind::Pdf && testing::HasProgram("pdftotext")) {
      const testing::CommandResult oracle =
          testing::RunCommand("pdftotext -enc UTF-8 " + testing::Quoted(path) + " -");
      EXPECT_EQ(words, testing::WordsOf(oracle.out));
    }
  }
}

}  // namespace
}  // namespace trawlix::formats
