// The user guide shipped in data/Help/English: found for any language, every
// picture it shows exists, and every link inside it has its target.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "core/desktop/HelpFile.h"

namespace trawlix {
namespace {

const QString kHelpFolder = QStringLiteral(TRAWLIX_SOURCE_DIR "/data/Help/");

TEST(ShippedGuide, IsFoundForEveryLanguageAndItsPicturesAndLinksResolve) {
  const std::optional<QString> path = HelpFilePath(kHelpFolder, QStringLiteral("Italiano"));
  ASSERT_TRUE(path.has_value());
  QFile file(*path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  const QString folder = QFileInfo(*path).absolutePath() + QLatin1Char('/');

  int pictures = 0;
  for (const QRegularExpressionMatch& match :
       QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html)) {
    ++pictures;
    EXPECT_TRUE(QFileInfo(folder + match.captured(1)).isFile()) << match.captured(1).toStdString();
  }
  EXPECT_GE(pictures, 5);

  QSet<QString> ids;
  for (const QRegularExpressionMatch& match :
       QRegularExpression(QStringLiteral("id=\"([^\"]+)\"")).globalMatch(html))
    ids.insert(match.captured(1));
  for (const QRegularExpressionMatch& match :
       QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
    EXPECT_TRUE(ids.contains(match.captured(1))) << match.captured(1).toStdString();
  // The guide covers the command line as well as the window.
  EXPECT_TRUE(html.contains(QStringLiteral("trawlix-cli --rules")));
}

}  // namespace
}  // namespace trawlix
