// The per-user registry hive: values and keys through TRegistry, the text
// file it leaves behind, concurrent writers, and damaged or foreign files.
#include "platform/RegistryHive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/RegistryText.h"
#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

using trawlix::testing::TempTree;

// Writes settings through one TRegistry handle and checks them through another, or in the raw
// bytes of the hive file. A handle's changes reach the file when its key is closed or the handle
// is destroyed, so writers mostly sit in a block of their own that ends before the check. Other
// tests leave TRegistry out and call the parser, the formatter and RegistryTree directly. The
// parse count and the list of damaged copies outlive a single test, so tests compare the count by
// difference and empty the list first.
constexpr const char* kSettingsKey = "\\Software\\Velmora\\Trawlix";

// Reads in binary mode so that CR LF pairs stay visible. A missing file gives an empty string, so
// a test for absence has to use Exists.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

class RegistryHiveTest : public ::testing::Test {
 protected:
  // The Velmora folder does not exist when a test begins. TRegistry creates it on the first write,
  // but a test that plants its own hive file has to make the folder beforehand.
  std::string Hive() const { return tree_.Path("Velmora/registry.reg"); }
  TempTree tree_;
};

TEST_F(RegistryHiveTest, StringsSurviveTheFileUnchanged) {
  struct Case {
    const char* name;
    std::string value;
  } cases[] = {
      {"plain", "C:\\"},
      {"empty", ""},
      {"quotes", "say \"hi\" \"\""},
      {"backslashes", "\\\\server\\share\\"},
      {"trailing backslash", "ends with \\"},
      {"escape-like text", "\\n is not a newline, \\\" neither"},
      {"line breaks", "line 1\r\nline 2\nline 3\r"},
      {"non-ASCII", "Grüße, 日本語, emoji \xF0\x9F\x98\x80"},
      {"section-like", "[HKEY_CURRENT_USER\\Evil]"},
      {"value-like", "\"x\"=dword:00000001"},
      {"NUL inside", std::string("a\0b", 3)},
      {"invalid UTF-8", "\xFF\xFE raw"},
  };
  {
    // This handle has to be gone before the next one opens the key, so that the strings compared
    // below have been through the file.
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    for (const Case& c : cases)
      EXPECT_TRUE(reg.WriteString(c.name, c.value));
  }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reg.ReadString(c.name), c.value);
  }
  // The count shows that no string broke out of its quotes: the value-like case would otherwise
  // have added a value named x.
  EXPECT_EQ(reg.GetValueNames().size(), std::size(cases));
}

TEST_F(RegistryHiveTest, IntegersSurviveTheFileUnchanged) {
  // A DWORD has no sign in the file. Negative numbers go through their 32-bit two's complement
  // form, so -1 is stored as ffffffff and INT32_MIN as 80000000, and both must come back signed.
  const std::int32_t values[] = {0, 1, 42, -1, -42, INT32_MAX, INT32_MIN};
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    for (std::int32_t v : values)
      EXPECT_TRUE(reg.WriteInteger("n" + std::to_string(v), v));
  }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  for (std::int32_t v : values)
    EXPECT_EQ(reg.ReadInteger("n" + std::to_string(v)), v);
}

TEST_F(RegistryHiveTest, FileIsRegedit5TextWithCrLf) {
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteString("Language", "English");
    reg.WriteInteger("CB_Color", 42);
    reg.WriteInteger("Neg", -42);
    reg.WriteString("Path", "C:\\a \"b\"");
    // From here on the same handle resolves paths under the other root, while the keys written
    // under the first one still have to reach the file.
    reg.RootKey = RegistryRoot::ClassesRoot;
    ASSERT_TRUE(reg.OpenKey("Directory\\shell\\Trawlix", true));
    // The empty name is the key's default value, which the file spells as @.
    reg.WriteString("", "Search... (with Trawlix)");
  }
  // Creating a deep key also creates its parents, and each gets a section of its own ahead of the
  // child even without values. The number -42 appears as ffffffd6, which is 2^32 - 42.
  EXPECT_EQ(Slurp(Hive()),
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software]\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Velmora]\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
            "\"Language\"=\"English\"\r\n"
            "\"CB_Color\"=dword:0000002a\r\n"
            "\"Neg\"=dword:ffffffd6\r\n"
            "\"Path\"=\"C:\\\\a \\\"b\\\"\"\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\Directory]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\Directory\\shell]\r\n"
            "\r\n"
            "[HKEY_CLASSES_ROOT\\Directory\\shell\\Trawlix]\r\n"
            "@=\"Search... (with Trawlix)\"\r\n"
            "\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(Hive().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "settings are private to the user";
}

TEST_F(RegistryHiveTest, NamesKeepStoredOrderAndCaseAndCompareWithoutCase) {
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    // The names are deliberately out of order; a sorted store would give them back as A, b, F0,
    // F10, F2.
    for (const char* name : {"F0", "b", "A", "F10", "F2"})
      reg.WriteString(name, name);
    reg.WriteString("f0", "replaced");  // same value, other case: keeps place and spelling
    ASSERT_TRUE(reg.OpenKey("\\Software\\Velmora\\Trawlix\\MRU_Location", true));
    // Without a leading backslash the path still starts at the root and not at the MRU_Location
    // key that is open now. The list of key names below proves it by showing CustomExPath as a
    // sibling.
    ASSERT_TRUE(reg.OpenKey("software\\VELMORA\\trawlix\\CustomExPath", true));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Velmora\\Trawlix\\MRU_File_Name", true));
  }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\velmora\\TRAWLIX", false));
  EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"F0", "b", "A", "F10", "F2"}));
  EXPECT_EQ(reg.ReadString("F0"), "replaced");
  EXPECT_EQ(reg.ReadString("a"), "A");
  EXPECT_TRUE(reg.ValueExists("F10"));
  // F1 is a prefix of the stored F10, so a comparison that stopped at the shorter length would
  // wrongly find it.
  EXPECT_FALSE(reg.ValueExists("F1"));
  EXPECT_EQ(reg.GetKeyNames(),
            (std::vector<std::string>{"MRU_Location", "CustomExPath", "MRU_File_Name"}));
}

TEST_F(RegistryHiveTest, OpeningWithoutCreateNeedsAnExistingKey) {
  TRegistry reg(Hive());
  EXPECT_FALSE(reg.OpenKey(kSettingsKey, false));
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(reg.OpenKeyReadOnly(kSettingsKey));
  EXPECT_FALSE(reg.KeyExists(kSettingsKey));
  EXPECT_FALSE(Exists(Hive())) << "reading must not create the hive";

  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  EXPECT_TRUE(reg.HasCurrentKey());
  reg.CloseKey();
  EXPECT_FALSE(reg.HasCurrentKey());
  // KeyExists needs no open key, and the parent was created along with the deeper key.
  EXPECT_TRUE(reg.KeyExists("Software\\Velmora"));
  EXPECT_TRUE(reg.KeyExists(kSettingsKey));
  reg.RootKey = RegistryRoot::ClassesRoot;
  EXPECT_FALSE(reg.KeyExists(kSettingsKey)) << "roots are separate trees";
}

TEST_F(RegistryHiveTest, ReadOnlyKeysAndWrongTypesRefuse) {
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteString("Text", "12");
    reg.WriteInteger("Number", 12);
  }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
  // Types are not converted: the string "12" is not read as the number 12. An empty result lets
  // the caller tell a value of the wrong type, or a missing one, from a real value.
  EXPECT_EQ(reg.ReadInteger("Text"), std::nullopt);
  EXPECT_EQ(reg.ReadString("Number"), std::nullopt);
  EXPECT_EQ(reg.ReadString("Missing"), std::nullopt);
  // The refusal shows in the return value at once, and the reopening below confirms that neither
  // attempt changed the stored text.
  EXPECT_FALSE(reg.WriteString("Text", "changed"));
  EXPECT_FALSE(reg.DeleteValue("Text"));
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_EQ(reg.ReadString("Text"), "12");
  EXPECT_FALSE(reg.OpenKey("Bad\nName", true)) << "a line break cannot be stored in a key name";
}

TEST_F(RegistryHiveTest, DeleteKeyTakesSubkeysButNotSiblingsWithTheSamePrefix) {
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey("Software\\Velmora\\Trawlix\\CustomExPath\\Deep", true));
    reg.WriteString("0", "x");
    ASSERT_TRUE(reg.OpenKey("Software\\Velmora\\Trawlix\\CustomExPath", true));
    reg.WriteString("0", "C:\\Temp<!-1->");
    // This key's name begins with the full name of the one to be deleted. Deletion has to go by
    // whole path segments; a plain prefix comparison would take this key along.
    ASSERT_TRUE(reg.OpenKey("Software\\Velmora\\Trawlix\\CustomExPathOld", true));
    reg.WriteString("0", "keep");
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteString("Language", "English");
  }
  TRegistry reg(Hive());
  // The handle has no key open and is still alive when the next one reads the file, so the
  // deletion cannot depend on a later close to be written.
  EXPECT_TRUE(reg.DeleteKey("software\\velmora\\trawlix\\customexpath"));
  EXPECT_FALSE(reg.KeyExists("Software\\Velmora\\Trawlix\\CustomExPath"));
  EXPECT_FALSE(reg.KeyExists("Software\\Velmora\\Trawlix\\CustomExPath\\Deep"));
  EXPECT_FALSE(reg.DeleteKey("Software\\Velmora\\Trawlix\\CustomExPath")) << "already gone";
  EXPECT_FALSE(reg.DeleteKey("")) << "the root itself is never deleted";

  TRegistry other(Hive());  // the deletion reached the file
  ASSERT_TRUE(other.OpenKey(kSettingsKey, false));
  EXPECT_EQ(other.GetKeyNames(), std::vector<std::string>{"CustomExPathOld"});
  EXPECT_EQ(other.ReadString("Language"), "English");
  EXPECT_TRUE(other.DeleteValue("language"));
  // The second attempt fails although its spelling differs from the first, which shows that both
  // named the same value.
  EXPECT_FALSE(other.DeleteValue("Language"));
  other.CloseKey();
  ASSERT_TRUE(other.OpenKey(kSettingsKey, false));
  EXPECT_TRUE(other.GetValueNames().empty());
}

TEST_F(RegistryHiveTest, DeleteAndRewriteInOneSessionAsTheRecentListsDo) {
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey("Software\\Velmora\\Trawlix\\MRU_Location", true));
  for (int i = 0; i < 5; ++i)
    reg.WriteString("F" + std::to_string(i), "old" + std::to_string(i));
  reg.CloseKey();
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  // The deleted key is created again in the same session, so the order of the operations matters.
  // If the deletion were applied after the later write, F0 would be lost; if it were dropped, F1
  // to F4 would survive.
  EXPECT_TRUE(reg.DeleteKey("Software\\Velmora\\Trawlix\\MRU_Location"));
  ASSERT_TRUE(reg.OpenKey("Software\\Velmora\\Trawlix\\MRU_Location", true));
  reg.WriteString("F0", "new");
  reg.CloseKey();
  TRegistry check(Hive());
  ASSERT_TRUE(check.OpenKeyReadOnly("Software\\Velmora\\Trawlix\\MRU_Location"));
  EXPECT_EQ(check.GetValueNames(), std::vector<std::string>{"F0"});
  EXPECT_EQ(check.ReadString("F0"), "new");
}

TEST_F(RegistryHiveTest, InterleavedHandlesKeepEachOthersChanges) {
  TRegistry first(Hive());
  TRegistry second(Hive());
  ASSERT_TRUE(first.OpenKey(kSettingsKey, true));
  ASSERT_TRUE(second.OpenKey(kSettingsKey, true));
  first.WriteString("FromFirst", "1");
  second.WriteString("FromSecond", "2");
  second.WriteString("Shared", "second");
  // This is the later of the two writes to Shared and yet it loses: the order of the closes
  // decides, and this handle closes first.
  first.WriteString("Shared", "first");
  first.CloseKey();
  second.CloseKey();  // replays its own changes over the file the first one wrote
  TRegistry check(Hive());
  ASSERT_TRUE(check.OpenKey(kSettingsKey, false));
  EXPECT_EQ(check.ReadString("FromFirst"), "1");
  EXPECT_EQ(check.ReadString("FromSecond"), "2");
  EXPECT_EQ(check.ReadString("Shared"), "second") << "the last close wins";
}

TEST_F(RegistryHiveTest, ConcurrentProcessesLoseNoWrites) {
  constexpr int kProcesses = 4;
  constexpr int kWritesEach = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs none of the parent's destructors or test
    // reporting; otherwise it could remove the temporary folder while the others still use it.
    if (child == 0) {
      for (int i = 0; i < kWritesEach; ++i) {
        // A new handle in each round makes 4 x 25 = 100 separate read, change and write cycles on
        // one file. Without some exclusion between processes, one cycle would overwrite what
        // another had just added.
        TRegistry reg(Hive());
        if (!reg.OpenKey("Software\\Velmora\\Trawlix\\P" + std::to_string(p), true)) ::_exit(1);
        reg.WriteInteger("V" + std::to_string(i), i);
        reg.CloseKey();
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    // All children have to be finished before the hive is read, and a child whose key did not open
    // ends with status 1.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TRegistry reg(Hive());
  for (int p = 0; p < kProcesses; ++p) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Velmora\\Trawlix\\P" + std::to_string(p)));
    EXPECT_EQ(reg.GetValueNames().size(), std::size_t{kWritesEach});
    for (int i = 0; i < kWritesEach; ++i)
      EXPECT_EQ(reg.ReadInteger("V" + std::to_string(i)), i);
  }
}

TEST_F(RegistryHiveTest, ForeignValueTypesAndRegeditSyntaxAreKept) {
  tree_.Folder("Velmora");
  // The text mixes what a file edited by hand or exported may hold: a byte order mark, bare line
  // feeds, data continued after a backslash, a value removed by "=-", a key removed by a leading
  // minus sign, and spaces around names and signs.
  tree_.File("Velmora/registry.reg",
             "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n"
             "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\n"
             "\"Binary\"=hex:01,02,03,\\\n"
             "  04,05\n"
             "\"Expand\"=hex(2):25,00,00,00\n"
             "\"Gone\"=\"x\"\n"
             "\"Gone\"=-\n"
             "  \"Spaced\" = dword:0000000A  \n"
             "[HKEY_CURRENT_USER\\Software\\Old]\n"
             "\"x\"=\"y\"\n"
             "[-HKEY_CURRENT_USER\\Software\\Old]\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
             "\"kept\"=\"yes\"\n");
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Binary", "Expand", "Spaced"}));
    EXPECT_EQ(reg.ReadString("Binary"), std::nullopt);
    // 0000000A is hexadecimal, so the value is 10.
    EXPECT_EQ(reg.ReadInteger("spaced"), 10);
    EXPECT_FALSE(reg.KeyExists("Software\\Old"));
    // A change is needed to have the file written anew; the checks below then look at how the
    // untouched entries came through.
    reg.WriteString("Language", "English");
  }
  const std::string text = Slurp(Hive());
  // Data of a type that TRegistry does not read keeps its original text, including the break after
  // the backslash, while the line endings become CR LF.
  EXPECT_NE(text.find("\"Binary\"=hex:01,02,03,\\\r\n  04,05\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Expand\"=hex(2):25,00,00,00\r\n"), std::string::npos);
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n\"kept\"=\"yes\"\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Gone"), std::string::npos);
}

TEST_F(RegistryHiveTest, Utf16FileFromRegeditIsRead) {
  const std::string ascii =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\"
      "Trawlix]\r\n\"Language\"=\"Fran\xC3\xA7"
      "ais\"\r\n";
  // FF FE is the little-endian byte order mark, so each unit below has its low byte first: "W"
  // becomes 57 00.
  std::string utf16 = "\xFF\xFE";
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    // C3 A7 is U+00E7, written as E7 00. The extra step of i skips the second UTF-8 byte, which
    // would otherwise become a unit of its own.
    if (ascii[i] == '\xC3') {  // "ç" as one UTF-16 unit
      utf16 += '\xE7';
      utf16 += '\0';
      ++i;
      continue;
    }
    // Widening a byte with a zero is right for the rest because all of it is ASCII; other accented
    // letters in the text would need their own treatment.
    utf16 += ascii[i];
    utf16 += '\0';
  }
  tree_.Folder("Velmora");
  tree_.File("Velmora/registry.reg", utf16);
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_EQ(reg.ReadString("Language"),
            "Fran\xC3\xA7"
            "ais");
}

TEST_F(RegistryHiveTest, DamagedFileIsReadAsFarAsValidAndBackedUpBeforeAWrite) {
  const std::string damaged =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
      "\"Language\"=\"English\"\r\n"
      "\"Broken\"=\"no closing quote\r\n"
      "garbage line\r\n"
      "\"Height\"=dword:zz\r\n"
      "\"Width\"=dword:00000320\r\n"
      "[HKEY_CURRENT_USER\\Trunc";
  tree_.Folder("Velmora");
  tree_.File("Velmora/registry.reg", damaged);
  TakeDamagedHiveCopies();  // copies earlier tests made
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
    EXPECT_EQ(reg.ReadString("Language"), "English");
    // 0x320 is 800. The value stands after three broken lines, so reading goes on past damage and
    // does not stop at the first bad line.
    EXPECT_EQ(reg.ReadInteger("Width"), 800);
    EXPECT_FALSE(reg.ValueExists("Broken"));
    EXPECT_FALSE(reg.ValueExists("Height"));
    reg.CloseKey();
    EXPECT_EQ(Slurp(Hive()), damaged) << "a mere read never rewrites";
    EXPECT_FALSE(Exists(Hive() + ".bad"));
    // CloseKey left no key open, so one has to be opened again before the write. That write is
    // what causes the copy and the new file at the end of the block.
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
    reg.WriteInteger("Height", 640);
  }
  EXPECT_EQ(Slurp(Hive() + ".bad"), damaged);
  EXPECT_EQ(TakeDamagedHiveCopies(), std::vector<std::string>{Hive() + ".bad"})
      << "the copy is named, so that the user can be told";
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_EQ(reg.ReadString("Language"), "English");
  EXPECT_EQ(reg.ReadInteger("Width"), 800);
  EXPECT_EQ(reg.ReadInteger("Height"), 640);
  // The first rewrite left a well-formed file, so this second one must not replace the copy of the
  // damaged original.
  reg.WriteInteger("Height", 700);
  reg.CloseKey();
  EXPECT_EQ(Slurp(Hive() + ".bad"), damaged) << "a clean file needs no new backup";
  EXPECT_TRUE(TakeDamagedHiveCopies().empty()) << "each copy is named once";
}

TEST_F(RegistryHiveTest, AValueLineThatIsNotWellFormedIsIgnoredAndTheFileKept) {
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"a DWORD cut to seven digits", "\"ShortcutK\"=dword:0000004"},
      {"a DWORD of nine digits", "\"ShortcutK\"=dword:000000041"},
      {"a DWORD with a stray letter", "\"ShortcutK\"=dword:0000004g"},
      {"an empty DWORD", "\"ShortcutK\"=dword:"},
      {"text after the closing quote", "\"ShortcutK\"=\"a\" b"},
      {"binary data with a stray letter", "\"ShortcutK\"=hex:01,0g"},
      {"binary data with one-digit bytes", "\"ShortcutK\"=hex:1,2"},
      {"binary data of an unnamed type", "\"ShortcutK\"=hex(z):01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The difference of the addresses is the case's index, which gives each case its own hive and
    // its own .bad copy beside it.
    const std::string hive = tree_.Path(std::string("hive-") + std::to_string(&c - cases));
    const std::string text = std::string(
                                 "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
                                 "\"Language\"=\"English\"\r\n") +
                             c.line + "\r\n\r\n";
    // File takes a path relative to the root, so the root's length is cut off the front of the
    // full one.
    tree_.File(hive.substr(tree_.Root().size()), text);
    {
      TRegistry reg(hive);
      ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
      EXPECT_FALSE(reg.ValueExists("ShortcutK")) << "the default applies";
      EXPECT_EQ(reg.ReadString("Language"), "English");
      reg.WriteInteger("Height", 640);
    }
    EXPECT_EQ(Slurp(hive + ".bad"), text) << "the damaged file is kept before the rewrite";
    EXPECT_EQ(Slurp(hive).find("ShortcutK"), std::string::npos);
  }
  // Well-formed binary data of every shape regedit writes reads cleanly.
  for (const char* data : {"hex:", "hex:01", "hex:01,ff,\\\r\n  0A", "hex(7):00,00", "hex(b):"}) {
    // Empty data, mixed case digits and a continued line are all well formed. The type in brackets
    // is a hex digit, so hex(b) is accepted where hex(z) above was not.
    SCOPED_TRACE(data);
    const ParsedRegistry parsed = ParseRegistryText(
        std::string(
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"v\"=") +
        data + "\r\n\r\n");
    EXPECT_FALSE(parsed.needsBackup);
    EXPECT_NE(parsed.tree.FindValue("HKEY_CURRENT_USER\\A", "v"), nullptr);
  }
}

TEST_F(RegistryHiveTest, EveryTruncationOfAValidFileReadsItsCompletePart) {
  const std::string full =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n"
      "\"Language\"=\"English\"\r\n"
      "\"Height\"=dword:00000280\r\n"
      "\"Bin\"=hex:00,01,\\\r\n  02\r\n"
      "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix\\MRU_Location]\r\n"
      "\"F0\"=\"C:\\\\\"\r\n";
  // The bounds take in both the empty text and the complete file.
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    SCOPED_TRACE(cut);
    const ParsedRegistry parsed = ParseRegistryText(std::string_view(full).substr(0, cut));
    const RegistryValue* language =
        parsed.tree.FindValue("HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix", "Language");
    // From the start of the Height line on, the Language line is complete with its line ending.
    // For shorter cuts the test makes no claim about the value and checks just the round trip.
    if (cut >= full.find("\"Height\"")) {
      ASSERT_NE(language, nullptr);
      EXPECT_EQ(language->text, "English");
    }
    // Whatever was read writes out and reads back the same.
    EXPECT_EQ(ParseRegistryText(FormatRegistryText(parsed.tree)).tree, parsed.tree);
  }
}

TEST_F(RegistryHiveTest, BinaryAndHugeFilesNeitherCrashNorGetLost) {
  // The fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::string garbage(100u << 20, '\0');  // 100 MB
  for (char& c : garbage)
    c = static_cast<char>(random());
  tree_.Folder("Velmora");
  tree_.File("Velmora/registry.reg", garbage);
  {
    TRegistry reg(Hive());
    // Nothing usable was read, so without the create flag there is no key to open; with it, the
    // handle starts from what it has and may write.
    EXPECT_FALSE(reg.OpenKey(kSettingsKey, false));
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteString("Language", "English");
  }
  // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both 100 MB strings on
  // failure.
  EXPECT_TRUE(Slurp(Hive() + ".bad") == garbage) << "the unreadable original was kept";
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_EQ(reg.ReadString("Language"), "English");
}

TEST_F(RegistryHiveTest, HugeValidValueSurvivesARewrite) {
  const std::string big(100u << 20, 'v');
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteString("Big", big);
  }
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
    // Adding one small value writes the whole hive again, so the 100 MB string has to pass through
    // the parser and the formatter once more.
    reg.WriteInteger("Small", 1);
  }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, false));
  EXPECT_TRUE(reg.ReadString("Big") == big);
  EXPECT_EQ(reg.ReadInteger("Small"), 1);
}

TEST_F(RegistryHiveTest, UnreadableHiveIsNeverReplaced) {
  tree_.Folder("Velmora");
  tree_.Folder("Velmora/registry.reg");  // a folder where the file should be
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
  // True here means that the handle accepted the change, not that it reached the disk: the folder
  // in the file's place is still there after the close.
  EXPECT_TRUE(reg.WriteString("Language", "English"));
  reg.CloseKey();
  struct stat st {};
  ASSERT_EQ(::stat(Hive().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// Sets the file's modification time an hour back, as an old hive's would be.
void Age(const std::string& path) {
  // The first entry is the access time, left as it is by UTIME_OMIT; the second is the
  // modification time.
  timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(RegistryHiveTest, AnUnchangedHiveIsParsedOnceAndAChangedOneAgain) {
  {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKey(std::string(kSettingsKey) + "\\MRU_Name", true));
    reg.WriteString("F0", "first");
    ASSERT_TRUE(reg.OpenKey(std::string(kSettingsKey) + "\\MRU_Location", true));
  }
  // With an old time stamp an unchanged file can be recognised without looking at its contents,
  // which is the case the loop below measures.
  Age(Hive());
  const std::size_t before = RegistryParseCount();
  for (int round = 0; round < 5; ++round) {
    // Fresh handles, as every recent list and the settings load make them.
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKeyReadOnly(std::string(kSettingsKey) + "\\MRU_Name"));
    EXPECT_EQ(reg.ReadString("F0"), "first");
    ASSERT_TRUE(reg.OpenKeyReadOnly(std::string(kSettingsKey) + "\\MRU_Location"));
    EXPECT_TRUE(reg.KeyExists(kSettingsKey));
  }
  // One parse is allowed because the new time stamp may call for a fresh look; the other rounds
  // must reuse its result although each has a new handle.
  EXPECT_LE(RegistryParseCount() - before, 1u);

  // Another writer rewrites it in place (same inode, same size).
  std::string text = Slurp(Hive());
  // Both words have five letters, so the size stays the same, and the stream below truncates the
  // file in place, so the inode does too.
  text.replace(text.find("first"), 5, "other");
  { std::ofstream(Hive(), std::ios::binary) << text; }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKeyReadOnly(std::string(kSettingsKey) + "\\MRU_Name"));
  EXPECT_EQ(reg.ReadString("F0"), "other");
  // An aged in-place change: only the time tells it apart.
  text.replace(text.find("other"), 5, "third");
  { std::ofstream(Hive(), std::ios::binary) << text; }
  Age(Hive());
  // The handle still has this key open from before the change; opening it again has to look at the
  // file anew.
  ASSERT_TRUE(reg.OpenKeyReadOnly(std::string(kSettingsKey) + "\\MRU_Name"));
  EXPECT_EQ(reg.ReadString("F0"), "third");
}

TEST_F(RegistryHiveTest, AHiveChangedAMomentAgoIsReadAgainButParsedOnce) {
  // Another program wrote it just now: its time stamp cannot vouch for the
  // contents, so each look reads the bytes, but equal bytes are not parsed
  // again (a large hive would cost the window seconds per recent list).
  std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER" +
                     std::string(kSettingsKey) + "]\r\n\"Language\"=\"first\"\r\n\r\n";
  // The stream below creates the file but not its folder.
  ASSERT_TRUE(CreateParentFolders(Hive()));
  { std::ofstream(Hive(), std::ios::binary) << text; }
  const std::size_t before = RegistryParseCount();
  for (int round = 0; round < 5; ++round) {
    TRegistry reg(Hive());
    ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
    EXPECT_EQ(reg.ReadString("Language"), "first");
  }
  // Exactly one parse is expected: these contents are new to the process in the first round and
  // equal in the other four.
  EXPECT_EQ(RegistryParseCount() - before, 1u);
  // A change of the same size within the same moment is still seen.
  text.replace(text.find("first"), 5, "other");
  { std::ofstream(Hive(), std::ios::binary) << text; }
  TRegistry reg(Hive());
  ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
  EXPECT_EQ(reg.ReadString("Language"), "other");
}

TEST_F(RegistryHiveTest, ManyValuesUnderOneKeyKeepOrderCaseAndReplacement) {
  RegistryTree tree;
  const std::string key = "HKEY_CURRENT_USER\\Big";
  constexpr int kCount = 50000;
  // Each call has to find out whether the name already exists. A linear search would add up to
  // about 1.25 billion comparisons for 50,000 values, so a change to the look-up shows here as a
  // very slow test.
  for (int i = 0; i < kCount; ++i) {
    RegistryValue value;
    value.name = "Value" + std::to_string(i);
    value.text = std::to_string(i);
    tree.SetValue(key, value);
  }
  RegistryValue replaced;
  replaced.name = "VALUE7";
  replaced.kind = RegistryValueKind::Dword;
  replaced.number = 7;
  tree.SetValue(key, replaced);
  ASSERT_TRUE(tree.DeleteValue(key, "value3"));
  const RegistryKey* stored = tree.FindKey(key);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->values.size(), std::size_t(kCount - 1));
  // With Value3 gone the later entries move up by one, so index 3 holds Value4 and index 6 holds
  // Value7.
  EXPECT_EQ(stored->values[3].name, "Value4");
  EXPECT_EQ(stored->values[6].name, "Value7") << "the stored spelling stays";
  EXPECT_EQ(stored->values[6].number, 7);
  // The last entry sits behind the deleted one. If look-ups go through stored positions, those
  // have to move with the values.
  ASSERT_NE(tree.FindValue(key, "value49999"), nullptr);
  EXPECT_EQ(tree.FindValue(key, "value49999")->text, "49999");
  EXPECT_EQ(tree.FindValue(key, "Value3"), nullptr);
  EXPECT_EQ(ParseRegistryText(FormatRegistryText(tree)).tree, tree);
}

TEST(RegistryHivePathTest, FollowsXdgConfigHome) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because a later setenv may invalidate what getenv returned; after this line
  // the pointer serves just to tell whether the variable was set.
  const std::string saved = savedXdg ? savedXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(DefaultRegistryHivePath(), "/tmp/xdg-test/Velmora/registry.reg");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  const char* home = std::getenv("HOME");
  // A relative XDG_CONFIG_HOME is passed over in favour of .config under HOME, which can be
  // checked here when HOME itself is an absolute path.
  if (home && home[0] == '/') {
    EXPECT_EQ(DefaultRegistryHivePath(), std::string(home) + "/.config/Velmora/registry.reg");
  }
  if (savedXdg) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace trawlix::platform
