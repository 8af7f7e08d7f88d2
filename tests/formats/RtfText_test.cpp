// The RTF reader: what text comes out of groups, control words, escapes and
// destinations, that the way the bytes are cut into pieces never changes it,
// and how damaged or hostile files are answered.
#include "formats/RtfText.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "formats/FormatsFixtures.h"

namespace trawlix::formats {
namespace {

using testing::CollectText;
using testing::ReadText;

// Reads RTF held in memory. The view is used only during the call, so a temporary string or a
// literal will do as the argument.
ReadText ReadRtf(std::string_view rtf, const ReadLimits& limits = {}) {
  return CollectText([&](const TextSink& sink) { return ReadRtfText(rtf, sink, limits); });
}

TEST(RtfText, GivesTheTextOfEachKindOfConstruct) {
  const struct {
    const char* name;
    const char* rtf;
    const char* text;
  } cases[] = {
      {"plain words", R"({\rtf1\ansi Hello world})", "Hello world"},
      {"paragraphs", R"({\rtf1 one\par two\line three})", "one\ntwo\nthree"},
      {"formatting groups", R"({\rtf1 a {\b bold} and {\i\fs20 italic}.})", "a bold and italic."},
      {"control word delimiters", R"({\rtf1\b0 x\fs24y\f1-z})", "xy-z"},
      {"escaped braces and backslash", R"({\rtf1 \{a\} \\b})", "{a} \\b"},
      {"hex bytes in cp1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93q\'94})",
       "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
      {"hex bytes in cp1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})",
       "\xD0\x9F\xD1\x80\xD0\xB8"},
      {"unicode with fallback skipped", R"({\rtf1 na\u239?ve \u8364\'80!})",
       "na\xC3\xAFve \xE2\x82\xAC!"},
      {"negative unicode", R"({\rtf1 \u-201?})", "\xEF\xBC\xB7"},
      {"two-character fallback", R"({\rtf1\uc2 \u8364\'80\'81x})", "\xE2\x82\xACx"},
      {"no fallback", R"({\rtf1\uc0 \u8364 x})", "\xE2\x82\xACx"},
      {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\xF0\x9F\x98\x80"},
      {"uc is scoped to its group", R"({\rtf1 {\uc2 \u8364\'80\'81}\u8364\'80y})",
       "\xE2\x82\xAC\xE2\x82\xACy"},
      {"font and colour tables skipped",
       R"({\rtf1{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red255\green0\blue0;}Body})", "Body"},
      {"starred destinations skipped", R"({\rtf1{\*\generator Writer;}{\*\unknown zz}text})",
       "text"},
      {"info and stylesheet skipped",
       R"({\rtf1{\info{\title Secret}}{\stylesheet{\s1 Heading;}}seen})", "seen"},
      {"field shows its result, not its code",
       R"({\rtf1{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link text}}})", "link text"},
      {"picture data skipped", R"({\rtf1 a{\pict\pngblip 89504e47}b})", "ab"},
      {"binary data skipped", "{\\rtf1 a{\\*\\blob\\bin4 }{x\\}b}", "ab"},
      {"binary data outside a skipped group", "{\\rtf1 a\\bin3 {}\\b}", "ab"},
      {"tabs, cells and rows", R"({\rtf1 a\tab b\cell c\row d})", "a\tb\tc\nd"},
      {"typographic symbols", R"({\rtf1 \lquote x\rquote \emdash \bullet})",
       "\xE2\x80\x98x\xE2\x80\x99\xE2\x80\x94\xE2\x80\xA2"},
      {"non-breaking space, optional hyphen", R"({\rtf1 a\~b\-c})",
       "a\xC2\xA0"
       "bc"},
      {"line ends in the source are not text", "{\\rtf1 one\r\ntwo\n three}", "onetwo three"},
      {"escaped line end is a paragraph", "{\\rtf1 one\\\ntwo}", "one\ntwo"},
      {"text after the document is ignored", R"({\rtf1 in}out)", "in"},
      {"headers and footnotes are text", R"({\rtf1{\header Top}body{\footnote Note}})",
       "TopbodyNote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadText read = ReadRtf(c.rtf);
    EXPECT_EQ(read.result.status, ReadStatus::Complete) << DescribeReadResult(read.result);
    EXPECT_EQ(read.text, c.text);
  }
}

// Damage must not cost the text already read, so each row states what survives. A file that ends
// right after \par gives no line end, because the control word might have gone on; after a bad hex
// escape, or a name or number that is too long, the rest of the document is dropped.
TEST(RtfText, AnswersDamagedFilesWithoutLosingTheTextBefore) {
  const struct {
    const char* name;
    std::string rtf;
    const char* text;
  } cases[] = {
      {"not RTF at all", "Hello {world}", ""},
      {"empty", "", ""},
      {"signature cut short", "{\\rt", ""},
      {"truncated inside a group", "{\\rtf1 kept {\\b text", "kept text"},
      {"truncated in a control word", "{\\rtf1 kept\\par", "kept"},
      {"bad hex escape", "{\\rtf1 kept\\'zz lost}", "kept"},
      {"endless control word", "{\\rtf1 kept\\" + std::string(100, 'a') + " x}", "kept"},
      {"endless parameter", "{\\rtf1 kept\\fs" + std::string(40, '9') + " x}", "kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadText read = ReadRtf(c.rtf);
    EXPECT_EQ(read.result.status, ReadStatus::Damaged);
    EXPECT_EQ(read.text, c.text);
  }
}

TEST(RtfText, PiecesOfAnySizeGiveTheSameText) {
  // The sample puts hex escapes, Unicode with its fallback, skipped destinations, a field, raw
  // binary and a surrogate pair close together, so that small pieces cut through the middle of
  // each of them.
  const std::string rtf =
      R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Times;}}\f0\fs24 caf\'e9 \u8364\'80 )"
      R"({\*\bkmkstart b}x{\field{\*\fldinst PAGE}{\fldrslt 7}}\par\bin2 ab tail\uc2\u-10179\'a1\'a2\u-8704\'a3\'a4})";
  const ReadText whole = ReadRtf(rtf);
  ASSERT_EQ(whole.result.status, ReadStatus::Complete);
  // With pieces of one byte, the reader has to carry its state across every possible cut.
  for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
    SCOPED_TRACE(piece);
    std::string text;
    const TextSink sink = [&](std::string_view part) {
      text.append(part);
      return true;
    };
    BufferedSink out(sink, 5);
    const ReadLimits limits;
    RtfTextReader reader(out, limits);
    // substr shortens the last piece by itself when fewer bytes are left than the piece size.
    for (std::size_t at = 0; at < rtf.size(); at += piece) {
      reader.Feed(std::string_view(rtf).substr(at, piece));
    }
    // What Feed returns is not looked at here; the outcome is taken from Finish, after the last
    // piece.
    EXPECT_EQ(reader.Finish().status, ReadStatus::Complete);
    EXPECT_EQ(text, whole.text);
  }
  // Pins the text itself, as the loop shows only that the pieces agree with the whole. After \par
  // gives the line end, \bin2 swallows "ab" and leaves " tail".
  EXPECT_EQ(whole.text, "caf\xC3\xA9 \xE2\x82\xAC x7\n tail\xF0\x9F\x98\x80");
}

TEST(RtfText, BoundsNestingAndOutput) {
  ReadLimits limits;
  limits.maxNesting = 50;
  // With the outer group the braces go 101 deep, about twice the 50 allowed, and they are all
  // properly closed, so depth is the only thing to refuse.
  const std::string deep = "{\\rtf1 " + std::string(100, '{') + "x" + std::string(100, '}') + "}";
  const ReadText nested = ReadRtf(deep, limits);
  EXPECT_EQ(nested.result.status, ReadStatus::TooLarge);
  EXPECT_EQ(nested.result.limit, ReadLimit::Nesting);

  limits = ReadLimits{};
  limits.maxUnpackedBytes = 1000;
  std::string big = "{\\rtf1 ";
  // 10000 words of five bytes make 50000 bytes of text against a bound of 1000.
  for (int k = 0; k < 10000; ++k)
    big += "word ";
  big += "}";
  const ReadText large = ReadRtf(big, limits);
  EXPECT_EQ(large.result.status, ReadStatus::TooLarge);
  EXPECT_EQ(large.result.limit, ReadLimit::UnpackedBytes);
  // The bound on delivered text is loose on purpose: some may reach the sink before the limit is
  // noticed, but far less than the 50000 bytes there are.
  EXPECT_LT(large.text.size(), 10000u);
}

TEST(RtfText, StopsWhenTheSinkHasSeenEnough) {
  std::string rtf = "{\\rtf1 ";
  for (int k = 0; k < 10000; ++k)
    rtf += "paragraph " + std::to_string(k) + "\\par ";
  rtf += "}";
  int calls = 0;
  const ReadResult result = ReadRtfText(
      rtf,
      [&](std::string_view) {
        ++calls;
        // Refuses the very first piece. The count must then stay at one, so text still waiting
        // when the reading ends may not be offered to the sink either.
        return false;
      },
      ReadLimits{});
  EXPECT_EQ(result.status, ReadStatus::Stopped);
  EXPECT_EQ(calls, 1);
}

TEST(RtfText, ReadsAFileInPieces) {
  testing::TempFolder folder;
  const std::string path = folder.PathOf("letter.rtf");
  std::string rtf = "{\\rtf1\\ansi ";
  // The line end after each \par only ends the control word; the line end in the text comes from
  // \par. The whole comes to nearly 290 KB.
  for (int k = 0; k < 20000; ++k)
    rtf += "line " + std::to_string(k) + "\\par\n";
  rtf += "}";
  testing::WriteFile(path, rtf);
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const ReadText fromFile =
      CollectText([&](const TextSink& sink) { return ReadRtfFile(fd, sink, ReadLimits{}); });
  close(fd);
  EXPECT_EQ(fromFile.result.status, ReadStatus::Complete);
  // Reading through the descriptor must give the same text as reading the same bytes from memory.
  EXPECT_EQ(fromFile.text, ReadRtf(rtf).text);
  // More than one piece shows that the text is passed on along the way and not gathered into a
  // single string first.
  EXPECT_GT(fromFile.pieces, 1);
}

}  // namespace
}  // namespace trawlix::formats
