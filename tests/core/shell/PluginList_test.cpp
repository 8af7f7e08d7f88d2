// The plug-in descriptors in a temporary Plugins folder: which are listed,
// their defaults, the enable flag written back, and installing a file.
#include "core/shell/PluginList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "core/config/IniFile.h"

namespace trawlix {
namespace {

// Each test gets a fresh fixture and so a temporary folder of its own, which is removed together
// with dir_. Files written by one test are not seen by another.
class PluginListTest : public ::testing::Test {
 protected:
  // The slash at the end is needed because Write appends the file name directly, and the functions
  // under test are given the folder in this form too.
  QString Folder() const { return dir_.path() + u'/'; }
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Folder() + name);
    // A failed ASSERT in a helper returns from the helper only. The test goes on, but is already
    // marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The result points into the list passed in, so that list must stay alive and unchanged while it
  // is used. Do not call this with a temporary. A name that is not listed gives null.
  const PluginDescriptor* Find(const std::vector<PluginDescriptor>& list,
                               const QString& fileName) const {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const PluginDescriptor& p) { return p.FileName == fileName; });
    return it == list.end() ? nullptr : &*it;
  }
  QTemporaryDir dir_;
};

// Three of the six descriptors count. "lonely" has no .pas file beside it, "sourceonly" has no
// .ini, and "folder.KVO.ini" is a directory. Unreadable content is no reason to leave a plug-in
// out: "garbage" is listed with the default texts.
TEST_F(PluginListTest, ListsOnlyDescriptorsBesideTheirSource) {
  Write(QStringLiteral("full.KVO.ini"),
        "[Plugin]\r\nName=Dupes\r\nAuthor=Ann\r\nDescription=Finds "
        "twins\r\n[Setup]\r\nEnabled=1\r\n");
  Write(QStringLiteral("full.KVO.pas"), "unit full;");
  Write(QStringLiteral("setuponly.KVO.ini"), "[Setup]\nEnabled=0\n");
  Write(QStringLiteral("setuponly.KVO.pas"), "");
  Write(QStringLiteral("lonely.KVO.ini"), "[Plugin]\nName=Lonely\n");
  Write(QStringLiteral("sourceonly.KVO.pas"), "");
  // The length must be given, because without it QByteArray would stop at the zero byte and write
  // only the first of the seven bytes.
  Write(QStringLiteral("garbage.KVO.ini"), QByteArray("\xff\x00[[[=\n", 7));
  Write(QStringLiteral("garbage.KVO.pas"), "");
  ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("folder.KVO.ini")));
  Write(QStringLiteral("folder.KVO.pas"), "");

  const std::vector<PluginDescriptor> list = ReadPluginDescriptors(Folder());
  ASSERT_EQ(list.size(), 3u);
  const PluginDescriptor* full = Find(list, QStringLiteral("full.KVO.ini"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Name, QStringLiteral("Dupes"));
  EXPECT_EQ(full->Author, QStringLiteral("Ann"));
  EXPECT_EQ(full->Description, QStringLiteral("Finds twins"));
  EXPECT_TRUE(full->Enabled);
  // The two files reach the same result differently: one has a [Setup] section with Enabled=0 but
  // no [Plugin] section, the other has nothing readable. A missing flag therefore means disabled.
  for (const char* name : {"setuponly.KVO.ini", "garbage.KVO.ini"}) {
    SCOPED_TRACE(name);
    const PluginDescriptor* bare = Find(list, QLatin1String(name));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Name, QStringLiteral("Missing Name"));
    EXPECT_EQ(bare->Author, QStringLiteral("Missing Author"));
    EXPECT_EQ(bare->Description, QStringLiteral("Missing Description"));
    EXPECT_FALSE(bare->Enabled);
  }
  EXPECT_TRUE(ReadPluginDescriptors(Folder() + QStringLiteral("absent/")).empty());
}

// Switching the flag must change one value only. The neighbouring key Other is read back through
// IniFile, directly from the descriptor, to show that the section was not rewritten from scratch.
TEST_F(PluginListTest, TogglingWritesTheFlagAndKeepsTheRest) {
  Write(QStringLiteral("p.KVO.ini"),
        "; kept\r\n[Plugin]\r\nName=P\r\n[Setup]\r\nEnabled=1\r\nOther=x\r\n");
  Write(QStringLiteral("p.KVO.pas"), "");
  ASSERT_TRUE(WritePluginEnabled(Folder(), QStringLiteral("p.KVO.ini"), false));
  EXPECT_FALSE(ReadPluginDescriptors(Folder()).at(0).Enabled);
  const IniFile ini(Folder() + QStringLiteral("p.KVO.ini"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Setup"), QStringLiteral("Enabled"), {}),
            QStringLiteral("0"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Setup"), QStringLiteral("Other"), {}),
            QStringLiteral("x"));
  ASSERT_TRUE(WritePluginEnabled(Folder(), QStringLiteral("p.KVO.ini"), true));
  EXPECT_TRUE(ReadPluginDescriptors(Folder()).at(0).Enabled);
  // A name is refused when it leads out of the folder or is empty, and the call reports this with
  // false.
  EXPECT_FALSE(WritePluginEnabled(Folder(), QStringLiteral("../p.KVO.ini"), true));
  EXPECT_FALSE(WritePluginEnabled(Folder(), QString(), true));
}

TEST_F(PluginListTest, InstallingCopiesAndRefusesToCopyAFileOntoItself) {
  QTemporaryDir elsewhere;
  const QString chosen = elsewhere.path() + QStringLiteral("/new.KVO.pas");
  {
    // The inner block closes the file before it is installed, so that its buffered bytes are on
    // disk when the copy reads them.
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("unit new; // v2");
  }
  const QString target = PluginInstallTarget(Folder(), chosen);
  EXPECT_EQ(target, Folder() + QStringLiteral("new.KVO.pas"));
  // An older file already stands at the target, so the installation has to replace it: v1 must be
  // gone and v2 read back.
  Write(QStringLiteral("new.KVO.pas"), "unit new; // v1");
  ASSERT_TRUE(InstallPluginFile(chosen, target));
  QFile copied(target);
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), QByteArray("unit new; // v2"));
  copied.close();

  // Picked from the folder itself: the copy fails and the file is intact.
  EXPECT_FALSE(InstallPluginFile(target, PluginInstallTarget(Folder(), target)));
  // Reads the file again after the refused copy. A copy that emptied its target before reading the
  // source would show up here, since both are the same file.
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), QByteArray("unit new; // v2"));
  // A refused installation may not leave a partial file with this suffix in the folder.
  EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
  EXPECT_FALSE(InstallPluginFile(elsewhere.path() + QStringLiteral("/missing"), target));
}

}  // namespace
}  // namespace trawlix
