// The status bar's text panels: a text too long for its panel ends with the
// last whole word and an ellipsis, never in the middle of a word.
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "gui/widgets/RibbonStatusBarWidget.h"

using trawlix::StatusPanelShownText;

class RibbonStatusBarWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  void aLongTextEndsWithAWholeWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room");  // the panel is as wide as this text
    QTest::addColumn<QString>("shown");
    const QString note = QStringLiteral("3 file(s) found; Could not search: /srv/missing");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("fits") << note << note << note;
    QTest::newRow("cut inside a word") << note << QStringLiteral("3 file(s) found; Could not sea")
                                       << QStringLiteral("3 file(s) found; Could not") + ellipsis;
    QTest::newRow("cut after a separator") << note << QStringLiteral("3 file(s) found; Co")
                                           << QStringLiteral("3 file(s) found") + ellipsis;
    // One long word: better its start than nothing.
    QTest::newRow("no space") << QStringLiteral("/a/very/long/path/without/blanks")
                              << QStringLiteral("/a/very/long/pa")
                              << QStringLiteral("/a/very/long/p") + ellipsis;
  }
  void aLongTextEndsWithAWholeWord() {
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const int width = metrics.horizontalAdvance(room);
    const QString result = StatusPanelShownText(text, metrics, width);
    QVERIFY2(metrics.horizontalAdvance(result) <= width, qPrintable(result));
    if (QTest::currentDataTag() == QLatin1String("no space")) {
      // Where exactly a word is cut depends on the glyphs; it starts the same.
      QVERIFY2(result.endsWith(QChar(0x2026)) && text.startsWith(result.chopped(1)),
               qPrintable(result));
      return;
    }
    QCOMPARE(result, shown);
  }

  void thePanelKeepsItsWholeText() {
    trawlix::RibbonStatusBarWidget bar;
    QLabel* label = bar.AddTextPanel(100, true);
    const QString note = QStringLiteral("Could not search: /srv/a, /srv/b, /srv/c, /srv/d");
    label->setText(note);
    bar.resize(120, bar.height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Others read the panel's text back (the language switch rewords it).
    QCOMPARE(label->text(), note);
    QVERIFY(!label->grab().isNull());
  }
};

QTEST_MAIN(RibbonStatusBarWidgetTest)
#include "RibbonStatusBarWidget_qtest.moc"
