// Translate and the missing-translation log, driven by real language files in
// a temporary Config folder.
#include "core/text/Translate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtTestHelpers.h"
#include "core/text/LanguageFile.h"
#include "core/text/NamedTexts.h"

namespace trawlix {
namespace {

using testing::Q;

// Starts with the byte-order mark FF FE and then puts the low byte of each code unit first, so "ä"
// (U+00E4) becomes E4 00. The loop runs over QChars, so a character above U+FFFF goes out as its
// two surrogates, four bytes.
QByteArray Utf16LittleEndian(const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

class TranslateTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with an empty table and an
  // empty folder. The assertion keeps the test body from running when the folder could not be
  // made.
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    table_.SetLogFolder(config_.path());
  }

  QString LogPath() const { return config_.filePath("Missing Translations.log"); }

  // The log's raw bytes; empty when it does not exist.
  QByteArray LogBytes() const {
    // A missing log and an empty one both read as empty here, so tests that need no log at all
    // check QFile::exists instead.
    QFile log(LogPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
  }

  // Goes through the bytes a real file would hold, so the encoding is worked out by LanguageFile.
  // It may be called several times on the same table, and entries then add up.
  void StoreFile(const QByteArray& bytes) { table_.StoreMessages(LanguageFile::FromBytes(bytes)); }

  // Declared before the table, so it is destroyed after it; its destructor removes the folder
  // together with the log.
  QTemporaryDir config_;
  TranslationTable table_;
};

TEST_F(TranslateTest, WithoutALanguageEveryTextComesBackAndNothingIsLogged) {
  for (const char* text : {"Please confirm:", "Please Note:", "not a message", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(table_.Translate(Q(text)), Q(text));
  }
  // Without a loaded language even "not a message" leaves no trace: a text counts as missing only
  // once there is something to translate into.
  EXPECT_FALSE(table_.IsLanguageLoaded());
  EXPECT_FALSE(QFile::exists(LogPath()));
}

// Property lines alone do not make the table count as loaded, so a miss is not logged although a
// file was stored.
TEST_F(TranslateTest, PropertyOnlyFileLeavesMessagesEnglishAndLogsNothing) {
  StoreFile("MainForm.B_Find.Caption=Suchen\r\nEditForm.B_OK.Caption=OK\r\n");
  EXPECT_EQ(table_.Translate("Please Note:"), "Please Note:");
  EXPECT_FALSE(QFile::exists(LogPath()));
}

// The table ends at 131, so msg[132] is the first number past it. That line is reported while the
// file is stored, which puts it ahead of the misses from the later Translate calls.
TEST_F(TranslateTest, Utf16FileTranslatesWhatItHasAndLogsTheRest) {
  StoreFile(Utf16LittleEndian(
      Q("msg[001]=Deutsch\r\nmsg[090]=\"Bitte bestätigen:\"\r\nmsg[132]=zu viel\r\n")));

  EXPECT_TRUE(table_.IsLanguageLoaded());
  EXPECT_EQ(table_.Translate("Please confirm:"), Q("Bitte bestätigen:"));
  EXPECT_EQ(table_.Translate("Please Note:"), "Please Note:");
  EXPECT_EQ(table_.Translate("Please Note:"), "Please Note:");
  EXPECT_EQ(table_.Translate("Not in the table"), "Not in the table");
  // Exact comparison: case and blanks count.
  EXPECT_EQ(table_.Translate("please confirm:"), "please confirm:");

  // Misses are logged per call and not once per text, hence "Please Note:" twice. The translated
  // "Please confirm:" must not appear.
  EXPECT_EQ(LogBytes(),
            "Extra string definition: [132]\r\n"
            "Please Note:\r\n"
            "Please Note:\r\n"
            "Not in the table\r\n"
            "please confirm:\r\n");
  // Entry 1 holds "Deutsch" and entry 90 the translation; all others must still be empty, so
  // msg[132] has not spilled into a valid slot.
  for (int number = 2; number <= kMessageCount; ++number) {
    if (number == 90) continue;
    EXPECT_TRUE(table_.Entry(number).isEmpty()) << number;
  }
}

TEST_F(TranslateTest, MessageEntriesFillTheTableInFileOrder) {
  StoreFile(
      "msg[001]=Deutsch\n"
      "msg[005]=Name alt\n"
      "msg[005]=Name neu\n"  // a later line with the same number wins
      "msg[7]=ungültig\n"    // one digit: no entry at all
      "msg[000]=null\n"
      "msg[999]=\n"
      "msg[006]=\n"  // stored as empty: the English text stays
      "msg[002]=reserviert\n");
  EXPECT_EQ(table_.Entry(5), "Name neu");
  EXPECT_EQ(table_.Entry(7), "");
  EXPECT_EQ(table_.Entry(2), "reserviert");
  EXPECT_EQ(table_.Translate("Name"), "Name neu");
  EXPECT_EQ(table_.Translate("Location"), "Location");
  // The number alone decides what is extra: 999 is reported although its text is empty, while the
  // reserved 2 lies inside the table and is stored silently. "Location" is logged because an empty
  // entry 6 counts as untranslated.
  EXPECT_EQ(LogBytes(),
            "Extra string definition: [0]\r\n"
            "Extra string definition: [999]\r\n"
            "Location\r\n");
}

// Reserved numbers have an empty English text. A lookup that compared them too would find "" equal
// to number 2 and answer "reserviert" for an empty string.
TEST_F(TranslateTest, ReservedEntriesNeverAnswerForATextOfTheirOwn) {
  table_.SetEntry(1, "Deutsch");
  table_.SetEntry(2, "reserviert");
  table_.SetEntry(33, "auch reserviert");
  EXPECT_EQ(table_.Translate(""), "");
}

TEST_F(TranslateTest, LaterFilesOverwriteOnlyTheEntriesTheyName) {
  StoreFile("msg[001]=Deutsch\nmsg[005]=Name\nmsg[006]=Ort\n");
  // This file has no msg[006], so "Ort" from the first file must survive: storing merges and does
  // not clear the table first.
  StoreFile("msg[001]=Français\nmsg[005]=Nom\n");
  EXPECT_EQ(table_.Translate("Name"), "Nom");
  EXPECT_EQ(table_.Translate("Location"), "Ort");
}

TEST_F(TranslateTest, EntriesOutsideTheTableAreIgnored) {
  table_.SetEntry(0, "x");
  table_.SetEntry(kMessageCount + 1, "x");
  EXPECT_EQ(table_.Entry(0), "");
  EXPECT_EQ(table_.Entry(kMessageCount + 1), "");
  EXPECT_FALSE(table_.IsLanguageLoaded());
}

// The earlier line must stay in front, and the new one follows as UTF-8 with CRLF whatever the
// platform's own line ending is.
TEST_F(TranslateTest, LogIsAppendedToAndNeverRewritten) {
  {
    QFile log(LogPath());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("earlier run\r\n");
  }
  table_.SetEntry(1, "Deutsch");
  table_.Translate(Q("Größe"));
  EXPECT_EQ(LogBytes(), QByteArray("earlier run\r\n") + Q("Größe").toUtf8() + "\r\n");
}

TEST_F(TranslateTest, LogFailuresStillReturnTheText) {
  table_.SetEntry(1, "Deutsch");
  struct Case {
    const char* name;
    QString folder;
  };
  // A folder that bears the log's name makes opening the log for writing fail, even for a user
  // whom file permissions would not stop.
  ASSERT_TRUE(QDir(config_.path()).mkpath("Missing Translations.log"));  // a folder in the way
  const Case cases[] = {
      {"no folder set", QString()},
      {"log name is a folder", config_.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table_.SetLogFolder(c.folder);
    EXPECT_EQ(table_.Translate("Please Note:"), "Please Note:");
  }
}

TEST_F(TranslateTest, AMissingLogFolderIsCreated) {
  // A fresh install has no Config folder until something is written there.
  table_.SetEntry(1, "Deutsch");
  // Both levels, Config and Trawlix, are missing, so creating just the last one would not be
  // enough.
  const QString folder = config_.filePath("Config/Trawlix");
  table_.SetLogFolder(folder);
  EXPECT_EQ(table_.Translate("Please Note:"), "Please Note:");
  QFile log(QDir(folder).filePath("Missing Translations.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll(), QByteArray("Please Note:\r\n"));
}

TEST_F(TranslateTest, NamedTextsFollowTheirHoldersAndAreNeverLogged) {
  const QString rename = QStringLiteral("The item could not be renamed.");
  // Before any language: unchanged, and nothing logged even once one is loaded.
  EXPECT_EQ(table_.Translate(rename), rename);
  StoreFile("msg[001]=Deutsch\n");
  EXPECT_EQ(table_.Translate(rename), rename);
  table_.SetNamedText(rename, Q("Umbenennen fehlgeschlagen."));
  EXPECT_EQ(table_.Translate(rename), Q("Umbenennen fehlgeschlagen."));
  // An empty holder keeps the English text; an unknown text cannot be named.
  table_.SetNamedText(rename, QString());
  EXPECT_EQ(table_.Translate(rename), rename);
  // A text outside the named list is dropped here, so the next Translate returns it unchanged and
  // logs it. That line is the whole log: the untranslated rename text above never reached it.
  table_.SetNamedText("Not a named text", "x");
  EXPECT_EQ(table_.Translate("Not a named text"), "Not a named text");
  EXPECT_EQ(LogBytes(), "Not a named text\r\n");
}

// Named texts do not wait for a message entry: this table holds none, and the translation is still
// used.
TEST_F(TranslateTest, NamedTextsWorkWithoutMessagesInTheFile) {
  // A file with property lines only still reaches the named texts' holders.
  table_.SetNamedText("Open With", Q("Öffnen mit"));
  EXPECT_EQ(table_.Translate("Open With"), Q("Öffnen mit"));
  EXPECT_FALSE(QFile::exists(LogPath()));
}

TEST_F(TranslateTest, NamedTextsCanBeTakenFromTheFileBeforeAnyWindow) {
  StoreFile("msg[001]=Deutsch\n");
  // A line counts only if the form is MainForm and the property is Caption. Names match in any
  // case, as txt_crashtellus shows, and an unknown name is skipped without a log line.
  table_.StoreNamedTexts(LanguageFile::FromBytes(
      "EditForm.Txt_CrashTellUs.Caption=not the main window\n"
      "MainForm.Txt_CrashTellUs.Hint=not the caption\n"
      "MainForm.txt_crashtellus.caption=Bitte beschreiben Sie das Problem.\n"
      "MainForm.Txt_NoSuchText.Caption=ignored\n"));
  EXPECT_EQ(table_.Translate("Please tell us about this problem."),
            "Bitte beschreiben Sie das Problem.");
  EXPECT_EQ(table_.Translate("&Don't Send"), "&Don't Send");
  EXPECT_FALSE(QFile::exists(LogPath()));
}

TEST(NamedTexts, NamesAndTextsAreUniqueAndNoneIsAMessage) {
  QStringList names;
  QStringList texts;
  for (const NamedText& text : NamedTexts()) {
    SCOPED_TRACE(text.Name);
    const QString name = QString::fromLatin1(text.Name);
    const QString english = QString::fromLatin1(text.English);
    EXPECT_TRUE(name.startsWith("Txt_"));
    // Compared without case because language file lines find these names in any case; two names
    // that differ only in case would compete for the same line.
    EXPECT_FALSE(names.contains(name, Qt::CaseInsensitive));
    EXPECT_FALSE(texts.contains(english));
    // One line of text: a language file line carries exactly that.
    EXPECT_FALSE(english.contains('\n'));
    EXPECT_EQ(english, english.trimmed());
    for (int number = 1; number <= kMessageCount; ++number)
      EXPECT_NE(DefaultMessage(number), english) << number;
    // Compares addresses, so the lookup must return the entry in the list itself. With two equal
    // English texts the second would get the first one's address.
    EXPECT_EQ(FindNamedText(english), &text);
    names << name;
    texts << english;
  }
  EXPECT_EQ(FindNamedText("Search stopped"), nullptr);
}

// This table belongs to the process and not to a fixture. The first expectation needs it still
// unloaded, and entries 1 and 5 stay set after the test.
TEST(CurrentTranslations, TranslateUsesTheProcessTable) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  CurrentTranslations().SetLogFolder(config.path());
  EXPECT_EQ(Translate("Name"), "Name");  // nothing loaded yet
  CurrentTranslations().SetEntry(1, "Deutsch");
  CurrentTranslations().SetEntry(5, "Dateiname");
  EXPECT_EQ(Translate("Name"), "Dateiname");
  EXPECT_EQ(CurrentTranslations().LogFilePath(), config.filePath("Missing Translations.log"));
  // Detaches the log before the temporary folder is deleted at the end of the scope, so later
  // misses in this process do not write to that path.
  CurrentTranslations().SetLogFolder(QString());
}

}  // namespace
}  // namespace trawlix
