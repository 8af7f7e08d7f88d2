// The end-of-search summary: durations across the 32-bit tick wrap, the stop
// prefix, translated formats and damaged ones, and the note naming the
// locations that could not be searched.
#include "core/search/SearchSummary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/text/Translate.h"

namespace trawlix {
namespace {

// Ticks are unsigned 32-bit milliseconds, so end minus start stays right across one wrap.
// 0xFFFFFC18 is 1000 below 2^32: 1000 ms up to the wrap plus 500 after it give 1.5 seconds. The
// longest span is 2^32 - 1 ms, about 49.7 days; a longer one could not be told from a shorter.
TEST(SearchSummaryTest, DurationSurvivesTheTickWrap) {
  struct Case {
    const char* name;
    std::uint32_t start;
    std::uint32_t end;
    double seconds;
  };
  const Case cases[] = {
      {"plain", 1000, 2500, 1.5},
      {"no time", 77, 77, 0.0},
      {"wrap during the search", 0xFFFFFC18u, 500, 1.5},
      {"end just after the wrap", 0xFFFFFFFFu, 0, 0.001},
      {"longest measurable", 0, 0xFFFFFFFFu, 4294967.295},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(ElapsedSeconds(c.start, c.end), c.seconds);
  }
}

// The inputs read, in order: start tick, end tick, folders, files, stopped, decimal separator, and
// documents that could not be read. Where the last is left out, no such suffix is expected. The
// stop prefix and the document suffix are independent, so one case has both.
TEST(SearchSummaryTest, TextsOfFinishedAndStoppedSearches) {
  struct Case {
    const char* name;
    SearchSummaryInput input;
    const char* text;
  };
  const Case cases[] = {
      {"one empty folder",
       {100, 100, 1, 0, false, '.'},
       "Searched for 0.00 second(s) into 1 folder(s); 0 file(s) found"},
      {"across the wrap",
       {0xFFFFFC18u, 500, 12, 3, false, '.'},
       "Searched for 1.50 second(s) into 12 folder(s); 3 file(s) found"},
      {"rounded to two decimals",
       {0, 1234, 2, 5, false, '.'},
       "Searched for 1.23 second(s) into 2 folder(s); 5 file(s) found"},
      {"stopped",
       {0, 2000, 40, 7, true, '.'},
       "Search stopped - Searched for 2.00 second(s) into 40 folder(s); 7 file(s) found"},
      {"documents that could not be read",
       {0, 1000, 3, 2, false, '.', 4},
       "Searched for 1.00 second(s) into 3 folder(s); 2 file(s) found - 4 document(s) could "
       "not be read"},
      {"stopped with an unread document",
       {0, 1000, 3, 2, true, '.', 1},
       "Search stopped - Searched for 1.00 second(s) into 3 folder(s); 2 file(s) found - 1 "
       "document(s) could not be read"},
      {"decimal comma",
       {0, 1500, 1, 1, false, ','},
       "Searched for 1,50 second(s) into 1 folder(s); 1 file(s) found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchSummary(c.input), QString::fromLatin1(c.text));
  }
  // The tick source only moves forward (modulo the wrap).
  const std::uint32_t first = GetTickCount();
  // If the second reading were lower than the first, the unsigned difference would wrap to about
  // 4.29 million seconds, far above this bound.
  EXPECT_LT(ElapsedSeconds(first, GetTickCount()), 3600.0);
}

// The values are numbered from 0: seconds, folders, files. "%2:d" therefore takes the files, 3,
// wherever it stands, while plain specifiers take the values in turn. A format that asks for a
// wrong type, a fourth value or an index past 2 gives no text at all, not a partly filled one.
TEST(SearchSummaryTest, TranslatedFormatsAndDamagedOnes) {
  struct Case {
    const char* name;
    const char* format;
    const char* text;  // nullptr: the format does not fit
  };
  const Case cases[] = {
      {"same order", "%.2f s, %d Ordner, %d Dateien", "2.50 s, 12 Ordner, 3 Dateien"},
      {"reordered by index", "%2:d Dateien in %1:d Ordnern (%0:.1f s)",
       "3 Dateien in 12 Ordnern (2.5 s)"},
      {"width and percent sign", "%6.2f|%-4d|%%|%d", "  2.50|12  |%|3"},
      {"string specifier", "%s %d %d", nullptr},
      {"too many values", "%.2f %d %d %d", nullptr},
      {"integer for the seconds", "%d %d %d", nullptr},
      {"cut off specifier", "%.2f %d %", nullptr},
      {"index out of range", "%5:d", nullptr},
      {"absurd width", "%99999999999d", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = FillSummaryFormat(QString::fromLatin1(c.format), 2.5, 12, 3, '.');
    // The streamed text is evaluated only when the check fails, which is when the optional holds a
    // value, so the dereference is valid.
    if (c.text == nullptr)
      EXPECT_FALSE(text.has_value()) << text->toStdString();
    else
      EXPECT_EQ(text.value_or("(none)"), QString::fromLatin1(c.text));
  }
}

TEST(SearchSummaryTest, UsesTheTranslationAndFallsBackFromADamagedOne) {
  TranslationTable& table = CurrentTranslations();
  // The table is shared by the whole process, so the old entries are copied here and put back at
  // the end. The checks between are EXPECTs, which carry on after a failure; an ASSERT would
  // return early and leave German texts for later tests.
  const QString saved1 = table.Entry(1);
  const QString saved10 = table.Entry(10);
  const QString saved11 = table.Entry(11);
  table.SetEntry(1, "Deutsch");
  table.SetEntry(10, "Suche abgebrochen");
  table.SetEntry(11, "%.2f Sekunde(n), %d Ordner, %d Datei(en)");
  const SearchSummaryInput input{0, 3000, 4, 2, true, '.'};
  EXPECT_EQ(SearchSummary(input), "Suche abgebrochen - 3.00 Sekunde(n), 4 Ordner, 2 Datei(en)");
  // Damages only the sentence: "%s" does not fit the seconds. The stop prefix is a separate entry,
  // so it stays German in front of the English fallback.
  table.SetEntry(11, "%s Sekunden");
  EXPECT_EQ(SearchSummary(input),
            "Suche abgebrochen - Searched for 3.00 second(s) into 4 folder(s); 2 file(s) found");
  table.SetEntry(11, saved11);
  table.SetEntry(10, saved10);
  table.SetEntry(1, saved1);
}

TEST(SearchSummaryTest, TheWindowsNoteIsInTheLanguageAndTheLogsStaysEnglish) {
  TranslationTable& table = CurrentTranslations();
  const std::pair<const char*, const char*> words[] = {
      {"Could not search", "Nicht durchsucht:"},
      {"not found", "nicht gefunden"},
      {"access denied", "Zugriff verweigert"},
  };
  // Texts are looked up by their English wording, so these keys must match the words in the note
  // exactly.
  for (const auto& [english, german] : words)
    table.SetNamedText(QString::fromUtf8(english), QString::fromUtf8(german));
  const std::vector<UnsearchedLocation> locations = {{"/data/gone/", ENOENT},
                                                     {"/data/locked/", EACCES}};
  EXPECT_EQ(ShownUnsearchedNote(locations),
            QStringLiteral(R"(Nicht durchsucht: "/data/gone" (nicht gefunden), )"
                           R"("/data/locked" (Zugriff verweigert))"));
  // Same locations and same table as the check above, yet no German word may appear here.
  EXPECT_EQ(UnsearchedLocationsNote(locations),
            R"(Could not search "/data/gone" (not found), "/data/locked" (access denied))");
  // Clears the three entries again, as the table outlives this test.
  for (const auto& [english, german] : words)
    table.SetNamedText(QString::fromUtf8(english), QString());
}

// Locations arrive with a trailing slash, which the note drops, except for the root, where nothing
// would be left. EACCES and EPERM share one wording, and an error without its own wording gets the
// strerror text.
TEST(SearchSummaryTest, NoteNamesEachUnsearchedLocationWithItsReason) {
  struct Case {
    const char* name;
    std::vector<UnsearchedLocation> locations;
    // A std::string and not a literal, because the ELOOP case is put together at run time from
    // strerror.
    std::string note;
  };
  const Case cases[] = {
      {"none", {}, ""},
      {"one missing", {{"/data/gone/", ENOENT}}, R"(Could not search "/data/gone" (not found))"},
      {"in walk order",
       {{"/data/locked/", EACCES}, {"/etc/passwd/", ENOTDIR}, {"/mnt/x/", EPERM}},
       R"(Could not search "/data/locked" (access denied), "/etc/passwd" (not a folder), )"
       R"("/mnt/x" (access denied))"},
      {"the root keeps its slash", {{"/", EACCES}}, R"(Could not search "/" (access denied))"},
      {"a name that is not UTF-8 keeps its bytes",
       {{"/data/caf\xE9/", ENOENT}},
       "Could not search \"/data/caf\xE9\" (not found)"},
      {"other errors in the system's words",
       {{"/deep/", ELOOP}},
       std::string("Could not search \"/deep\" (") + std::strerror(ELOOP) + ")"},
  };
  const QString summary =
      QStringLiteral("Searched for 0.01 second(s) into 2 folder(s); 1 file(s) found");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnsearchedLocationsNote(c.locations), c.note);
    // An empty note must leave the summary as it is, with no dangling " - ". The lone 0xE9 byte
    // survives only in the std::string compared above; fromStdString decodes UTF-8 and replaces
    // it, so this check compares the decoded form.
    EXPECT_EQ(WithUnsearchedNote(summary, c.locations),
              c.note.empty() ? summary
                             : summary + QStringLiteral(" - ") + QString::fromStdString(c.note));
  }
}

}  // namespace
}  // namespace trawlix
