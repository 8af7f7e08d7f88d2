// The "New Search" rules file shipped for each language: where "New Search"
// and the recent-rules pane look for it, and that it holds the fresh search
// that "New Search" itself writes, byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtTestHelpers.h"
#include "core/config/RulesFile.h"

namespace trawlix {
namespace {

struct ShippedLanguage {
  const char* Name;
  const char* NewSearchCaption;  // the language's caption of the "New Search" command
};

constexpr ShippedLanguage kLanguages[] = {
    {"English", "New Search"},
    {"Deutsch", "Neue Suche"},
    {"Francais", "Nouvelle recherche"},
};

const QString kDataFolder = QStringLiteral(TRAWLIX_SOURCE_DIR "/data/");

using testing::ReadBytes;

// The language file's caption of the quick-access "New Search" button, when
// the language file is shipped too.
QString CaptionInLanguageFile(const QString& language) {
  const QString text = QString::fromUtf8(ReadBytes(kDataFolder + "Languages/" + language + ".lng"));
  const auto match =
      QRegularExpression(QStringLiteral("^MainForm\\.B_NewSearch\\.Caption=(.*?)\\r?$"),
                         QRegularExpression::MultilineOption)
          .match(text);
  return match.hasMatch() ? match.captured(1) : QString();
}

TEST(ShippedRules, EachLanguageHasItsNewSearchFileWithTheFreshSearch) {
  // The fixed date and time of the shipped files; "New Search" writes today's.
  const TDateTime shippedNow = 46023.5;  // 1 January 2026, noon
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  for (const ShippedLanguage& language : kLanguages) {
    SCOPED_TRACE(language.Name);
    const QString path = NewSearchRulesPath(kDataFolder + "Rules", QLatin1String(language.Name),
                                            QString::fromUtf8(language.NewSearchCaption));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    TRulesStruct read;
    read.FileName = QStringLiteral("left over");
    ASSERT_TRUE(ReadRules(path, read, shippedNow));
    EXPECT_EQ(read, NewSearchRules(QStringLiteral("/"), shippedNow));

    // What "New Search" would write is the same file.
    const QString written = scratch.filePath(QLatin1String(language.Name) + ".rules");
    ASSERT_TRUE(WriteRules(written, NewSearchRules(QStringLiteral("/"), shippedNow)));
    EXPECT_EQ(ReadBytes(path), ReadBytes(written));

    const QString caption = CaptionInLanguageFile(QLatin1String(language.Name));
    if (!caption.isEmpty()) {
      EXPECT_EQ(caption, QString::fromUtf8(language.NewSearchCaption));
    }
  }
}

TEST(ShippedRules, NoOtherRulesFilesAreShipped) {
  QStringList files;
  const QDir rules(kDataFolder + "Rules");
  for (const QString& folder : rules.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& file : QDir(rules.filePath(folder)).entryList(QDir::Files))
      files << folder + '/' + file;
  EXPECT_EQ(files.size(), std::size(kLanguages)) << files.join(", ").toStdString();
}

}  // namespace
}  // namespace trawlix
