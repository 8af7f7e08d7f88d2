// The search request: Smart Search, list splitting, size and date fields,
// and whole form states turned into criteria, checked field by field and by
// running the engine on a small tree against GNU find.
#include "core/search/SearchRequest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/FindFile.h"
#include "engine/PhraseEncoding.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- Smart Search

TEST(ApplySmartSearch, EnclosesEveryNamePartAndExtensionPart) {
  // The whole text gets a star at both ends, then every dot and semicolon gets one on each side
  // unless a star is already there. "name." becomes "*name.*" and then "*name*.*", because the
  // closing star already serves the dot's right side. Blanks next to a semicolon go first.
  struct Case {
    const char* name;
    const char* typed;
    const char* expected;
  } cases[] = {
      {"plain name", "report", "*report*"},
      {"name and extension", "report.doc", "*report*.*doc*"},
      {"blanks around semicolon vanish", "report ; memo", "*report*;*memo*"},
      {"several blanks before a semicolon", "a   ;b", "*a*;*b*"},
      {"trailing dot", "name.", "*name*.*"},
      {"leading dot", ".bashrc", "*.*bashrc*"},
      {"two dots", "a.tar.gz", "*a*.*tar*.*gz*"},
      {"trailing semicolon", "a;", "*a*;*"},
      {"question mark kept", "r?port", "*r?port*"},
      {"empty text finds all", "", "**"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplySmartSearch(QString::fromUtf8(c.typed)).toStdString(), c.expected);
  }
}

// The rules as stated: a 1-based walk over a text that is edited in place.
// Quadratic on long texts, which is why the program does not run it.
QString SmartSearchAsStated(const QString& masks) {
  QString s = QLatin1Char('*') + masks + QLatin1Char('*');
  // Positions outside the text give a null QChar, which equals neither star nor blank, so the
  // neighbour tests below need no bounds checks of their own.
  const auto at = [&](qsizetype i) { return i >= 1 && i <= s.size() ? s.at(i - 1) : QChar(); };
  const QChar star = QLatin1Char('*');
  const QChar blank = QLatin1Char(' ');
  // Position 1 is the star just added, so the walk begins at the first typed character.
  qsizetype i = 2;
  while (i <= s.size()) {
    const QChar c = at(i);
    if (c == QLatin1Char('.') && at(i - 1) != star) {
      // The new star pushes the dot one place right, and the step of 1 lands on that same dot
      // again. The next round can then look at its right side.
      s.insert(i - 1, star);
      i += 1;
    } else if (c == QLatin1Char('.') && at(i + 1) != star) {
      // Here the star goes behind the dot, and the step of 2 passes over both.
      s.insert(i, star);
      i += 2;
    } else if (c == QLatin1Char(';') && at(i - 1) == blank) {
      // The semicolon moves one place left and i follows it, so a run of blanks before it is eaten
      // one per round, as in "a   ;b".
      s.remove(i - 2, 1);
      i -= 1;
    } else if (c == QLatin1Char(';') && at(i + 1) == blank) {
      // The semicolon keeps its place, but i goes back to the character before it and reaches the
      // semicolon again a round later. For "a ; b" the text goes "*a ; b*", "*a; b*", "*a;b*",
      // "*a*;b*", "*a*;*b*".
      s.remove(i, 1);
      i -= 1;
    } else if (c == QLatin1Char(';') && at(i - 1) != star) {
      // This branch comes after both blank branches on purpose: a star put in while a blank is
      // still beside the semicolon would separate the two and leave the blank in the mask.
      s.insert(i - 1, star);
      i += 1;
    } else if (c == QLatin1Char(';') && at(i + 1) != star) {
      s.insert(i, star);
      i += 2;
    } else {
      i += 1;
    }
    if (i < 1) i = 1;
  }
  if (!s.endsWith(star)) s += star;
  return s;
}

TEST(ApplySmartSearch, EqualsTheStatedWalkOnRandomTexts) {
  // Texts of the characters the rules look at, and one they do not.
  const char alphabet[] = {'a', '.', ';', ' ', '*'};
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  const auto next = [&] {
    // The unsigned product wraps at 32 bits, which is the generator's modulus. The upper half is
    // returned because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  for (int n = 0; n < 20000; ++n) {
    QString typed;
    const int length = static_cast<int>(next() % 14);
    // Lengths run from 0 to 13. The alphabet is a list of single characters without a closing
    // zero, so its sizeof is 5 and no zero character gets into the text.
    for (int k = 0; k < length; ++k)
      typed += QLatin1Char(alphabet[next() % sizeof alphabet]);
    ASSERT_EQ(ApplySmartSearch(typed), SmartSearchAsStated(typed))
        << '"' << typed.toStdString() << '"';
  }
}

// -------------------------------------------------------------- AddSplitItems

TEST(AddSplitItems, AppendsTrimmedNewItemsIgnoringCase) {
  // The item already in the list blocks " *.tmp ", and "*.bak", once added, blocks "*.BAK". The
  // spelling that came first is kept, and the empty pieces between semicolons are dropped.
  QStringList list{QStringLiteral("*.TMP")};
  AddSplitItems(list, QStringLiteral(" *.tmp ; *.bak;;  ; *.BAK ;*.~*"));
  EXPECT_EQ(list, (QStringList{"*.TMP", "*.bak", "*.~*"}));
}

// ------------------------------------------------------------------- ParseKB

TEST(ParseKB, ReadsNumbersWithoutThousandsSeparators) {
  // Separators are taken out before the number is read, so "1,234,567" gives 1234567 while ",,"
  // leaves nothing to read. An empty optional keeps unreadable text apart from a real 0; one above
  // the int64 maximum counts as unreadable, not as the maximum.
  struct Case {
    const char* name;
    const char* text;
    const char* separators;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"digits", "42", ",", 42},
      {"with separators", "1,234,567", ",", 1234567},
      {"dot separator of another locale", "1.024", ".", 1024},
      {"blanks around", "  7 ", ",", 7},
      {"negative", "-3", ",", -3},
      {"largest int64", "9223372036854775807", ",", std::numeric_limits<std::int64_t>::max()},
      {"empty", "", ",", std::nullopt},
      {"only separators", ",,", ",", std::nullopt},
      {"letters", "12k", ",", std::nullopt},
      {"decimal point", "1.5", ",", std::nullopt},
      {"beyond int64", "9223372036854775808", ",", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseKB(QString::fromUtf8(c.text), QString::fromUtf8(c.separators)), c.expected);
  }
}

TEST(KilobytesToBytes, HoldsAtTheLimitsInsteadOfOverflowing) {
  // One KB is 1024 bytes, and the sign is kept.
  EXPECT_EQ(KilobytesToBytes(3), 3072);
  EXPECT_EQ(KilobytesToBytes(-2), -2048);
  // A tenth of the maximum times 1024 would be about 102 times what an int64 can hold, so the
  // result stops at the limit. The negative side does the same at the minimum.
  EXPECT_EQ(KilobytesToBytes(std::numeric_limits<std::int64_t>::max() / 10),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(KilobytesToBytes(std::numeric_limits<std::int64_t>::min() / 10),
            std::numeric_limits<std::int64_t>::min());
}

// ------------------------------------------------------------- whole requests

SearchFormState AdvancedState() {
  // The common starting point for the cases: advanced mode with Smart Search off, so that names
  // reach the criteria unchanged unless a case turns it on.
  SearchFormState s;
  s.AdvancedMode = true;
  s.SmartSearch = false;
  s.FileNameText = QStringLiteral("*.txt");
  s.LocationText = QStringLiteral("/data");
  // EngineNames reads its results directly after StartSearch, so the search has to run in the
  // calling thread.
  s.Threaded = false;
  return s;
}

// Invented folders and a fixed user id keep the expected paths the same on every machine. DataHome
// is what the home trash path is built from, and the id appears in the names of the volume trash
// folders.
SearchRequestContext TestContext() {
  SpecialFolderSources sources;
  sources.Home = QStringLiteral("/home/u");
  sources.Documents = QStringLiteral("/home/u/Documents");
  sources.Music = QStringLiteral("/home/u/Music");
  sources.DataHome = QStringLiteral("/home/u/.local/share");
  SearchRequestContext context;
  context.Folders = SpecialFolders(sources);
  context.UserId = 4242;
  // Needed for the size case that types "2,048".
  context.ThousandsSeparators = QStringLiteral(",");
  return context;
}

constexpr double kMarch1st2010 = 40238;  // 1 March 2010
// The whole part of a time value counts days and the fraction is the time of day, so date plus
// time is a plain sum.
constexpr double kNoon = 0.5;

TEST(AssembleSearchRequest, FormStatesBecomeCriteria) {
  // edit changes a fresh AdvancedState, and check looks only at the fields that the case is about.
  struct Case {
    const char* name;
    std::function<void(SearchFormState&)> edit;
    std::function<void(const SearchRequest&)> check;
  } cases[] = {
      {"file name is trimmed, smart search off keeps it",
       [](SearchFormState& s) { s.FileNameText = QStringLiteral("  a b.txt "); },
       [](const SearchRequest& r) {
         // Blanks at the ends go, while the one inside the name stays.
         EXPECT_EQ(r.Criteria.Files.FileName, "a b.txt");
         EXPECT_EQ(r.TrimmedFileName, QStringLiteral("a b.txt"));
       }},
      {"smart search rewrites a name without star",
       [](SearchFormState& s) {
         s.SmartSearch = true;
         s.FileNameText = QStringLiteral(" report.doc ");
       },
       [](const SearchRequest& r) {
         // The criteria hold the rewritten pattern, while TrimmedFileName keeps what was typed
         // without its outer blanks. Both are needed, since the typed name cannot be read back
         // from the pattern.
         EXPECT_EQ(r.Criteria.Files.FileName, "*report*.*doc*");
         EXPECT_EQ(r.TrimmedFileName, QStringLiteral("report.doc"));
       }},
      {"smart search leaves a text with star as typed",
       [](SearchFormState& s) {
         s.SmartSearch = true;
         // One star anywhere switches the rewriting off for the whole text: "memo" gets no stars
         // either, and the blank before it stays.
         s.FileNameText = QStringLiteral("*.txt; memo");
       },
       [](const SearchRequest& r) { EXPECT_EQ(r.Criteria.Files.FileName, "*.txt; memo"); }},
      {"location is taken untrimmed with subfolders",
       [](SearchFormState& s) { s.LocationText = QStringLiteral(" /a;/b "); },
       [](const SearchRequest& r) {
         EXPECT_EQ(r.Criteria.Files.Location, " /a;/b ");
         EXPECT_TRUE(r.Criteria.Files.Subfolders);
       }},
      {"subfolders off", [](SearchFormState& s) { s.IncludeSubfolders = false; },
       [](const SearchRequest& r) { EXPECT_FALSE(r.Criteria.Files.Subfolders); }},
      {"location inside the recycle bin in any case turns subfolders off",
       [](SearchFormState& s) {
         // One part of the list lying inside the trash folder is enough, even though "/tmp" comes
         // first. The comparison ignores case, as the folder from TestContext is written
         // "/home/u/.local/share/Trash/files".
         s.LocationText = QStringLiteral("/tmp;/HOME/U/.LOCAL/SHARE/TRASH/FILES/x");
       },
       [](const SearchRequest& r) { EXPECT_FALSE(r.Criteria.Files.Subfolders); }},
      {"recycle-bin scan ignores the typed location and walks subfolders",
       [](SearchFormState& s) {
         s.RecycleBinScan = true;
         // Switched off here to show that the scan overrides the box.
         s.IncludeSubfolders = false;
       },
       [](const SearchRequest& r) {
         // The path is DataHome plus "Trash/files". The typed "/data" is gone, and TestContext
         // enables no volumes that could add more.
         EXPECT_EQ(r.Criteria.Files.Location, "/home/u/.local/share/Trash/files");
         EXPECT_TRUE(r.Criteria.Files.Subfolders);
         EXPECT_TRUE(r.Query.Run.RecycleBinScan);
       }},
      {"recycle-bin scan in simple mode uses the typed location",
       [](SearchFormState& s) {
         s.AdvancedMode = false;
         // The scan flag alone does not replace the location; advanced mode has to be on as well.
         s.RecycleBinScan = true;
       },
       [](const SearchRequest& r) { EXPECT_EQ(r.Criteria.Files.Location, "/data"); }},
      {"exclusions split in advanced mode",
       [](SearchFormState& s) {
         s.ExcludeOn = true;
         s.ExcludeText = QStringLiteral("*.tmp ; *.bak ; *.TMP");
       },
       [](const SearchRequest& r) {
         // The same splitting as AddSplitItems: "*.TMP" repeats "*.tmp" in another case and is
         // dropped.
         EXPECT_EQ(r.Criteria.Files.Excluded, (Strings{"*.tmp", "*.bak"}));
       }},
      {"exclusions typed but switched off",
       [](SearchFormState& s) { s.ExcludeText = QStringLiteral("*.tmp"); },
       [](const SearchRequest& r) { EXPECT_TRUE(r.Criteria.Files.Excluded.empty()); }},
      {"excluded paths apply in simple mode too",
       [](SearchFormState& s) {
         s.AdvancedMode = false;
         s.ExcludePathsOn = true;
       },
       [](const SearchRequest& r) {
         // Both entries come from the context set up below the table: the marked music folder
         // first, with a slash added, then the custom path as it was given.
         EXPECT_EQ(r.Criteria.Files.ExcludedPath, (Strings{"/home/u/Music/", "/tmp/custom"}));
       }},
      {"text phrase with options",
       [](SearchFormState& s) {
         s.FindContentOn = true;
         s.PhraseText = QStringLiteral("Grüße");
         s.IgnoreCase = false;
         s.WholeWord = true;
         s.UseWildcard = true;
       },
       [](const SearchRequest& r) {
         // The phrase is held as UTF-8 bytes, so letters outside ASCII take more than one byte
         // each.
         EXPECT_EQ(r.Criteria.Content.Phrase(), "Grüße");
         EXPECT_FALSE(r.Criteria.Content.IgnoreCase());
         EXPECT_TRUE(r.Criteria.Content.WholeWord());
         EXPECT_TRUE(r.Criteria.Content.UseWildcard());
       }},
      {"unicode phrase",
       [](SearchFormState& s) {
         s.FindContentOn = true;
         s.PhraseText = QStringLiteral("ab");
         s.Mode = PhraseMode::Unicode;
       },
       [](const SearchRequest& r) { EXPECT_EQ(r.Criteria.Content.Phrase(), UnicodePhrase("ab")); }},
      {"hex phrase",
       [](SearchFormState& s) {
         s.FindContentOn = true;
         s.PhraseText = QStringLiteral("00FF41");
         s.Mode = PhraseMode::Hex;
         s.PhraseIsHex = true;
       },
       [](const SearchRequest& r) {
         // The explicit length is needed because the first byte is zero; without it the expected
         // string would be empty.
         EXPECT_EQ(r.Criteria.Content.Phrase(), std::string("\x00\xFF\x41", 3));
       }},
      {"documents read as text in the text and UTF-16 modes",
       [](SearchFormState& s) {
         s.FindContentOn = true;
         s.PhraseText = QStringLiteral("Grüße");
         s.Mode = PhraseMode::Unicode;
         s.LookInsideDocuments = true;
       },
       [](const SearchRequest& r) {
         // Two forms of one phrase are kept side by side: UTF-16 bytes for searching raw file
         // content, and UTF-8 text for documents whose text is extracted.
         EXPECT_EQ(r.Criteria.Content.Phrase(), UnicodePhrase("Grüße"));
         EXPECT_EQ(r.Criteria.Content.DocumentPhrase(), "Grüße");
         EXPECT_TRUE(r.Query.LookInsideDocuments);
       }},
      {"documents stay bytes for a hex phrase",
       [](SearchFormState& s) {
         s.FindContentOn = true;
         // These digits could also be typed as plain text, so the case shows that the hex mode
         // decides. A hex phrase describes bytes and has no text form, hence the empty
         // DocumentPhrase although documents are asked for.
         s.PhraseText = QStringLiteral("2550");
         s.Mode = PhraseMode::Hex;
         s.PhraseIsHex = true;
         s.LookInsideDocuments = true;
       },
       [](const SearchRequest& r) { EXPECT_EQ(r.Criteria.Content.DocumentPhrase(), ""); }},
      {"documents as bytes unless asked",
       [](SearchFormState& s) {
         s.FindContentOn = true;
         s.PhraseText = QStringLiteral("abc");
       },
       [](const SearchRequest& r) { EXPECT_EQ(r.Criteria.Content.DocumentPhrase(), ""); }},
      {"phrase switched off", [](SearchFormState& s) { s.PhraseText = QStringLiteral("abc"); },
       [](const SearchRequest& r) { EXPECT_TRUE(r.Criteria.Content.Phrase().empty()); }},
      {"files only in advanced mode", [](SearchFormState& s) { s.FilesAndFolders = false; },
       [](const SearchRequest& r) {
         // ffDirectory is left out of the set, which is what keeps folders out of the results. The
         // simple mode case further down checks the opposite.
         EXPECT_EQ(r.Criteria.Attribute.Attributes(),
                   (TFileAttributes{TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                                    TFileAttribute::ffHidden, TFileAttribute::ffSystem}));
         EXPECT_FALSE(r.Criteria.Attribute.ExactMatch());
       }},
      {"attribute boxes in advanced mode",
       [](SearchFormState& s) {
         // A checked box demands the attribute and an unchecked one demands its absence. The
         // archive box is not touched here and must come out as fsIgnore, so a box has three
         // states, not two.
         s.AttributesOn = true;
         s.AttributeBoxes[CB_Hidden] = CheckBoxState::Checked;
         s.AttributeBoxes[CB_ReadOnly] = CheckBoxState::Unchecked;
         s.AttributeBoxes[CB_Temporary] = CheckBoxState::Checked;
       },
       [](const SearchRequest& r) {
         const TAttributeCriteriaEx& ex = r.Criteria.AttributeEx;
         EXPECT_EQ(ex.Hidden(), TFileAttributeStatus::fsSet);
         EXPECT_EQ(ex.Readonly(), TFileAttributeStatus::fsUnset);
         EXPECT_EQ(ex.Temporary(), TFileAttributeStatus::fsSet);
         EXPECT_EQ(ex.Archive(), TFileAttributeStatus::fsIgnore);
       }},
      {"attribute boxes switched off",
       [](SearchFormState& s) { s.AttributeBoxes[CB_Hidden] = CheckBoxState::Checked; },
       [](const SearchRequest& r) { EXPECT_EQ(r.Criteria.AttributeEx, TAttributeCriteriaEx{}); }},
      {"sizes in KB",
       [](SearchFormState& s) {
         // A bound needs the group switch as well as its own box; the case with unchecked boxes
         // shows that the switch alone sets nothing.
         s.SizeOn = s.MinSizeOn = s.MaxSizeOn = true;
         s.MinSizeText = QStringLiteral("1");
         s.MaxSizeText = QStringLiteral("2,048");
       },
       [](const SearchRequest& r) {
         EXPECT_EQ(r.Criteria.Size.Min, 1024);
         // "2,048" loses its separator and becomes 2048 KB, which is 2097152 bytes.
         EXPECT_EQ(r.Criteria.Size.Max, 2048 * 1024);
         EXPECT_FALSE(r.Criteria.Size.Matches(1000));  // listed as 1 KB, yet below the minimum
         EXPECT_TRUE(r.Notes.empty());
       }},
      {"maximum 0 KB finds files of 0 and 1 byte",
       [](SearchFormState& s) {
         s.SizeOn = s.MaxSizeOn = true;
         s.MaxSizeText = QStringLiteral("0");
       },
       [](const SearchRequest& r) {
         // 0 KB does not become 0 bytes through the usual factor of 1024. The limit is 1, so a
         // file of 1 byte still matches and one of 2 bytes does not.
         EXPECT_EQ(r.Criteria.Size.Max, 1);
         EXPECT_TRUE(r.Criteria.Size.Matches(1));
         EXPECT_FALSE(r.Criteria.Size.Matches(2));
       }},
      {"empty and non-numeric sizes read as 0 and are noted",
       [](SearchFormState& s) {
         s.SizeOn = s.MinSizeOn = s.MaxSizeOn = true;
         s.MinSizeText = QStringLiteral("");
         s.MaxSizeText = QStringLiteral("lots");
       },
       [](const SearchRequest& r) {
         // Unreadable text does not stop the request. Both fields count as 0 KB, and the maximum
         // then follows the rule for 0 KB and becomes 1. The notes list the minimum before the
         // maximum.
         EXPECT_EQ(r.Criteria.Size.Min, 0);
         EXPECT_EQ(r.Criteria.Size.Max, 1);
         EXPECT_EQ(r.Notes, (std::vector<RequestNote>{RequestNote::MinSizeNotANumber,
                                                      RequestNote::MaxSizeNotANumber}));
       }},
      {"size boxes unchecked",
       [](SearchFormState& s) {
         s.SizeOn = true;
         // With its box unchecked the text is not judged at all, so "x" leaves neither a bound nor
         // a note.
         s.MinSizeText = QStringLiteral("x");
       },
       [](const SearchRequest& r) {
         EXPECT_EQ(r.Criteria.Size, TSizeCriteria{});
         EXPECT_TRUE(r.Notes.empty());
       }},
      {"modification date only",
       [](SearchFormState& s) {
         s.DateTimeOn = true;
         s.DateKind = kDateKindModification;
         s.BeforeDateOn = true;
         s.BeforeDate = kMarch1st2010;
         s.BeforeTime = kNoon;  // its box unchecked
       },
       [](const SearchRequest& r) {
         // The bound is the bare date without the 0.5 of the unchecked time. The other bounds stay
         // 0, which stands for no bound.
         EXPECT_EQ(r.Criteria.TimeStamp.ModifiedBefore, kMarch1st2010);
         EXPECT_EQ(r.Criteria.TimeStamp.ModifiedAfter, 0);
         EXPECT_EQ(r.Criteria.TimeStamp.CreatedBefore, 0);
         // A date-only bound takes in the whole day.
         EXPECT_TRUE(InDateRange(0, r.Criteria.TimeStamp.ModifiedBefore, kMarch1st2010 + 0.9));
         // 0.9 of a day later is still 1 March, while 1.1 is already 2 March.
         EXPECT_FALSE(InDateRange(0, r.Criteria.TimeStamp.ModifiedBefore, kMarch1st2010 + 1.1));
       }},
      {"creation time of day only",
       [](SearchFormState& s) {
         s.DateTimeOn = true;
         s.DateKind = kDateKindCreation;
         s.AfterTimeOn = true;
         s.AfterTime = kNoon;
         s.AfterDate = kMarch1st2010;  // its box unchecked
       },
       [](const SearchRequest& r) {
         // A value below 1 has no date part, and that is how a bound on the time of day alone is
         // told apart.
         EXPECT_EQ(r.Criteria.TimeStamp.CreatedAfter, kNoon);
         // A time-of-day bound holds on every date.
         EXPECT_TRUE(InDateRange(r.Criteria.TimeStamp.CreatedAfter, 0, 1000.75));
         // The fraction 0.25 is 06:00, before noon, and fails although its date is far later than
         // day 1000. Day 1000.75 is 18:00 and passes.
         EXPECT_FALSE(InDateRange(r.Criteria.TimeStamp.CreatedAfter, 0, kMarch1st2010 + 0.25));
       }},
      {"access date and time together",
       [](SearchFormState& s) {
         s.DateTimeOn = true;
         s.DateKind = kDateKindAccess;
         s.AfterDateOn = s.AfterTimeOn = true;
         s.AfterDate = kMarch1st2010;
         s.AfterTime = kNoon;
       },
       [](const SearchRequest& r) {
         // With both boxes checked the two values add up to 40238.5, a single moment rather than a
         // day and a separate time of day.
         EXPECT_EQ(r.Criteria.TimeStamp.AccessedAfter, kMarch1st2010 + kNoon);
       }},
      {"no date kind chosen sets no bound",
       [](SearchFormState& s) {
         s.DateTimeOn = true;
         // The date box is checked, but without a kind there is no field for the bound to go to.
         s.DateKind = kDateKindNone;
         s.BeforeDateOn = true;
         s.BeforeDate = kMarch1st2010;
       },
       [](const SearchRequest& r) { EXPECT_FALSE(r.Criteria.TimeStamp.HasBounds()); }},
      {"simple mode ignores every advanced condition and finds folders",
       [](SearchFormState& s) {
         // The lines below switch on the exclusions, phrase, attributes, size and date groups with
         // usable values, so an empty result can only come from the mode.
         s.AdvancedMode = false;
         s.FilesAndFolders = false;
         s.ExcludeOn = true;
         s.ExcludeText = QStringLiteral("*.tmp");
         s.FindContentOn = true;
         s.PhraseText = QStringLiteral("abc");
         s.AttributesOn = true;
         s.AttributeBoxes[CB_Hidden] = CheckBoxState::Checked;
         s.SizeOn = s.MinSizeOn = true;
         s.MinSizeText = QStringLiteral("5");
         s.DateTimeOn = s.BeforeDateOn = true;
         s.BeforeDate = kMarch1st2010;
       },
       [](const SearchRequest& r) {
         EXPECT_TRUE(r.Criteria.Files.Excluded.empty());
         EXPECT_TRUE(r.Criteria.Content.Phrase().empty());
         EXPECT_EQ(r.Criteria.AttributeEx, TAttributeCriteriaEx{});
         EXPECT_EQ(r.Criteria.Size, TSizeCriteria{});
         EXPECT_FALSE(r.Criteria.TimeStamp.HasBounds());
         // FilesAndFolders is false in the form, yet folders are still wanted, because simple mode
         // ignores that choice too.
         EXPECT_TRUE(r.Criteria.Attribute.Attributes().Contains(TFileAttribute::ffDirectory));
       }},
      {"run options",
       [](SearchFormState& s) {
         s.Threaded = true;
         s.Priority = 1;
         s.CreateLog = true;
       },
       [](const SearchRequest& r) {
         EXPECT_TRUE(r.Query.Run.Threaded);
         // The form stores a list index, not a priority: index 1 is mapped to tpLowest. An index
         // outside the list, such as 7 in the next case, leaves the optional empty.
         EXPECT_EQ(r.Query.Run.Priority, platform::tpLowest);
         EXPECT_TRUE(r.Query.Run.CreateLog);
       }},
      {"priority index out of range leaves the engine's",
       [](SearchFormState& s) { s.Priority = 7; },
       [](const SearchRequest& r) { EXPECT_FALSE(r.Query.Run.Priority.has_value()); }},
  };
  // One context serves the whole table. Its marks and custom paths are there for the case that
  // switches ExcludePathsOn on.
  SearchRequestContext context = TestContext();
  context.Marks.cbMyMus = true;
  context.CustomPaths = {{QStringLiteral("/tmp/custom"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each case keeps the edits of one from reaching the next.
    SearchFormState state = AdvancedState();
    c.edit(state);
    c.check(AssembleSearchRequest(state, context));
  }
}

TEST(AssembleSearchRequest, RecycleBinScanAddsTheTrashOfEnabledVolumes) {
  testing::TempTree tree;
  tree.Folder("data");
  tree.Folder("data/Trash");
  tree.Folder("data/Trash/files");
  // Both volumes get the same trash folder, named after the user id 4242, so being enabled is the
  // one difference between them.
  for (const char* volume : {"vol1", "vol2"}) {
    tree.Folder(volume);
    tree.Folder(std::string(volume) + "/.Trash-4242");
    tree.Folder(std::string(volume) + "/.Trash-4242/files");
  }
  SpecialFolderSources sources;
  sources.Home = QStringLiteral("/nonexistent-home");
  sources.DataHome = QString::fromStdString(tree.Path("data"));
  SearchRequestContext context;
  context.Folders = SpecialFolders(sources);
  context.UserId = 4242;
  context.EnabledVolumes = {QString::fromStdString(tree.Path("vol2"))};  // vol1 is not enabled

  SearchFormState state = AdvancedState();
  state.RecycleBinScan = true;
  const SearchRequest request = AssembleSearchRequest(state, context);
  // The home trash comes first, then the trash of each enabled volume, joined by semicolons as in
  // a typed location. The "/data" from AdvancedState does not appear.
  EXPECT_EQ(request.Criteria.Files.Location,
            tree.Path("data/Trash/files") + ";" + tree.Path("vol2/.Trash-4242/files"));
}

// --------------------------------------------------- against the real engine

// Names GNU find reports for `arguments` below `root`, relative and sorted.
Strings FindNames(const std::string& root, const std::string& arguments) {
  Strings names;
  // The escaped parentheses tie -printf to the whole expression; without them an "-o" in the
  // arguments would leave it on the last alternative only. -mindepth 1 leaves out the root itself,
  // and %P prints paths relative to it.
  const std::string command =
      "find '" + root + "' -mindepth 1 \\( " + arguments + " \\) -printf '%P\\n'";
  // The deleter closes the pipe on each way out and is not called for a null pointer.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  // A failed start looks like an empty result, so callers must check that the expected list is not
  // empty.
  if (!pipe) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string name(line);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    names.push_back(name);
  }
  // find and the engine may walk folders in different orders, so both lists are sorted before they
  // are compared.
  std::sort(names.begin(), names.end());
  return names;
}

Strings EngineNames(const SearchRequest& request, const std::string& root) {
  TFindFile engine;
  // The request has to be applied before StartSearch, since it fills in the criteria the engine
  // runs with.
  ApplySearchRequest(request, engine);
  Strings names;
  engine.OnFileMatch = [&](TFindFile&, const std::string& folder, const TSearchRec& entry,
                           const TMatchInfo&) {
    // Cutting off the root gives the same relative form as find's %P. The root must therefore end
    // in a slash, as tree.Path("src/") does, or every name would begin with one.
    names.push_back((folder + entry.Name).substr(root.size()));
  };
  engine.StartSearch();
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AssembleSearchRequest, EngineFindsWhatFindFindsForTheSameRequest) {
  testing::TempTree tree;
  tree.Folder("docs");
  tree.Folder("docs/Reports");
  tree.Folder("skip");
  tree.File("docs/annual report.doc", "x");
  tree.File("docs/REPORT-2010.txt", "grand total here");
  // 1000 bytes, just short of the 1 KB minimum. The file also lies in "Reports" without "report"
  // in its own name, so it shows that folder names do not count for the mask.
  tree.File("docs/Reports/memo.doc", std::string(1000, 'm'));
  tree.File("docs/Reports/report.tmp", "");
  tree.File("skip/report.doc", "grand total");
  tree.File("notes.txt", "a total");
  // Exactly 1024 bytes, so the minimum of 1 KB has to include its own limit. The find argument
  // +1023c means more than 1023 bytes, the same boundary.
  tree.File("docs/big.bin", std::string(1024, 'b'));

  struct Case {
    const char* name;
    std::function<void(SearchFormState&)> edit;
    const char* findArguments;
  } cases[] = {
      {"smart name finds names containing the part",
       [](SearchFormState& s) { s.FileNameText = QStringLiteral("report"); }, "-iname '*report*'"},
      {"smart name and extension, files only",
       [](SearchFormState& s) {
         s.FileNameText = QStringLiteral("report.doc");
         s.FilesAndFolders = false;
       },
       "-type f -iname '*report*.*doc*'"},
      {"excluded masks and excluded path",
       [](SearchFormState& s) {
         // In the find arguments -prune keeps the walk out of "skip", and -false sends that folder
         // on to the second alternative, as it would otherwise be printed itself. What remains is
         // the folder docs/Reports, "annual report.doc" and "REPORT-2010.txt".
         s.FileNameText = QStringLiteral("report");
         s.ExcludeOn = true;
         s.ExcludeText = QStringLiteral("*.tmp");
         s.ExcludePathsOn = true;
       },
       "-path '*/skip' -prune -false -o -iname '*report*' ! -iname '*.tmp'"},
      {"minimum size 1 KB",
       [](SearchFormState& s) {
         // The star keeps Smart Search from rewriting the name, so the size alone decides.
         s.FileNameText = QStringLiteral("*");
         s.FilesAndFolders = false;
         s.SizeOn = s.MinSizeOn = true;
         s.MinSizeText = QStringLiteral("1");
       },
       "-type f -size +1023c"},
      {"content phrase, ignoring case",
       [](SearchFormState& s) {
         s.FileNameText = QStringLiteral("*");
         s.FindContentOn = true;
         // Upper case against the lower-case text in the files. Folders are not switched off in
         // the form, yet find is limited to files, so the engine must not report folders when a
         // phrase is set.
         s.PhraseText = QStringLiteral("TOTAL");
       },
       "-type f -exec grep -qi total {} \\;"},
  };
  SearchRequestContext context = TestContext();
  // The excluded folder counts only in the case that turns ExcludePathsOn on. Elsewhere
  // skip/report.doc is still expected.
  context.CustomPaths = {{QString::fromStdString(tree.Path("skip")), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchFormState state = AdvancedState();
    // Common settings go in before edit, so that a case can override them.
    state.SmartSearch = true;
    state.LocationText = QString::fromStdString(tree.Root());
    c.edit(state);
    const Strings expected = FindNames(tree.Path(""), c.findArguments);
    // Without this check a find command that fails and an engine that finds nothing would agree
    // with each other.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(EngineNames(AssembleSearchRequest(state, context), tree.Root()), expected);
  }
}

TEST(SearchRequestFromRulesFile, RunsTheSearchTheFileDescribes) {
  testing::TempTree tree;
  tree.Folder("src");
  tree.Folder("src/deep");
  tree.File("src/main.cpp", "int main() { return TOTAL; }");
  tree.File("src/deep/util.cpp", "total");
  tree.File("src/deep/notes.txt", "total");
  tree.File("src/old.cpp", "nothing");
  // The rules file lies beside "src", not in it, so the search it describes cannot come across the
  // file itself.
  const std::string rules = tree.Path("cpp-total.rules");
  {
    // The inner block closes the file at its end, which writes out the buffered text before the
    // rules are read back.
    QFile file(QString::fromStdString(rules));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("[Mode]\nAdvancedMode=1\n[Standard]\nFileName=*.cpp\nFindContent=1\n"
                "FindContentS=total\nIgnoreCase=1\nIncludeSubDirs=1\nPath=" +
                tree.Path("src") + "\n")
                   .c_str());
  }
  const RulesFileRequest result =
      SearchRequestFromRulesFile(QString::fromStdString(rules), TestContext());
  ASSERT_TRUE(result.Request.has_value()) << result.Error.toStdString();
  // No key in the file asks for a thread, and EngineNames depends on that because it reads the
  // names directly after StartSearch.
  EXPECT_FALSE(result.Request->Query.Run.Threaded);
  const Strings expected =
      FindNames(tree.Path("src"), "-type f -name '*.cpp' -exec grep -qi total {} \\;");
  // Named outright so that find's own answer is checked as well: "old.cpp" lacks the word,
  // "notes.txt" has the wrong extension, and "main.cpp" counts because IgnoreCase=1 lets "TOTAL"
  // match.
  EXPECT_EQ(expected, (Strings{"deep/util.cpp", "main.cpp"}));
  EXPECT_EQ(EngineNames(*result.Request, tree.Path("src/")), expected);
}

TEST(SearchRequestFromRulesFile, FilesThatAreNoRulesGiveAnError) {
  testing::TempTree tree;
  // A readable settings file with a familiar key in a foreign section: FileName under [Other] does
  // not make it a rules file.
  tree.File("settings.ini", "[Other]\nFileName=*\n");
  // The name ends like a rules file but belongs to a folder, so the path exists and still cannot
  // be read. That must give a different error from a missing file.
  tree.Folder("folder.rules");
  struct Case {
    const char* name;
    std::string path;
    const char* errorStart;
  } cases[] = {
      {"missing", tree.Path("missing.rules"), "rules file not found: "},
      {"a folder", tree.Path("folder.rules"), "rules file cannot be read: "},
      {"no rules section", tree.Path("settings.ini"), "not a rules file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RulesFileRequest result =
        SearchRequestFromRulesFile(QString::fromStdString(c.path), TestContext());
    EXPECT_FALSE(result.Request.has_value());
    // Only the start of the message and the path at its end are fixed, which leaves room for
    // wording in between.
    EXPECT_TRUE(result.Error.startsWith(QString::fromUtf8(c.errorStart)))
        << result.Error.toStdString();
    EXPECT_TRUE(result.Error.endsWith(QString::fromStdString(c.path)));
  }
}

}  // namespace
}  // namespace trawlix
