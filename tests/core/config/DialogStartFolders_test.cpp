// Where the export and rules dialogs start: the remembered export folder and
// its fall-backs, and the user's rules folder made once from the shipped one.
#include "core/config/DialogStartFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace trawlix {
namespace {

class DialogStartFoldersTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return QDir::cleanPath(dir_.filePath(name)); }
  QString Options() const { return PathOf(QStringLiteral("Config/Options.ini")); }
  void MakeFile(const QString& path, const QByteArray& content) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir_;
};

TEST_F(DialogStartFoldersTest, ExportStartsAtTheLastFolderWhileItExists) {
  const QString documents = PathOf(QStringLiteral("Documents"));
  const QString home = PathOf(QStringLiteral("home"));
  // No Options.ini, no Documents: the home folder.
  EXPECT_EQ(ExportStartFolder(Options(), documents, home), home);
  ASSERT_TRUE(QDir().mkpath(documents));
  EXPECT_EQ(ExportStartFolder(Options(), documents + u'/', home), documents);

  const QString exports = PathOf(QStringLiteral("exports"));
  ASSERT_TRUE(QDir().mkpath(exports));
  ASSERT_TRUE(RememberExportFolder(Options(), exports + QStringLiteral("/list.txt")));
  EXPECT_EQ(ExportStartFolder(Options(), documents, home), exports);
  ASSERT_TRUE(QDir(exports).removeRecursively());
  EXPECT_EQ(ExportStartFolder(Options(), documents, home), documents);
}

TEST_F(DialogStartFoldersTest, RememberingKeepsTheRestOfOptionsIni) {
  MakeFile(Options(), "[Recent documents]\r\nMRU0=/r/a.rules\r\n");
  ASSERT_TRUE(RememberExportFolder(Options(), QStringLiteral("/tmp/x.html")));
  const QByteArray bytes = Read(Options());
  EXPECT_TRUE(bytes.contains("MRU0=/r/a.rules")) << bytes.constData();
  EXPECT_TRUE(bytes.contains("LastFolder=/tmp")) << bytes.constData();
  // A remembered value that is no absolute folder is passed over.
  MakeFile(Options(), "[Export]\r\nLastFolder=relative\r\n");
  EXPECT_EQ(ExportStartFolder(Options(), QString(), QStringLiteral("/")), QStringLiteral("/"));
}

TEST_F(DialogStartFoldersTest, UserRulesFolderIsMadeOnceFromTheShippedRules) {
  const QString shipped = PathOf(QStringLiteral("program/Rules/English")) + u'/';
  MakeFile(shipped + QStringLiteral("New Search.rules"), "[Standard]\r\nFileName=*\r\n");
  MakeFile(shipped + QStringLiteral("Pictures.rules"), "[Standard]\r\nFileName=*.png\r\n");
  QFile::setPermissions(shipped + QStringLiteral("Pictures.rules"), QFileDevice::ReadOwner);
  const QString user = PathOf(QStringLiteral("data/Trawlix/English")) + u'/';

  ASSERT_TRUE(SeedUserRulesFolder(shipped, user));
  EXPECT_EQ(Read(user + QStringLiteral("New Search.rules")), "[Standard]\r\nFileName=*\r\n");
  EXPECT_EQ(Read(user + QStringLiteral("Pictures.rules")), "[Standard]\r\nFileName=*.png\r\n");
  EXPECT_TRUE(QFile::permissions(user + QStringLiteral("Pictures.rules")) &
              QFileDevice::WriteOwner);

  // The folder is the user's from then on: removed files stay removed, and
  // changed ones are never overwritten.
  ASSERT_TRUE(QFile::remove(user + QStringLiteral("Pictures.rules")));
  MakeFile(user + QStringLiteral("New Search.rules"), "mine");
  ASSERT_TRUE(SeedUserRulesFolder(shipped, user));
  EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("Pictures.rules")));
  EXPECT_EQ(Read(user + QStringLiteral("New Search.rules")), "mine");

  // A language without shipped rules still gets its folder.
  const QString other = PathOf(QStringLiteral("data/Trawlix/Klingon")) + u'/';
  EXPECT_TRUE(SeedUserRulesFolder(PathOf(QStringLiteral("program/Rules/Klingon")), other));
  EXPECT_TRUE(QFileInfo(other).isDir());
  EXPECT_FALSE(SeedUserRulesFolder(shipped, QString()));
}

}  // namespace
}  // namespace trawlix
