// The form's patterns checked as typed: which box is at fault, why, and that
// the boxes marked are exactly those that would stop the search.
#include "core/search/FormPatternFaults.h"

#include <gtest/gtest.h>

#include "core/search/SearchRequest.h"

namespace trawlix {
namespace {

// One row of the table: the form's settings first, then whether each of the two boxes is expected
// to be marked.
struct PatternCase {
  const char* Label;
  // Decides whether FileName is read as a pattern at all: "a(b" is a fault with it on and a plain
  // mask with it off.
  bool NameRegex;
  const char* FileName;
  // The phrase is checked only when this, Advanced and a Mode of Regex hold together; the "[a-"
  // rows switch them off one at a time.
  bool FindContentOn;
  bool Advanced;
  PhraseMode Mode;
  const char* Phrase;
  bool NameFault;
  bool PhraseFault;
};

// clang-format off
const PatternCase kPatternCases[] = {
    {"masks are never patterns",        false, "a(b",   true,  true,  PhraseMode::Regex,   "ok",    false, false},
    {"a bad name pattern",              true,  "a(b",   false, true,  PhraseMode::Text,    "",      true,  false},
    {"a good name pattern",             true,  "^a.*b$", false, false, PhraseMode::Text,   "",      false, false},
    {"an empty name pattern",           true,  "",      false, false, PhraseMode::Text,    "",      false, false},
    {"a bad content pattern",           false, "*",     true,  true,  PhraseMode::Regex,   "[a-",   false, true},
    {"content pattern not ticked",      false, "*",     false, true,  PhraseMode::Regex,   "[a-",   false, false},
    {"content pattern in simple mode",  false, "*",     true,  false, PhraseMode::Regex,   "[a-",   false, false},
    {"the same text as a plain phrase", false, "*",     true,  true,  PhraseMode::Text,    "[a-",   false, false},
    {"a back-reference compiles",       false, "*",     true,  true,  PhraseMode::Regex,   "(a)\\1", false, false},
    {"both at fault",                   true,  "+x",    true,  true,  PhraseMode::Regex,   "a{2,1}", true, true},
};
// clang-format on

SearchFormState FormOf(const PatternCase& c) {
  // Fields not set below keep the defaults of a new form.
  SearchFormState form;
  form.NameRegex = c.NameRegex;
  form.FileNameText = QString::fromUtf8(c.FileName);
  form.FindContentOn = c.FindContentOn;
  form.AdvancedMode = c.Advanced;
  form.Mode = c.Mode;
  form.PhraseText = QString::fromUtf8(c.Phrase);
  return form;
}

TEST(FormPatternFaults, MarksTheBoxesThatWouldStopTheSearch) {
  for (const PatternCase& c : kPatternCases) {
    SCOPED_TRACE(c.Label);
    const SearchFormState form = FormOf(c);
    const FormPatternFaults faults = PatternFaultsOfForm(form);
    // Only the presence of a fault is compared here; its offset and message have their own test
    // below.
    EXPECT_EQ(faults.FileName.has_value(), c.NameFault);
    EXPECT_EQ(faults.Phrase.has_value(), c.PhraseFault);
    // The search itself refuses exactly when a box is marked.
    EXPECT_EQ(QueryPatternError(QueryFromForm(form, {})).has_value(), faults.Any());
  }
}

TEST(FormPatternFaults, SaysWhereTheEngineStopped) {
  SearchFormState form;
  // These three settings are what make the phrase count as a pattern; without any of them no fault
  // would be reported.
  form.AdvancedMode = true;
  form.FindContentOn = true;
  form.Mode = PhraseMode::Regex;
  form.PhraseText = QStringLiteral("colou?r(");
  const FormPatternFaults faults = PatternFaultsOfForm(form);
  // Stops the test here if there is no fault, since the lines below dereference the optional.
  ASSERT_TRUE(faults.Phrase.has_value());
  // The pattern is 8 bytes long, so the offset is its end, just past the group left open.
  EXPECT_EQ(faults.Phrase->Offset, 8u);
  // The wording belongs to the engine, so it only has to be there.
  EXPECT_FALSE(faults.Phrase->Message.empty());
  EXPECT_NE(faults.Phrase->Text().find("offset 8"), std::string::npos);
  // The offset counts bytes of the pattern as searched, past any non-ASCII letter.
  form.PhraseText = QStringLiteral("caf\u00e9[");
  const FormPatternFaults accented = PatternFaultsOfForm(form);
  ASSERT_TRUE(accented.Phrase.has_value());
  // "caf" takes 3 bytes, the accented letter 2 and the bracket 1, which makes 6; counting
  // characters would give 5.
  EXPECT_EQ(accented.Phrase->Offset, 6u);
}

}  // namespace
}  // namespace trawlix
