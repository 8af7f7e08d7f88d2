// The properties dialog's size line: the exact count in the window's word
// for bytes, with the short form beside it only where it says more.
#include <QLocale>
#include <QtTest>

#include "gui/mainform/PropertiesForm.h"

using trawlix::TPropertiesForm;

class PropertiesFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void sizeTextSaysTheCountOnce_data() {
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << 0ULL << "0 Bytes";
    QTest::newRow("small") << 30ULL << "30 Bytes";
    QTest::newRow("just below a kibibyte") << 1023ULL << "1,023 Bytes";
    QTest::newRow("a kibibyte") << 1024ULL << "1.00 KiB (1,024 Bytes)";
    QTest::newRow("megabytes") << 5'000'000ULL << "4.77 MiB (5,000,000 Bytes)";
  }
  void sizeTextSaysTheCountOnce() {
    QFETCH(qulonglong, bytes);
    QFETCH(QString, text);
    // A word other than Qt's own shows that the window's word is the one used.
    QCOMPARE(TPropertiesForm::SizeText(bytes, QStringLiteral("Bytes")), text);
  }
};

QTEST_MAIN(PropertiesFormTest)
#include "PropertiesForm_qtest.moc"
