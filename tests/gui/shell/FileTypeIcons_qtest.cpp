// The file-type icons: the built-in pictures themselves, and the loader
// thread run for real against a given picture source and against the
// desktop's own MIME database and icon theme.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

#include "gui/shell/BuiltInIcons.h"
#include "gui/shell/FileTypeIcons.h"

namespace trawlix {

namespace {

QImage ImageOf(const QIcon& icon) {
  return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool WaitLoaded(TFileTypeIcons& icons) {
  if (!icons.IconsLoading()) return true;
  QSignalSpy loaded(&icons, &TFileTypeIcons::Loaded);
  return loaded.wait(120000);
}

}  // namespace

class FileTypeIconsTest : public QObject {
  Q_OBJECT

 private slots:
  void builtInPicturesAreAllThereAndAllDifferent() {
    std::set<QByteArray> seen;
    for (int number = 0; number < kBuiltInPictureCount; ++number) {
      const QImage image = BuiltInPicture(number);
      QVERIFY2(!image.isNull(), qPrintable(QString::number(number)));
      QCOMPARE(image.size(), QSize(16, 16));
      int opaque = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          opaque += qAlpha(image.pixel(x, y)) > 128;
      // Legible at 16 px means more than a speck: at least a fifth is drawn.
      QVERIFY2(opaque > 50, qPrintable(QString::number(number)));
      const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
      QVERIFY2(seen.insert(bytes).second, qPrintable(QString::number(number)));
    }
    QVERIFY(BuiltInPicture(-1).isNull());
    QVERIFY(BuiltInPicture(kBuiltInPictureCount).isNull());
    // A contact sheet to look at, when asked for.
    const QString sheet = qEnvironmentVariable("TRAWLIX_ICON_SHEET");
    if (!sheet.isEmpty()) {
      QImage page(9 * 24 * 4, 9 * 24 * 4, QImage::Format_ARGB32);
      page.fill(QColor(0xf0, 0xf0, 0xf0));
      QPainter painter(&page);
      for (int number = 0; number < kBuiltInPictureCount; ++number)
        painter.drawImage(QRect((number % 9) * 96 + 16, (number / 9) * 96 + 16, 64, 64),
                          BuiltInPicture(number));
      page.save(sheet);
    }
  }

  void loaderFillsTheMapFromTheSourceAndTheBuiltInPictures() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("py.png"));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));

    TFileTypeIcons icons;
    icons.SetSystemSource(
        [picture] {
          return std::vector<std::pair<QString, QString>>{
              {QStringLiteral(".PY"), picture},
              {QStringLiteral(".missing"), dir_missing()},
              {QStringLiteral(".bad"), picture + QStringLiteral(",x")}};
        },
        {QString(), picture, QString(), QString()});
    QSignalSpy loaded(&icons, &TFileTypeIcons::Loaded);
    icons.Start();
    QVERIFY(icons.IconsLoading());
    QVERIFY(WaitLoaded(icons));
    QVERIFY(!icons.IconsLoading());
    QCOMPARE(loaded.count(), 1);

    const ExtensionIconMap& map = icons.Map();
    QCOMPARE(map.Lines().value(0), QStringLiteral(".my_default=0"));
    QCOMPARE(map.Lines().value(1), QStringLiteral(".my_folder=1"));
    QCOMPARE(map.Lines().value(2), QStringLiteral(".my_noext=2"));
    QCOMPARE(map.Lines().value(3), QStringLiteral(".py=3"));
    QVERIFY(!map.HasValue(QStringLiteral(".missing")));
    QVERIFY(!map.HasValue(QStringLiteral(".bad")));
    // The folder role came from the source; the other two fell back.
    QCOMPARE(icons.Indexes().Default, 0);
    QCOMPARE(icons.Indexes().NoExtension, 2);
    QCOMPARE(ImageOf(icons.IconFor(true, "src")).pixel(8, 8), QColor(Qt::red).rgba());
    QCOMPARE(ImageOf(icons.IconFor(false, "tool.Py")).pixel(8, 8), QColor(Qt::red).rgba());

    struct Case {
      const char* name;
      int builtIn;
    };
    const Case cases[] = {{"report.DOC", 49}, {"sheet.xlsx", 50}, {"a.rules", 15},
                          {"Makefile", 59},   {".bashrc", 59},    {"x.unknownext", 10},
                          {"main.cpp", 69},   {"unit.pas", 75}};
    for (const Case& c : cases) {
      QCOMPARE(ImageOf(icons.IconFor(false, c.name)), BuiltInPicture(c.builtIn));
    }
  }

  void commonTypesGetTheDesktopsPictures() {
    if (!QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
      QSKIP("the Adwaita icon theme is not installed");
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    TFileTypeIcons icons;
    icons.Start();
    QVERIFY(WaitLoaded(icons));
    // The MIME database knows hundreds of extensions; the theme draws them.
    QVERIFY2(icons.Map().Count() > 200, qPrintable(QString::number(icons.Map().Count())));
    for (const char* name : {"photo.png", "song.mp3", "notes.txt", "page.html"}) {
      const QImage image = ImageOf(icons.IconFor(false, name));
      QVERIFY2(!image.isNull(), name);
      QVERIFY2(image != ImageOf(icons.Picture(icons.Indexes().Default)) ||
                   QByteArray(name) == "notes.txt",
               name);
    }
    const QImage png = ImageOf(QIcon::fromTheme(QStringLiteral("image-x-generic")));
    QCOMPARE(ImageOf(icons.IconFor(false, "photo.PNG")), png);
    QCOMPARE(ImageOf(icons.IconFor(true, "dir")),
             ImageOf(QIcon::fromTheme(QStringLiteral("folder"))));
  }

  // The loader still runs when its owner goes: the owner waits for it and
  // the load is never reported, neither then nor by a late queued call.
  void closingWhileLoadingNeitherHangsNorCrashes() {
    auto icons = std::make_unique<TFileTypeIcons>();
    QSignalSpy loaded(icons.get(), &TFileTypeIcons::Loaded);
    icons->Start();
    // Its end is handled on this thread, which has not served any event yet.
    QVERIFY(icons->IconsLoading());
    icons.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(loaded.count(), 0);
  }

 private:
  static QString dir_missing() { return QStringLiteral("/nonexistent/picture.png"); }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::FileTypeIconsTest)
#include "FileTypeIcons_qtest.moc"
