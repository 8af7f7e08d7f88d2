// The icon loader's steps against a host that records what was appended:
// which key gets which picture, the fall-backs and the role pictures.
#include "core/shell/IconLoadSteps.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace trawlix {
namespace {

// A target list that remembers what each of its pictures came from.
struct RecordingHost {
  // The position in this list is the icon index the loader works with: both append callbacks
  // return the index of the picture they just added, so the first one is 0.
  std::vector<QString> Target;   // "builtin:N" or "icon:source,number"
  std::set<QString> KnownIcons;  // sources the "system" has icons for
  std::set<int> MissingNumbers;  // icon numbers the system lacks
  std::vector<std::pair<QString, QString>> Registered;
  int MainThreadCalls = 0;

  // The callbacks capture this recorder by pointer. It has to outlive the returned host and stay
  // at the same address while a load runs.
  IconLoadHost Host() {
    IconLoadHost host;
    host.ExtensionLocations = [this] { return Registered; };
    host.AppendBuiltIn = [this](int picture) {
      Target.push_back(QStringLiteral("builtin:%1").arg(picture));
      return static_cast<int>(Target.size()) - 1;
    };
    host.AppendFromLocation = [this](const IconLocation& location) -> std::optional<int> {
      // Either an unknown source or a lacking number refuses the icon. Nothing is appended in that
      // case, so a refusal does not shift the indexes of later pictures. A number in
      // MissingNumbers is refused for whichever source asks for it.
      if (!KnownIcons.count(location.Source) || MissingNumbers.count(location.Number))
        return std::nullopt;
      Target.push_back(QStringLiteral("icon:%1,%2").arg(location.Source).arg(location.Number));
      return static_cast<int>(Target.size()) - 1;
    };
    // The work runs at once on the calling thread, so its effects are there when the call returns
    // and a test can look at the map straight after RunIconLoad.
    host.OnMainThread = [this](const std::function<void()>& work) {
      ++MainThreadCalls;
      work();
    };
    // The order matters: the tests below find the first location behind Default, the second behind
    // Folder and the third behind NoExtension.
    host.Roles = {QStringLiteral("shell,0"), QStringLiteral("shell,4"),
                  QStringLiteral("shell,-1004"), QStringLiteral("zipfolder,0")};
    return host;
  }
  // Follows a key the whole way to its picture: the map gives a number as text, and that number is
  // a position in Target. With the line ".py=3" the result is Target[3]. A missing key, an empty
  // value, or a number outside the list gives an empty string.
  QString PictureOf(const ExtensionIconMap& map, const QString& key) const {
    bool ok = false;
    // toInt returns 0 for text it cannot read, and 0 is a valid index. Only the ok flag keeps an
    // absent key from being taken for the first picture.
    const int number = map.Value(key).toInt(&ok);
    return ok && number >= 0 && number < static_cast<int>(Target.size()) ? Target[number]
                                                                         : QString();
  }
};

// The number follows the comma and is 0 when there is no comma. Quotes around the source are
// removed and may enclose blanks. A comma with nothing or no number after it makes the whole text
// invalid; it does not fall back to number 0.
TEST(IconLocation, ReadsQuotesCommasAndNumbers) {
  struct Case {
    const char* name;
    const char* text;
    bool valid;
    const char* source;
    int number;
  };
  const Case cases[] = {
      {"plain", "text-x-generic", true, "text-x-generic", 0},
      {"quoted with number", "\"/usr/share/a b.png\",1", true, "/usr/share/a b.png", 1},
      {"negative id", "shell,-1004", true, "shell", -1004},
      {"not a number", "shell,abc", false, "", 0},
      {"empty number", "shell,", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<IconLocation> parsed = ParseIconLocation(QString::fromUtf8(c.text));
    // This must be an ASSERT, because the lines below dereference the optional for the valid
    // cases.
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(parsed->Source, QString::fromUtf8(c.source));
    EXPECT_EQ(parsed->Number, c.number);
  }
}

// The three built-in role pictures take indexes 0 to 2, so the first registered extension gets 3
// and its line reads ".py=3". A registered name without a leading dot and one with an empty
// location leave no key behind.
TEST(IconLoad, RolePicturesComeFirstAndRegisteredExtensionsAreLowerCase) {
  RecordingHost rec;
  rec.KnownIcons = {QStringLiteral("text-x-python"), QStringLiteral("shell")};
  rec.Registered = {{QStringLiteral(".PY"), QStringLiteral("text-x-python")},
                    {QStringLiteral("NotAnExtension"), QStringLiteral("text-x-python")},
                    {QStringLiteral(".empty"), QString()}};
  ExtensionIconMap map;
  const FileIconIndexes indexes = RunIconLoad(map, rec.Host());
  EXPECT_EQ(rec.Target[0], QStringLiteral("builtin:10"));
  EXPECT_EQ(rec.Target[1], QStringLiteral("builtin:2"));
  EXPECT_EQ(rec.Target[2], QStringLiteral("builtin:59"));
  EXPECT_EQ(map.Lines().value(0), QStringLiteral(".my_default=0"));
  EXPECT_EQ(map.Lines().value(3), QStringLiteral(".py=3"));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".Py")), QStringLiteral("icon:text-x-python,0"));
  EXPECT_FALSE(map.HasValue(QStringLiteral("notanextension")));
  EXPECT_FALSE(map.HasValue(QStringLiteral(".empty")));
  // The system's role pictures win over the built-in ones when it has them.
  EXPECT_EQ(rec.Target[indexes.Default], QStringLiteral("icon:shell,0"));
  // The role pictures of the system are appended as further entries, so these indexes point past
  // the built-in ones, which keep their places 0 to 2.
  EXPECT_EQ(rec.Target[indexes.Folder], QStringLiteral("icon:shell,4"));
  EXPECT_EQ(rec.Target[indexes.NoExtension], QStringLiteral("icon:shell,-1004"));
}

// Each role falls back on its own. With only number -1004 missing, NoExtension stays at the
// built-in index 2. With no icon known at all, the three roles are simply 0, 1 and 2.
TEST(IconLoad, MissingSystemPicturesFallBackToTheBuiltInRoles) {
  RecordingHost rec;
  rec.KnownIcons = {QStringLiteral("shell")};
  rec.MissingNumbers = {-1004};
  ExtensionIconMap map;
  const FileIconIndexes indexes = RunIconLoad(map, rec.Host());
  EXPECT_EQ(indexes.NoExtension, 2);
  EXPECT_EQ(rec.Target[2], QStringLiteral("builtin:59"));
  EXPECT_FALSE(map.HasValue(QStringLiteral(".lcNoExt")));

  RecordingHost none;
  ExtensionIconMap empty;
  const FileIconIndexes fallback = RunIconLoad(empty, none.Host());
  EXPECT_EQ(fallback.Default, 0);
  EXPECT_EQ(fallback.Folder, 1);
  EXPECT_EQ(fallback.NoExtension, 2);
}

// An unregistered ".sys" takes the picture of ".dll". A registered ".drv" keeps its own, here the
// icon that ".exe" uses, so sharing only fills extensions that have nothing yet.
TEST(IconLoad, ProgramsAndLibrariesShareTheirCousinsPictures) {
  RecordingHost rec;
  rec.KnownIcons = {QStringLiteral("exe-icon"), QStringLiteral("dll-icon")};
  rec.Registered = {{QStringLiteral(".exe"), QStringLiteral("exe-icon")},
                    {QStringLiteral(".dll"), QStringLiteral("dll-icon")},
                    {QStringLiteral(".drv"), QStringLiteral("exe-icon")}};
  ExtensionIconMap map;
  RunIconLoad(map, rec.Host());
  // No ".com": an empty ".exe" line is appended, but the registered one was first.
  EXPECT_TRUE(map.Lines().contains(QStringLiteral(".exe=")));
  // The map now holds two lines for ".exe", the registered one and the empty one. The lookup must
  // stop at the first, or the program icon would be lost.
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".exe")), QStringLiteral("icon:exe-icon,0"));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".sys")), QStringLiteral("icon:dll-icon,0"));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".drv")), QStringLiteral("icon:exe-icon,0"));

  // Without any registration ".exe" stays empty and so reads as the default.
  RecordingHost bare;
  ExtensionIconMap bareMap;
  const FileIconIndexes indexes = RunIconLoad(bareMap, bare.Host());
  EXPECT_EQ(bareMap.Value(QStringLiteral(".exe")), QString());
  // The extension is passed without its dot although the map keys carry one. The empty value found
  // for ".exe" is no number, so the default index is used.
  EXPECT_EQ(IconIndexForFile(bareMap, indexes, false, QStringLiteral("exe")), indexes.Default);
}

TEST(IconLoad, BuiltInPicturesFillOnlyTheGapsEachWithItsOwnCopy) {
  RecordingHost rec;
  rec.KnownIcons = {QStringLiteral("pdf-icon")};
  rec.Registered = {{QStringLiteral(".pdf"), QStringLiteral("pdf-icon")}};
  ExtensionIconMap map;
  RunIconLoad(map, rec.Host());
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".pdf")), QStringLiteral("icon:pdf-icon,0"));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".doc")), QStringLiteral("builtin:49"));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".docx")), QStringLiteral("builtin:49"));
  // Both extensions show built-in picture 49, yet it was appended once for each. The values in the
  // map are list positions, not picture numbers, so they differ.
  EXPECT_NE(map.Value(QStringLiteral(".doc")), map.Value(QStringLiteral(".docx")));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".cfg")), QStringLiteral("builtin:0"));
  EXPECT_EQ(rec.PictureOf(map, QStringLiteral(".bpk")), QStringLiteral("builtin:79"));
  // Every extension of the table has a picture, and every built-in number is a real one.
  for (const BuiltInExtensionPicture& entry : BuiltInExtensionPictures()) {
    SCOPED_TRACE(entry.Extension);
    EXPECT_TRUE(map.HasValue(QLatin1String(entry.Extension)));
    EXPECT_GE(entry.Picture, 0);
    EXPECT_LT(entry.Picture, kBuiltInPictureCount);
  }
  // Pins the size of the table, so adding or removing an extension has to change this number too.
  EXPECT_EQ(BuiltInExtensionPictures().size(), 73u);
}

// The wrapper compares the line count at the start of each main-thread call with the count at the
// end of the call before. If the loader appended a line between two calls, the counts would differ
// and changesOutside would rise.
TEST(IconLoad, EveryMapChangeHappensInsideAMainThreadCall) {
  RecordingHost rec;
  rec.KnownIcons = {QStringLiteral("a")};
  rec.Registered = {{QStringLiteral(".a"), QStringLiteral("a")}};
  IconLoadHost host = rec.Host();
  bool inside = false;
  int changesOutside = 0;
  ExtensionIconMap map;
  int lastCount = 0;
  // Replaces only this callback; the append callbacks still write to the recorder. The lambda
  // captures locals by reference, so host must not be used after the test ends.
  host.OnMainThread = [&](const std::function<void()>& work) {
    if (map.Count() != lastCount) ++changesOutside;
    inside = true;
    work();
    inside = false;
    lastCount = map.Count();
  };
  RunIconLoad(map, host);
  EXPECT_EQ(changesOutside, 0);
  EXPECT_FALSE(inside);
}

// AppendLine keeps duplicates: ".txt" with 5 and ".TXT" with 9 are both stored, and each spelling
// finds 5. A value that is no number, like the "x" of ".bad", counts as unknown and gives the
// default index.
TEST(ExtensionIconMap, LooksUpWithoutCaseAndTheFirstLineWins) {
  ExtensionIconMap map;
  map.AppendLine(QStringLiteral(".txt"), 5);
  map.AppendLine(QStringLiteral(".TXT"), 9);
  map.AppendLine(QStringLiteral(".bad"), QStringLiteral("x"));
  // The three numbers are the indexes for folder, no extension and default, in that order, as the
  // first, second and fifth cases show.
  const FileIconIndexes indexes{1, 2, 0};
  struct Case {
    const char* name;
    bool folder;
    const char* extension;
    int expected;
  };
  const Case cases[] = {
      {"folder", true, "txt", 1},   {"no extension", false, "", 2},
      {"known", false, "txt", 5},   {"known in capitals", false, "TxT", 5},
      {"unknown", false, "zzz", 0}, {"not a number", false, "bad", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IconIndexForFile(map, indexes, c.folder, QString::fromUtf8(c.extension)), c.expected);
  }
  EXPECT_EQ(IconIndexForName(map, indexes, false, "notes.TXT"), 5);
  EXPECT_EQ(IconIndexForName(map, indexes, false, ".txt"), 2);  // a hidden file, no extension
  // The last dot decides, so this name is looked up as ".txt" and not as ".tar.txt".
  EXPECT_EQ(IconIndexForName(map, indexes, false, "a.tar.txt"), 5);
}

}  // namespace
}  // namespace trawlix
