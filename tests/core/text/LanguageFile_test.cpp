// Reading language files: line kinds, message and character-set entries, both
// property splits, every encoding, and hostile input.
#include "core/text/LanguageFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <random>

#include "QtTestHelpers.h"

namespace trawlix {
namespace {

using testing::Q;

// Prefixes the byte-order mark and then writes each UTF-16 code unit as two bytes in the requested
// order, whatever the byte order of the machine. It walks code units, not characters, so a
// surrogate pair simply becomes two consecutive units.
QByteArray Utf16Bytes(const QString& text, bool isLittleEndian, bool withTerminator) {
  QByteArray bytes = isLittleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (QChar c : text) {
    const char low = static_cast<char>(c.unicode() & 0xFF);
    const char high = static_cast<char>(c.unicode() >> 8);
    bytes.append(isLittleEndian ? low : high);
    bytes.append(isLittleEndian ? high : low);
  }
  // The length has to be given: read as a C string, "\0\0" would end at its first byte and nothing
  // would be appended.
  if (withTerminator) bytes.append("\0\0", 2);
  return bytes;
}

// --- line kinds -----------------------------------------------------------

TEST(LanguageLineKind, LinesAreClassifiedOnTheirTrimmedText) {
  struct Case {
    const char* name;
    const char* line;
    LanguageLineKind kind;
  };
  // The rows also fix which rule wins. A comment marker beats both "msg[" and "=", so ";
  // msg[001]=x" is a comment. "msg[" beats the search for "=", so "msg[001]" is still a message,
  // while other text without "=" is Other. The match on "msg[" respects case, which leaves
  // "MSG[001]=x" to the property rule.
  const Case cases[] = {
      {"empty", "", LanguageLineKind::Empty},
      {"blanks and tab", "  \t ", LanguageLineKind::Empty},
      {"slash comment", "// MainForm.B_Find.Caption=x", LanguageLineKind::Comment},
      {"indented slash comment", "   //x", LanguageLineKind::Comment},
      {"semicolon comment", "; msg[001]=x", LanguageLineKind::Comment},
      {"single slash is no comment", "/x=y", LanguageLineKind::Property},
      {"message", "msg[001]=Deutsch", LanguageLineKind::Message},
      {"indented message", "  msg[001]=Deutsch", LanguageLineKind::Message},
      {"message without =", "msg[001]", LanguageLineKind::Message},
      {"upper-case MSG is a property", "MSG[001]=x", LanguageLineKind::Property},
      {"property", "MainForm.B_Find.Caption=Suchen", LanguageLineKind::Property},
      {"bare =", "=", LanguageLineKind::Property},
      {"no =", "MainForm.B_Find.Caption", LanguageLineKind::Other},
      {"section header", "[German]", LanguageLineKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line is passed with its blanks, so the classifier itself has to trim.
    EXPECT_EQ(ClassifyLanguageLine(Q(c.line)), c.kind);
  }
}

// --- message entries --------------------------------------------------------

TEST(MessageEntry, NumberIsTheThreeCharactersAfterTheBracket) {
  using S = MessageEntry::Status;
  struct Case {
    const char* name;
    const char* line;
    S status;
    // In Unreadable rows the number and text are mere fillers that are not compared.
    int number;
    const char* text;
  };
  // The number comes from a fixed slice of three characters, not from everything up to the closing
  // bracket. In "msg[0011]=x" the slice is "001", giving 1, and the text still starts after the
  // first "=". In "msg[5]=x" the slice is "5]=", which is no number. A readable number outside the
  // table, such as 0 or 132, is reported as Extra with its text kept, whereas Unreadable means
  // that no entry could be formed at all.
  const Case cases[] = {
      {"plain", "msg[005]=Name", S::Stored, 5, "Name"},
      {"blanks after = are kept", "msg[005]=  Name", S::Stored, 5, "  Name"},
      {"line blanks are trimmed first", "  msg[010]=Suche gestoppt  ", S::Stored, 10,
       "Suche gestoppt"},
      {"double quotes", "msg[090]=\"Bitte bestätigen:\"", S::Stored, 90, "Bitte bestätigen:"},
      {"quotes keep inner blanks", "msg[005]=' Name '", S::Stored, 5, " Name "},
      {"mixed quotes", "msg[005]='Name\"", S::Stored, 5, "Name"},
      {"only one pair removed", "msg[005]=\"\"Name\"\"", S::Stored, 5, "\"Name\""},
      {"empty quotes", "msg[005]=\"\"", S::Stored, 5, ""},
      {"a lone quote stays", "msg[005]=\"", S::Stored, 5, "\""},
      {"quote only at start", "msg[005]=\"Name", S::Stored, 5, "\"Name"},
      {"text after first =", "msg[005]=a=b", S::Stored, 5, "a=b"},
      {"empty text", "msg[005]=", S::Stored, 5, ""},
      {"last entry", "msg[131]=x", S::Stored, 131, "x"},
      {"reserved entry is stored", "msg[002]=x", S::Stored, 2, "x"},
      {"four digits read as three", "msg[0011]=x", S::Stored, 1, "x"},
      {"beyond the table", "msg[132]=x", S::Extra, 132, "x"},
      {"zero", "msg[000]=x", S::Extra, 0, "x"},
      {"nine nine nine", "msg[999]=x", S::Extra, 999, "x"},
      {"one digit", "msg[5]=x", S::Unreadable, 0, ""},
      {"two digits", "msg[05]=x", S::Unreadable, 0, ""},
      {"letters", "msg[abc]=x", S::Unreadable, 0, ""},
      {"sign", "msg[-01]=x", S::Unreadable, 0, ""},
      {"blank inside", "msg[ 05]=x", S::Unreadable, 0, ""},
      {"cut short", "msg[01", S::Unreadable, 0, ""},
      {"no =", "msg[005]Name", S::Unreadable, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MessageEntry entry = ParseMessageEntry(Q(c.line));
    EXPECT_EQ(entry.status, c.status);
    // Number and text have no promised value for an unreadable entry, so only the status is
    // checked there.
    if (c.status == S::Unreadable) continue;
    EXPECT_EQ(entry.number, c.number);
    EXPECT_EQ(entry.text, Q(c.text));
  }
}

// --- character set ----------------------------------------------------------

TEST(CharSetEntry, UpToThreeCharactersAfterTheEqualsSign) {
  struct Case {
    const char* name;
    const char* line;
    // nullopt means that the line is no character-set entry at all. 1 means that it is one, but
    // its value is not a number from 0 to 255.
    std::optional<int> charSet;
  };
  // The slice of three characters is taken before blanks are removed. For "= 238" it is " 23",
  // which gives 23, and "2381" is cut to 238. Digits followed by a letter are not read in part:
  // "23x" gives 1, not 23. The label in front of the "=" must match in case, so a capital
  // "Caption" is not recognised.
  const Case cases[] = {
      {"eastern europe", "MainForm.ChrSet.caption=238", 238},
      {"cyrillic", "MainForm.ChrSet.caption=204", 204},
      {"zero", "MainForm.ChrSet.caption=0", 0},
      {"letters", "MainForm.ChrSet.caption=abc", 1},
      {"digits then letters", "MainForm.ChrSet.caption=23x", 1},
      {"empty", "MainForm.ChrSet.caption=", 1},
      {"only three characters count", "MainForm.ChrSet.caption=2381", 238},
      {"a blank takes one of the three", "MainForm.ChrSet.caption= 238", 23},
      {"blanks removed", "MainForm.ChrSet.caption=2 3", 23},
      {"not a byte", "MainForm.ChrSet.caption=999", 1},
      {"capital Caption is no entry", "MainForm.ChrSet.Caption=238", std::nullopt},
      {"lower-case window is no entry", "mainform.ChrSet.caption=238", std::nullopt},
      {"other label", "MainForm.ChrSet2.caption=238", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCharSetEntry(Q(c.line)), c.charSet);
  }
}

// Here the whole text counts, unlike in ParseCharSetEntry, where a slice of three characters is
// read. "1000" is therefore out of range and gives 1 instead of being cut to 100, and " 238 "
// still gives 238 because outer blanks do not use up any places. 255 is the last value kept; 256
// already falls back to 1.
TEST(CharSetEntry, CaptionReadsAsNumberOrOne) {
  struct Case {
    const char* text;
    int charSet;
  };
  const Case cases[] = {{"238", 238}, {" 238 ", 238}, {"", 1},      {"x", 1},
                        {"-1", 1},    {"1000", 1},    {"255", 255}, {"256", 1}};
  for (const Case& c : cases) {
    // These rows have no name, so the input text itself labels a failure.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadCharSet(Q(c.text)), c.charSet);
  }
}

// --- the two property splits ------------------------------------------------

TEST(MainWindowSplit, DotsMakePathTokensUntilTheFirstEquals) {
  struct Case {
    const char* name;
    const char* line;
    PropertyEntry entry;
  };
  // Only the part before the first "=" is cut at dots. Its first token is the window, its last the
  // property, and whatever lies between is the path. "MainForm.dxRibbon1.TB_Search.Caption" thus
  // gives a path of two names, and "MainForm.Caption" an empty path. With a single token, as in
  // "Caption=x", that token is the property and the window stays empty. The value is taken over
  // unchanged, including blanks, dots and further "=" signs.
  const Case cases[] = {
      {"component",
       "MainForm.B_Find.Caption=Suchen",
       {"MainForm", {"B_Find"}, "Caption", "Suchen"}},
      {"dotted path",
       "MainForm.dxRibbon1.TB_Search.Caption=Suche",
       {"MainForm", {"dxRibbon1", "TB_Search"}, "Caption", "Suche"}},
      {"the window itself", "MainForm.Caption=Trawlix", {"MainForm", {}, "Caption", "Trawlix"}},
      {"dots and = belong to the value",
       "MainForm.B_Find.Hint=a=b.c",
       {"MainForm", {"B_Find"}, "Hint", "a=b.c"}},
      {"value keeps its blanks",
       "MainForm.B_Find.Caption= x ",
       {"MainForm", {"B_Find"}, "Caption", " x "}},
      {"empty value", "MainForm.B_Find.Caption=", {"MainForm", {"B_Find"}, "Caption", ""}},
      {"combo item", "MainForm.CB_Size.2=Mindestens", {"MainForm", {"CB_Size"}, "2", "Mindestens"}},
      {"empty tokens are kept", "MainForm..X=y", {"MainForm", {""}, "X", "y"}},
      {"no dot names no window", "Caption=x", {"", {}, "Caption", "x"}},
      {"first token is the window",
       "EditForm.B_OK.Caption=MainForm",
       {"EditForm", {"B_OK"}, "Caption", "MainForm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entry = SplitMainWindowEntry(Q(c.line));
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->window, c.entry.window);
    EXPECT_EQ(entry->componentPath, c.entry.componentPath);
    EXPECT_EQ(entry->property, c.entry.property);
    EXPECT_EQ(entry->value, c.entry.value);
  }
}

// After "MainForm", n dots followed by "X" make n - 1 empty path tokens. The first line therefore
// has kMaxComponentDepth + 1 path tokens and is refused as a whole, not shortened; the second has
// kMaxComponentDepth - 1 and is split. Empty tokens count towards the depth like named ones.
TEST(MainWindowSplit, AbsurdlyDeepPathIsNotSplit) {
  const QString deep = QStringLiteral("MainForm") + QString(kMaxComponentDepth + 2, u'.') + "X=y";
  EXPECT_FALSE(SplitMainWindowEntry(deep).has_value());
  const QString deepest = QStringLiteral("MainForm") + QString(kMaxComponentDepth, u'.') + "X=y";
  EXPECT_TRUE(SplitMainWindowEntry(deepest).has_value());
}

TEST(WindowSplit, FourPartsWithFirstEqualsOfValueDropped) {
  struct Case {
    const char* name;
    const char* line;
    const char* window;
    // nullopt means that the line does not belong to the given window or lacks one of the four
    // parts.
    std::optional<PropertyEntry> entry;
  };
  // This split differs from SplitMainWindowEntry on the same text. It takes exactly one component,
  // so "MainForm.A.B.Caption=x" gives component "A" and property "b.caption". The property is
  // trimmed and lower-cased, while window and component keep their case. The value is trimmed and
  // loses its first "=", so "a=b=c" becomes "ab=c". Both dots must come before the "=", which is
  // why "EditForm.Caption=O.K" does not match. The line is not trimmed first, so a leading blank
  // prevents a match.
  const Case cases[] = {
      {"plain", "EditForm.B_OK.Caption=OK", "EditForm",
       PropertyEntry{"EditForm", {"B_OK"}, "caption", "OK"}},
      {"property trimmed and lower case, value trimmed", "EditForm.B_OK. CapTion = OK ", "EditForm",
       PropertyEntry{"EditForm", {"B_OK"}, "caption", "OK"}},
      {"first = of the value is dropped", "MainForm.B_Find.Hint=a=b", "MainForm",
       PropertyEntry{"MainForm", {"B_Find"}, "hint", "ab"}},
      {"only the first one", "MainForm.B_Find.Hint=a=b=c", "MainForm",
       PropertyEntry{"MainForm", {"B_Find"}, "hint", "ab=c"}},
      {"doubled = ", "EditForm.B_OK.Caption==OK", "EditForm",
       PropertyEntry{"EditForm", {"B_OK"}, "caption", "OK"}},
      {"dots in the value", "EditForm.L_Info.Caption=a.b.c", "EditForm",
       PropertyEntry{"EditForm", {"L_Info"}, "caption", "a.b.c"}},
      {"group box caption as written", "MainForm.GB_Attributes.Caption=Options", "MainForm",
       PropertyEntry{"MainForm", {"GB_Attributes"}, "caption", "Options"}},
      {"deeper paths take only one level", "MainForm.A.B.Caption=x", "MainForm",
       PropertyEntry{"MainForm", {"A"}, "b.caption", "x"}},
      {"character-set line", "MainForm.ChrSet.caption=238", "MainForm",
       PropertyEntry{"MainForm", {"ChrSet"}, "caption", "238"}},
      {"leading blank prevents the match", " EditForm.B_OK.Caption=OK", "EditForm", std::nullopt},
      {"window name compares with case", "editform.B_OK.Caption=OK", "EditForm", std::nullopt},
      {"other window", "MainForm.B_OK.Caption=OK", "EditForm", std::nullopt},
      {"no component", "EditForm.Caption=OK", "EditForm", std::nullopt},
      {"second dot only in the value", "EditForm.Caption=O.K", "EditForm", std::nullopt},
      {"no =", "EditForm.B_OK.Caption", "EditForm", std::nullopt},
      {"comment", "//EditForm.B_OK.Caption=OK", "EditForm", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the optionals as a whole, so one check covers both a wrong field and a match where
    // none is expected.
    EXPECT_EQ(SplitWindowEntry(Q(c.line), Q(c.window)), c.entry);
  }
}

// --- whole files and their encodings ----------------------------------------

const char* const kSample =
    "// German\r\n"
    "; written by hand\r\n"
    "\r\n"
    "MainForm.ChrSet.caption=0\r\n"
    "msg[001]=Deutsch\r\n"
    "msg[005]=\"Größe \"\r\n"
    "msg[132]=zu viel\r\n"
    "msg[7]=ungültig\r\n"
    "MainForm.dxRibbon1.TB_Search.Caption=Suche\r\n"
    "  MainForm.B_Find.Hint=a=b\r\n"
    "EditForm.B_OK.Caption=Übernehmen\r\n"
    "MainForm.CB_Size.Hint=Größe\r\n";

// Each variant holds the same sample text in other bytes and must give the lines of the plain
// UTF-8 reading. The entries are then checked one by one against fixed values, because a mistake
// common to all encodings would not show in a comparison with the reference.
TEST(LanguageFileRead, EveryEncodingGivesTheSameEntries) {
  const QString text = Q(kSample);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Four more UTF-16 characters follow the terminator. Their bytes contain zeros, so the append
  // needs the explicit length of 8.
  QByteArray leWithGarbage = Utf16Bytes(text, true, true);
  leWithGarbage.append("G\0a\0r\0b\0", 8);  // after the terminator: ignored
  QByteArray lfOnly = text.toUtf8();
  lfOnly.replace("\r\n", "\n");
  QByteArray crOnly = text.toUtf8();
  crOnly.replace("\r\n", "\r");
  const Case cases[] = {
      {"UTF-16 LE", Utf16Bytes(text, true, false)},
      {"UTF-16 LE with terminator", Utf16Bytes(text, true, true)},
      {"UTF-16 LE, text after terminator", leWithGarbage},
      {"UTF-16 BE", Utf16Bytes(text, false, false)},
      {"UTF-16 BE with terminator", Utf16Bytes(text, false, true)},
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with byte-order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"Windows-1252", text.toLatin1()},  // the sample's accents are all in Latin-1
      {"LF line ends", lfOnly},
      {"CR line ends", crOnly},
  };
  const LanguageFile reference = LanguageFile::FromBytes(text.toUtf8());
  // The sample has twelve lines, each ending in a line break. The last break does not open a
  // thirteenth, empty line.
  ASSERT_EQ(reference.LineCount(), 12);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LanguageFile file = LanguageFile::FromBytes(c.bytes);
    EXPECT_EQ(file.Lines(), reference.Lines());
    const auto entries = file.MainWindowPass();
    // Nine entries come from twelve lines: the two comments, the blank line and the EditForm line
    // give none, and the character-set line gives two. An ASSERT is needed because the entries are
    // indexed below.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[0].kind, LanguageEntry::Kind::CharSet);
    EXPECT_EQ(entries[0].charSet, 0);
    EXPECT_EQ(entries[1].kind, LanguageEntry::Kind::Property);  // the ChrSet label itself
    // The character-set line is reported a second time as an ordinary property, directly after its
    // CharSet entry.
    EXPECT_EQ(entries[1].property.componentPath, QStringList{"ChrSet"});
    EXPECT_EQ(entries[2].message.number, 1);
    EXPECT_EQ(entries[2].message.text, "Deutsch");
    EXPECT_EQ(entries[3].message.number, 5);
    EXPECT_EQ(entries[3].message.text, Q("Größe "));
    EXPECT_EQ(entries[4].message.status, MessageEntry::Status::Extra);
    EXPECT_EQ(entries[4].message.number, 132);
    EXPECT_EQ(entries[5].message.status, MessageEntry::Status::Unreadable);
    EXPECT_EQ(entries[6].property,
              (PropertyEntry{"MainForm", {"dxRibbon1", "TB_Search"}, "Caption", "Suche"}));
    EXPECT_EQ(entries[7].property, (PropertyEntry{"MainForm", {"B_Find"}, "Hint", "a=b"}));
    // The index counts from zero over all lines of the file, including those that give no entry.
    // The hint is the tenth line, hence 9, although it is only the eighth entry.
    EXPECT_EQ(entries[7].lineIndex, 9);
    EXPECT_EQ(entries[8].property, (PropertyEntry{"MainForm", {"CB_Size"}, "Hint", Q("Größe")}));

    const auto editForm = file.WindowPass(u"EditForm");
    // A window's pass contains the character set, even though that line names MainForm, and the
    // window's own properties. The messages are not part of it.
    ASSERT_EQ(editForm.size(), 2u);
    EXPECT_EQ(editForm[0].kind, LanguageEntry::Kind::CharSet);
    EXPECT_EQ(editForm[1].property,
              (PropertyEntry{"EditForm", {"B_OK"}, "caption", Q("Übernehmen")}));

    // The indented hint line is not part of the main window's own pass.
    const auto mainForm = file.WindowPass(u"MainForm");
    // The character-set line again accounts for two entries, followed by the ribbon line and the
    // CB_Size line.
    ASSERT_EQ(mainForm.size(), 4u);
    // WindowPass follows the rules of SplitWindowEntry: only dxRibbon1 is the component, and the
    // rest of the path ends up in the lower-case property name.
    EXPECT_EQ(mainForm[2].property,
              (PropertyEntry{"MainForm", {"dxRibbon1"}, "tb_search.caption", "Suche"}));
    EXPECT_EQ(mainForm[3].property.value, Q("Größe"));
  }
}

TEST(LanguageFileRead, EightBitFileThatIsNotUtf8UsesTheCodePageOfItsCharacterSet) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* expected;
  };
  // The bytes in each row are invalid as UTF-8, which is what makes the reader turn to a code
  // page. In the first row, for example, 0x80 is a continuation byte with no lead byte before it.
  // In the last row the character set stands after the message it applies to, so it has to be
  // found before any line is decoded.
  const Case cases[] = {
      {"no character set: Windows-1252", QByteArray("msg[005]=\x80 \x9C \xE9"), "€ œ é"},
      {"character set 0: Windows-1252",
       QByteArray("MainForm.ChrSet.caption=0\nmsg[005]=\x80 \x9C \xE9"), "€ œ é"},
      {"character set 238: Windows-1250",
       QByteArray("MainForm.ChrSet.caption=238\nmsg[005]=\xB9\x9C\xE6"), "ąść"},
      {"character set 204: Windows-1251",
       QByteArray("msg[005]=\xCF\xF0\xE8\r\nMainForm.ChrSet.caption=204"), "При"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entries = LanguageFile::FromBytes(c.bytes).MainWindowPass();
    // Without this flag a pass that returned no message at all would skip every check in the loop
    // and succeed.
    bool found = false;
    for (const LanguageEntry& entry : entries) {
      if (entry.kind != LanguageEntry::Kind::Message) continue;
      EXPECT_EQ(entry.message.text, Q(c.expected));
      found = true;
    }
    EXPECT_TRUE(found);
  }
}

TEST(LanguageFileRead, BrokenUtf16KeepsWhatCanBeRead) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  // Explicit lengths keep the zero bytes inside the literals. Some literals are split in two
  // because a letter such as "a" or "b" directly after a hex escape would be read as another hex
  // digit. A surrogate without its partner becomes U+FFFD and its neighbours survive, while 0xD83D
  // with 0xDE00 joins to U+1F600. A single 0xFF is neither a complete mark nor valid UTF-8, so it
  // is read as the 8-bit character U+00FF.
  const Case cases[] = {
      {"only the mark", QByteArray("\xFF\xFE"), {}},
      {"mark then one odd byte",
       QByteArray("\xFF\xFE"
                  "a",
                  3),
       {}},
      {"odd last byte dropped",
       QByteArray("\xFF\xFE"
                  "a\0b\0c",
                  7),
       {"ab"}},
      {"big-endian odd last byte", QByteArray("\xFE\xFF\0a\0b\0", 7), {"ab"}},
      {"lone high surrogate",
       QByteArray("\xFF\xFE"
                  "a\0\x00\xD8"
                  "b\0",
                  8),
       {Q("a\uFFFDb")}},
      {"lone low surrogate",
       QByteArray("\xFF\xFE"
                  "\x00\xDC",
                  4),
       {Q("\uFFFD")}},
      {"pair survives",
       QByteArray("\xFF\xFE"
                  "\x3D\xD8\x00\xDE",
                  6),
       {Q("\U0001F600")}},
      {"zero at once", QByteArray("\xFF\xFE\0\0a\0", 6), {}},
      {"one byte file", QByteArray("\xFF"), {Q("\u00FF")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LanguageFile::FromBytes(c.bytes).Lines(), c.lines);
  }
}

// Cuts each encoded sample after every possible number of bytes, from none to all. Cuts can
// therefore fall inside a byte-order mark, a UTF-16 unit, a multi-byte UTF-8 character or a CR LF
// pair, and the lines before them must not change.
TEST(LanguageFileRead, EveryTruncationKeepsTheCompleteLinesBeforeTheCut) {
  const QString text = Q(kSample);
  // Split directly from the text without any decoding, so the expected lines do not depend on the
  // encoding detection under test.
  const QStringList reference = SplitLanguageLines(text);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"UTF-16 LE", Utf16Bytes(text, true, true)},
      {"UTF-16 BE", Utf16Bytes(text, false, false)},
      {"UTF-8", text.toUtf8()},  // a cut inside a character must not turn it into Windows-1252
      {"Windows-1252", text.toLatin1()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (qsizetype length = 0; length <= c.bytes.size(); ++length) {
      SCOPED_TRACE(length);
      const LanguageFile file = LanguageFile::FromBytes(c.bytes.left(length));
      QStringList lines = file.Lines();
      // The last line may be incomplete or wrongly decoded. If the cut falls right behind a line
      // break, a complete line is dropped as well, which only makes that one comparison shorter.
      if (!lines.isEmpty()) lines.removeLast();  // the line the cut went through
      ASSERT_LE(lines.size(), reference.size());
      EXPECT_EQ(lines, reference.mid(0, lines.size()));
      // A half line must not produce more than the nine entries of the whole sample.
      EXPECT_LE(file.MainWindowPass().size(), 9u);
    }
  }
}

// Nothing about the results is checked; the test is that reading and both passes finish.
// std::mt19937 yields the same sequence for the same seed everywhere, so a failing round can be
// repeated.
TEST(LanguageFileRead, RandomBytesReadWithoutHarm) {
  std::mt19937 random(20240607);
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 599, so empty input can occur too.
    QByteArray bytes(static_cast<qsizetype>(random() % 600), '\0');
    for (char& byte : bytes)
      byte = static_cast<char>(random());
    // Sprinkle the markers the reader looks for, so the parsers get exercised.
    if (round % 3 == 0) bytes.prepend("\xFF\xFE");
    // Overwrites up to eight leading bytes with the start of a message, leaving random bytes where
    // the remaining digits and the bracket belong. qMin keeps the range inside shorter arrays.
    // Rounds with remainder 2 stay entirely random.
    if (round % 3 == 1) bytes.replace(0, qMin<qsizetype>(bytes.size(), 8), "msg[0");
    const LanguageFile file = LanguageFile::FromBytes(bytes);
    (void)file.MainWindowPass();
    (void)file.WindowPass(u"MainForm");
  }
}

// --- reading from disk -------------------------------------------------------

TEST(LanguageFileRead, FileStatuses) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  const LanguageFile missing = LanguageFile::Read(dir.filePath("Deutsch.lng"));
  EXPECT_EQ(missing.ReadStatus(), LanguageFile::Status::Missing);
  EXPECT_FALSE(missing.ErrorText().isEmpty());
  EXPECT_EQ(missing.LineCount(), 0);

  // A folder exists but cannot be read as a file, so it must be told apart from Missing.
  const LanguageFile folder = LanguageFile::Read(dir.path());
  EXPECT_EQ(folder.ReadStatus(), LanguageFile::Status::Unreadable);

  QFile empty(dir.filePath("Empty.lng"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  // An empty file counts as read successfully; it just has no entries.
  const LanguageFile emptyFile = LanguageFile::Read(empty.fileName());
  EXPECT_TRUE(emptyFile.WasRead());
  EXPECT_TRUE(emptyFile.MainWindowPass().empty());

  QFile german(dir.filePath("Deutsch.lng"));
  ASSERT_TRUE(german.open(QIODevice::WriteOnly));
  german.write(Utf16Bytes(Q(kSample), true, false));
  // Closing writes out buffered data, which has to happen before the file is opened again under
  // its name.
  german.close();
  const LanguageFile read = LanguageFile::Read(german.fileName());
  EXPECT_TRUE(read.WasRead());
  EXPECT_TRUE(read.ErrorText().isEmpty());
  EXPECT_EQ(read.MainWindowPass().size(), 9u);
}

TEST(LanguageFileRead, HugeFileIsRefusedWithoutReadingIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile huge(dir.filePath("Huge.lng"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // A valid message at the start would give a line and an entry if any part of the file were
  // parsed. The zero line count and the empty pass below show that this does not happen.
  huge.write("msg[001]=x\r\n");
  ASSERT_TRUE(huge.resize(100 * 1024 * 1024));  // sparse: costs no disk space
  huge.close();

  const LanguageFile file = LanguageFile::Read(huge.fileName());
  EXPECT_EQ(file.ReadStatus(), LanguageFile::Status::TooLarge);
  EXPECT_FALSE(file.ErrorText().isEmpty());
  EXPECT_EQ(file.LineCount(), 0);
  EXPECT_TRUE(file.MainWindowPass().empty());
}

// Feeds FromBytes with inputs at the size limit whose shapes are the most demanding for splitting:
// a single huge line, or as many lines as possible. Work that grows with the square of the input
// would show here as a very long run.
TEST(LanguageFileRead, LargestAcceptedFilesOfHostileShapesRead) {
  const qsizetype size = kMaxLanguageFileSize;
  struct Case {
    const char* name;
    QByteArray bytes;
    qsizetype lineCount;
  };
  // The sizes are worked out to reach the limit without passing it. "MainForm" and "=x" take 10
  // bytes, so size - 10 dots fill the rest. "MainForm=x" with its line break is 11 bytes, so size
  // / 11 copies fit and give as many lines. In the last row two "a" bytes form one UTF-16 unit,
  // 0x6161, so no line break occurs.
  const Case cases[] = {
      {"one long line of dots", QByteArray("MainForm") + QByteArray(size - 10, '.') + "=x", 1},
      {"only line breaks", QByteArray(size, '\n'), size},
      {"many short main-window lines", QByteArray("MainForm=x\n").repeated(size / 11), size / 11},
      {"one long UTF-16 line", QByteArray("\xFF\xFE") + QByteArray(size - 2, 'a'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LanguageFile file = LanguageFile::FromBytes(c.bytes);
    EXPECT_EQ(file.LineCount(), c.lineCount);
    (void)file.MainWindowPass();
    (void)file.WindowPass(u"MainForm");
  }
}

}  // namespace
}  // namespace trawlix
