// The in-memory INI file: how values read, how the file is rewritten, and
// what damaged, foreign or huge files do.
#include "core/config/IniFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <random>

namespace trawlix {
namespace {

// Checks an INI store that is filled from a file, answers lookups by section and key, and puts its
// content back on disk with UpdateFile. A typical test writes raw bytes, loads them, edits, saves,
// then compares the bytes on disk or loads a second IniFile to see that the file, and not just
// memory, holds the result. The helpers share one default name inside a temporary folder that
// belongs to the single test, so Write, UpdateFile and Read meet in the same file. UpdateFile must
// report false, and leave what was there, whenever it cannot read or replace the file.
class IniFileTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }

  // Checks with EXPECT because ASSERT needs a function that returns void. The local QFile closes
  // on return, so the bytes are on disk before the caller opens the path.
  QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const {
    QFile file(PathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return PathOf(name);
  }

  QByteArray Read(const QString& name = QStringLiteral("test.ini")) const {
    QFile file(PathOf(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  QTemporaryDir dir_;
};

TEST_F(IniFileTest, StringsReadAsTheTrimmedTextAfterTheFirstEquals) {
  const QString path = Write(
      "[Trawlix]\r\n"
      "Plain=value\r\n"
      "  Spaced   =   padded value  \r\n"
      "Tabbed\t=\tx\t\r\n"
      "Equals=a=b==c\r\n"
      "Empty=\r\n"
      "Quoted=\"kept\"\r\n"
      "Location=C:\\;D:\\\r\n"
      "Unicode=Gr\xC3\xBC\xC3\x9F"
      "e\r\n"
      "=no name\r\n"
      "Marked=\xEF\xBB\xBFtext\r\n"
      "MixedCase=Stored\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n");
  IniFile ini(path);
  const struct {
    const char* name;
    const char* section;
    const char* key;
    // A QString rather than a C string, since some rows build their text from UTF-8 or from a
    // single QChar.
    QString expected;
  } cases[] = {
      {"plain", "Trawlix", "Plain", "value"},
      {"blanks around = removed", "Trawlix", "Spaced", "padded value"},
      {"tabs count as blanks", "Trawlix", "Tabbed", "x"},
      {"= inside the value stays", "Trawlix", "Equals", "a=b==c"},
      {"empty value is not the default", "Trawlix", "Empty", ""},
      {"quotes are text", "Trawlix", "Quoted", "\"kept\""},
      {"backslashes are text", "Trawlix", "Location", "C:\\;D:\\"},
      {"UTF-8", "Trawlix", "Unicode", QString::fromUtf8("Grüße")},
      {"empty key name", "Trawlix", "", "no name"},
      {"byte order mark inside the file is text", "Trawlix", "Marked",
       QString(QChar(0xFEFF)) + "text"},
      {"key without regard to case", "Trawlix", "MIXEDCASE", "Stored"},
      {"section without regard to case", "trawlix", "plain", "value"},
      {"lookup names are trimmed", " Trawlix ", " Plain ", "value"},
      {"first duplicate wins", "Trawlix", "Dup", "first"},
      {"missing key gives the default", "Trawlix", "Nope", "def"},
      {"missing section gives the default", "Other", "Plain", "def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No line stores "def", so it can only be the default. That tells "Empty=", which reads as an
    // empty string, from a key that is missing.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.expected);
  }
}

TEST_F(IniFileTest, IntegersAndBooleansReadLikeDelphi) {
  const struct {
    const char* name;
    const char* text;
    // No row has -99 as its number, so it marks a text that was refused. Hex counts as a 32-bit
    // pattern: $FFFFFFFF fits and reads as -1, while $100000000 needs 33 bits and gives the
    // default, as does decimal 2147483648, one past the largest int.
    int integer;   // with default -99
    // Any number but zero is true. A text that is no number gives the default, so the word "true"
    // reads as false here.
    bool boolean;  // with default false
  } cases[] = {
      {"decimal", "42", 42, true},
      {"zero", "0", 0, false},
      {"blanks trimmed", "  7  ", 7, true},
      {"negative", "-5", -5, true},
      {"plus sign", "+5", 5, true},
      {"dollar hex", "$1F", 31, true},
      {"dollar hex lower case", "$ff", 255, true},
      {"0x hex", "0x1F", 31, true},
      {"negative hex", "-$10", -16, true},
      {"hex uses all 32 bits", "$FFFFFFFF", -1, true},
      {"largest", "2147483647", 2147483647, true},
      {"smallest", "-2147483648", INT_MIN, true},
      {"overflow", "2147483648", -99, false},
      {"hex overflow", "$100000000", -99, false},
      {"trailing text", "12abc", -99, false},
      {"inner blank", "1 2", -99, false},
      {"decimal point", "1.5", -99, false},
      {"word", "true", -99, false},
      {"empty", "", -99, false},
      {"sign only", "-", -99, false},
      {"dollar only", "$", -99, false},
      {"non-ASCII digit", "\xD9\xA3", -99, false},
  };
  QByteArray text = "[S]\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Row i becomes key "k" plus i, which lets the loop below find its line again.
    text += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\r\n";
  }
  IniFile ini(Write(text));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const QString key = "k" + QString::number(i);
    EXPECT_EQ(ini.ReadInteger("S", key, -99), cases[i].integer);
    EXPECT_EQ(ini.ReadBool("S", key, false), cases[i].boolean);
  }
  // Defaults other than false and 0 show that the caller's value is handed back.
  EXPECT_TRUE(ini.ReadBool("S", "missing", true));
  EXPECT_EQ(ini.ReadInteger("S", "missing", 3), 3);
}

TEST_F(IniFileTest, NewFileIsWrittenInOrderWithCrLf) {
  // No such file exists yet: the object starts empty and UpdateFile creates the file.
  IniFile ini(PathOf("new.ini"));
  EXPECT_FALSE(ini.SectionExists("Trawlix"));
  ini.WriteString("Trawlix", "Language", "English");
  ini.WriteInteger("Trawlix", "Height", -640);
  ini.WriteBool("Trawlix", "RemPath", true);
  ini.WriteBool("Trawlix", "Smart", false);
  // The blanks go to the file as given, but reading trims them, so memory and file give the same
  // answer.
  ini.WriteString("MRU_Location", "F0", " C:\\ ");
  ini.WriteString("trawlix", "language", "Italiano");  // replaces in place, keeps the stored name
  ASSERT_TRUE(ini.UpdateFile());
  // Each section ends with an empty line, the last one included.
  EXPECT_EQ(Read("new.ini"),
            "[Trawlix]\r\nLanguage=Italiano\r\nHeight=-640\r\nRemPath=1\r\nSmart=0\r\n\r\n"
            "[MRU_Location]\r\nF0= C:\\ \r\n\r\n");
  EXPECT_EQ(ini.ReadString("MRU_Location", "F0", ""), "C:\\")
      << "a value reads the same before and after the file is re-read";
  IniFile again(PathOf("new.ini"));
  EXPECT_EQ(again.ReadSections(), (QStringList{"Trawlix", "MRU_Location"}));
  EXPECT_EQ(again.ReadSection("TRAWLIX"), (QStringList{"Language", "Height", "RemPath", "Smart"}));
  EXPECT_EQ(again.ReadInteger("Trawlix", "Height", 0), -640);
  EXPECT_TRUE(again.ReadBool("Trawlix", "RemPath", false));
  EXPECT_EQ(again.ReadString("MRU_Location", "F0", ""), "C:\\");
}

TEST_F(IniFileTest, RewriteKeepsOrderCommentsAndForeignLines) {
  // The input has bare LF line ends, and the rewritten file has CR LF on every line.
  const QString path = Write(
      "; written by hand\n"
      "orphan=before any section\n"
      "[First]\n"
      "; a comment\n"
      "b = 2\n"
      "a=1\n"
      "no equals sign here\n"
      "\n\n"
      "[ Second ]\n"
      "x=y\n");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), (QStringList{"First", "Second"}));
  // Comments and lines without an equals sign are kept in the file but are not listed as keys.
  EXPECT_EQ(ini.ReadSection("First"), (QStringList{"b", "a"}));
  EXPECT_EQ(ini.ReadString("Second", "x", ""), "y");
  // Only the changed line takes the plain key=value form; "b = 2" is not touched and keeps its
  // blanks.
  ini.WriteString("First", "a", "changed");
  // A new key goes after the last line of the section that is not empty, so c=3 follows "no equals
  // sign here", and the two empty lines shrink to one.
  ini.WriteString("First", "c", "3");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(),
            "; written by hand\r\n"
            "orphan=before any section\r\n"
            "\r\n"
            "[First]\r\n"
            "; a comment\r\n"
            "b = 2\r\n"
            "a=changed\r\n"
            "no equals sign here\r\n"
            "c=3\r\n"
            "\r\n"
            "[ Second ]\r\n"
            "x=y\r\n"
            "\r\n");
}

TEST_F(IniFileTest, LineEndsOfEveryKindAreRead) {
  const struct {
    const char* name;
    // In the mixed row the bytes CR LF LF after a=1 make one line end and one empty line, and that
    // empty line is gone after the rewrite.
    QByteArray bytes;
  } cases[] = {
      {"CR LF", "[S]\r\na=1\r\nb=2\r\n"},
      {"LF", "[S]\na=1\nb=2"},
      {"CR", "[S]\ra=1\rb=2\r"},
      {"mixed", "[S]\ra=1\r\n\nb=2\n"},
      {"byte order mark", "\xEF\xBB\xBF[S]\r\na=1\r\nb=2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini(Write(c.bytes));
    EXPECT_EQ(ini.ReadSectionValues("S"), (QList<QPair<QString, QString>>{{"a", "1"}, {"b", "2"}}));
    // Nothing was changed, yet the file is still rewritten with CR LF and a closing empty line.
    ASSERT_TRUE(ini.UpdateFile());
    const QByteArray expected = "[S]\r\na=1\r\nb=2\r\n\r\n";
    // Compares the end only, because a byte order mark may stand in front; the next check requires
    // the mark exactly when the input had one.
    EXPECT_TRUE(Read().endsWith(expected)) << Read().toStdString();
    EXPECT_EQ(Read().startsWith("\xEF\xBB\xBF"), c.bytes.startsWith("\xEF\xBB\xBF"));
  }
}

TEST_F(IniFileTest, TextThatIsNotUtf8ReadsAsLatin1AndIsRewrittenByteForByte) {
  // E9 followed by a backslash is no valid UTF-8, so the text is read as Latin-1. Saving must give
  // back the single byte E9, not its UTF-8 form C3 A9. The layout is already what UpdateFile
  // writes, so the whole file can be compared.
  const QByteArray original = "[Recent documents]\r\nFile0=C:\\Caf\xE9\\r\xE8gles.rules\r\n\r\n";
  IniFile ini(Write(original));
  EXPECT_EQ(ini.ReadString("Recent documents", "File0", ""),
            QString::fromUtf8("C:\\Café\\règles.rules"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(), original);
}

TEST_F(IniFileTest, NamesAndValuesThatWouldBreakTheFileAreNotStoredAsSuch) {
  IniFile ini(PathOf("safe.ini"));
  // CR and LF each turn into a blank, hence the two blanks before "[Injected]"; written raw, they
  // would start a new section.
  ini.WriteString("S", "k", "one\r\n[Injected]\r\nevil=1");
  // This would read back as key "a" with value "b=x", so the write is dropped. The next two would
  // come back as a comment and as the section header "[x=]".
  ini.WriteString("S", "a=b", "x");
  ini.WriteString("S", ";comment", "x");
  ini.WriteString("S", "[x", "]");
  ini.WriteString("Bad\nSection", "k", "x");
  // Half of a surrogate pair (a text cut between the halves) has no UTF-8 form.
  const QString cut = QString::fromUcs4(U"\U0001F600").left(1);
  // In a section or key name the lone half drops the write; in a value it is replaced by U+FFFD.
  ini.WriteString("S" + cut, "k", "x");
  ini.WriteString("S", "k" + cut, "x");
  ini.WriteString("S", "half", "a" + cut + "b");
  // Run on the object in memory and again on the file it wrote, which must agree.
  const auto expectStored = [](const IniFile& file) {
    EXPECT_EQ(file.ReadSections(), QStringList{"S"});
    EXPECT_EQ(file.ReadSection("S"), (QStringList{"k", "half"}));
    EXPECT_EQ(file.ReadString("S", "k", ""), "one  [Injected]  evil=1");
    EXPECT_EQ(file.ReadString("S", "half", ""), QStringLiteral("a\uFFFDb"));
  };
  expectStored(ini);  // what is held reads as what the file will hold
  ASSERT_TRUE(ini.UpdateFile());
  IniFile again(PathOf("safe.ini"));
  expectStored(again);
}

TEST_F(IniFileTest, DuplicateSectionsReadAsTheFirstAndEraseRemovesAll) {
  IniFile ini(Write("[MRU]\r\nF0=a\r\n[Other]\r\nx=1\r\n[mru]\r\nF0=old\r\nF1=b\r\n"));
  EXPECT_EQ(ini.ReadSections(), (QStringList{"MRU", "Other"}));
  // F1 stands only in the second [mru] and is therefore not visible.
  EXPECT_EQ(ini.ReadSection("MRU"), QStringList{"F0"});
  // Both sections have to go: with just the first erased, the old [mru] would come to light in its
  // place.
  ini.EraseSection("mru");
  EXPECT_FALSE(ini.SectionExists("MRU"));
  // The erased section is made anew at the end, after [Other].
  ini.WriteString("MRU", "F0", "new");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(), "[Other]\r\nx=1\r\n\r\n[MRU]\r\nF0=new\r\n\r\n");
}

TEST_F(IniFileTest, DeleteKeyRemovesEveryCopyOfTheKey) {
  IniFile ini(Write("[S]\r\nk=1\r\nother=2\r\nK=3\r\n"));
  // k and K are the same key. Were only the first removed, K=3 would become the value that is
  // read.
  ini.DeleteKey("s", "K");
  EXPECT_FALSE(ini.ValueExists("S", "k"));
  EXPECT_TRUE(ini.ValueExists("S", "other"));
  // Deleting from a section that does not exist must not create it, as the rewritten file shows.
  ini.DeleteKey("Missing", "k");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(), "[S]\r\nother=2\r\n\r\n");
}

TEST_F(IniFileTest, FailedUpdateLeavesTheOldFile) {
  const QByteArray old = "[S]\r\nk=old\r\n";
  const QString path = Write(old);
  // A file-size limit makes the write fail midway even for root, as a full disk would.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // A child process takes the size limit, which would otherwise hold for the tests that follow.
  // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the process.
  // The child leaves through _exit, so it does not run the destructor of its copy of dir_, which
  // would delete the folder the parent still needs.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    IniFile ini(path);
    // 100000 bytes of value against a limit of 4096: the write starts and then fails.
    ini.WriteString("S", "k", QString(100000, u'x'));
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(ini.UpdateFile() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child exits with 0 when UpdateFile failed, which is the result wanted here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "UpdateFile reported success";
  EXPECT_EQ(Read(), old);
  // Hidden files are listed too, so a temporary file left behind under a dot name would show.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"});

  IniFile missingFolder(PathOf("no/such/folder.ini"));
  missingFolder.WriteString("S", "k", "v");
  EXPECT_FALSE(missingFolder.UpdateFile());
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNeverReplaced) {
  // A folder under the file's name exists but cannot be opened as a file, which must not be taken
  // for a file yet to be created.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ini"));
  IniFile folder(PathOf("folder.ini"));
  folder.WriteString("S", "k", "v");
  EXPECT_FALSE(folder.UpdateFile());

  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without permission";
  const QString path = Write("[S]\r\nsecret=1\r\n", "locked.ini");
  // Mode 0200 permits writing but not reading, so the refusal has to come from the failed load.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
  IniFile locked(path);
  EXPECT_FALSE(locked.SectionExists("S"));
  locked.WriteString("S", "k", "v");
  EXPECT_FALSE(locked.UpdateFile()) << "a file read as empty must not be overwritten";
  ::chmod(QFile::encodeName(path).constData(), 0600);
  // Reading works again now that the owner has the permission back.
  EXPECT_EQ(Read("locked.ini"), "[S]\r\nsecret=1\r\n");
}

TEST_F(IniFileTest, BinaryGarbageReadsWithoutCrashAndRewritesToTheSameMeaning) {
  std::mt19937 random(99);
  QByteArray garbage(1 << 20, '\0');
  for (char& c : garbage) {
    // Plenty of the characters the parser cares about, and NUL bytes.
    static const char kInteresting[] = "[]=;\r\n \t\0ab\xFF\xC3";
    // About one byte in four comes from the list. Subtracting 1 from sizeof leaves out the closing
    // NUL but keeps the one inside the list; strlen would stop there.
    c = (random() % 4 == 0) ? kInteresting[random() % (sizeof kInteresting - 1)]
                            : static_cast<char>(random());
  }
  IniFile first(Write(garbage));
  const QStringList sections = first.ReadSections();
  ASSERT_TRUE(first.UpdateFile());
  IniFile second(PathOf("test.ini"));
  // Compares what the two objects read, not bytes, since a rewrite changes line ends and empty
  // lines.
  ASSERT_EQ(second.ReadSections(), sections);
  for (const QString& section : sections) {
    ASSERT_EQ(second.ReadSectionValues(section), first.ReadSectionValues(section))
        << section.toStdString();
  }
}

TEST_F(IniFileTest, HugeFileLoadsAndKeepsItsContent) {
  // 100 MB: a long value line, many short keys, and binary noise.
  QByteArray bytes = "[Big]\r\nvalue=" + QByteArray(40 << 20, 'v') + "\r\n[Many]\r\n";
  // The name is the size so far, which grows with each line, so no key repeats: key41943063 is
  // followed by key41943078, 15 bytes later.
  while (bytes.size() < (70 << 20))
    bytes += "key" + QByteArray::number(bytes.size()) + "=1\r\n";
  std::mt19937 random(7);
  QByteArray noise(30 << 20, '\0');
  // Four bytes at a time; 30 MB divides evenly, so no zero bytes are left over at the end.
  for (qsizetype i = 0; i + 4 <= noise.size(); i += 4) {
    const std::uint32_t word = random();
    std::memcpy(noise.data() + i, &word, 4);
  }
  // The line break in front ends whatever line the noise left open, so that [End] starts a line of
  // its own.
  bytes += noise + "\r\n[End]\r\nlast=here\r\n";
  const QString path = Write(bytes);
  // Frees both buffers before the file is loaded, to hold fewer copies of it in memory at once.
  bytes.clear();
  noise.clear();

  IniFile ini(path);
  EXPECT_EQ(ini.ReadString("Big", "value", "").size(), 40 << 20);
  EXPECT_EQ(ini.ReadString("End", "last", ""), "here");
  ini.WriteString("End", "added", "1");
  ASSERT_TRUE(ini.UpdateFile());
  IniFile again(path);
  EXPECT_EQ(again.ReadString("Big", "value", "").size(), 40 << 20);
  EXPECT_EQ(again.ReadString("End", "last", ""), "here");
  EXPECT_EQ(again.ReadString("End", "added", ""), "1");
  // The noise follows [Many] directly, so this also compares any keys read from it before the next
  // section header.
  EXPECT_EQ(again.ReadSection("Many"), ini.ReadSection("Many"));
}

}  // namespace
}  // namespace trawlix
