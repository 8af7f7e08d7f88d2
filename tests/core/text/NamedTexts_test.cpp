// Every text the program's code passes to Translate as a literal is either a
// numbered message or a named text, so that a language file can reach it and
// showing it never lands in the missing-translation log.
#include "core/text/NamedTexts.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "core/text/MessageTable.h"

namespace trawlix {
namespace {

bool IsMessage(const QString& text) {
  for (int number = 1; number <= kMessageCount; ++number) {
    if (!IsReservedMessage(number) && DefaultMessage(number) == text) return true;
  }
  return false;
}

// The literal texts of Translate(QStringLiteral("...")) and its kin in one
// source file, adjacent literals joined.
QStringList TranslatedLiterals(const QString& source) {
  static const QRegularExpression call(QStringLiteral(
      R"re((?<![A-Za-z_])Translate\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
  static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
  QStringList texts;
  for (const QRegularExpressionMatch& match : call.globalMatch(source)) {
    QString text;
    for (const QRegularExpressionMatch& part : literal.globalMatch(match.captured(1)))
      text += part.captured(1);
    text.replace(QStringLiteral("\\\""), QStringLiteral("\""))
        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    texts << text;
  }
  return texts;
}

TEST(NamedTexts, EveryLiteralTheCodeTranslatesCanBeTranslated) {
  QDirIterator files(QStringLiteral(TRAWLIX_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                     QDirIterator::Subdirectories);
  int literals = 0;
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QString& text : TranslatedLiterals(QString::fromUtf8(file.readAll()))) {
      ++literals;
      EXPECT_TRUE(IsMessage(text) || FindNamedText(text))
          << path.toStdString() << ": \"" << text.toStdString() << "\"";
    }
  }
  // The scan found the program's calls at all.
  EXPECT_GT(literals, 100);
}

TEST(NamedTexts, TheScanReadsTheWaysTextsAreWritten) {
  const QString source = QStringLiteral(
      "a = Translate(QStringLiteral(\"One\"));\n"
      "b = Translate(QLatin1String(\"Two \\\"quoted\\\"\"));\n"
      "c = Translate(\n    QStringLiteral(\"Three \"\n                   \"parts\"));\n"
      "d = MyTranslate(QStringLiteral(\"not ours\"));\n"
      "e = Translate(variable);\n");
  EXPECT_EQ(TranslatedLiterals(source), QStringList({"One", "Two \"quoted\"", "Three parts"}));
}

}  // namespace
}  // namespace trawlix
