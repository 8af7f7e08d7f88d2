// The main window's file-type icons: the loader starts with the window, the
// status-bar animation runs meanwhile, and afterwards the list's rows show
// the icon of their type.
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QtTest>

#include "core/search/RowFixtures.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/shell/BuiltInIcons.h"
#include "gui/shell/FileTypeIcons.h"
#include "gui/widgets/RibbonStatusBarWidget.h"

namespace trawlix {

// Lives in the trawlix namespace, which is why QTEST_MAIN below needs the qualified name.
class MainFormIconsTest : public QObject {
  Q_OBJECT

 private slots:
  void rowsShowTheirTypesIconOnceLoaded() {
    testing::MainFormTestHome home;
    auto window = home.MakeWindow();
    auto* animate = window->findChild<BusyAnimationWidget*>(QStringLiteral("Animate"));
    QVERIFY(animate);
    auto* icons = window->findChild<TFileTypeIcons*>();
    QVERIFY(icons);
    // The loader may already be done when the window is ready. Waiting then would run into the
    // timeout, as the signal has been sent before the spy exists.
    if (icons->IconsLoading()) {
      QVERIFY(animate->IsActive());
      QSignalSpy loaded(icons, &TFileTypeIcons::Loaded);
      QVERIFY(loaded.wait(120000));
    }
    QVERIFY(!icons->IconsLoading());
    QVERIFY(!animate->IsActive());

    FoundFilesModel& model = testing::FoundRows(*window);
    model.SetIconsShown(true);
    const FoundFolderRef folder = MakeFoundFolder("/tmp/");
    // The upper-case extension checks that the type is found regardless of letter case.
    model.Append("/tmp/", testing::MatchEntry("search.RULES", 10));
    model.Append("/tmp/", testing::MatchEntry("README", 10));
    model.Append("/tmp/", testing::MatchEntry("sub", 0, 0, true));
    // QIcon has no comparison, so the icon is drawn at 16 by 16 and turned into one fixed pixel
    // format. Two images then compare equal when their pixels do.
    const auto imageOf = [&](int row) {
      return model.data(model.index(row, 0), Qt::DecorationRole)
          .value<QIcon>()
          .pixmap(16, 16)
          .toImage()
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // No desktop registers ".rules", so its built-in picture shows.
    if (QMimeDatabase().mimeTypesForFileName(QStringLiteral("a.rules")).isEmpty())
      QCOMPARE(imageOf(0), BuiltInPicture(15));
    // A name without a dot has no extension to look up and must get the loader's own picture for
    // that case.
    QCOMPARE(imageOf(1), icons->Picture(icons->Indexes().NoExtension)
                             .pixmap(16, 16)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QCOMPARE(imageOf(2), icons->Picture(icons->Indexes().Folder)
                             .pixmap(16, 16)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Guards against a model that gives every row the same picture.
    QVERIFY(imageOf(0) != imageOf(2));
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::MainFormIconsTest)
#include "MainFormIcons_qtest.moc"
