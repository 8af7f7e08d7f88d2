// The found-files view LV_FoundFiles: its list settings, header clicks that
// only report, column widths, automatic sizing and grid lines.
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

#include "core/search/ColumnLayout.h"
#include "core/search/RowFixtures.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"

namespace trawlix {

using testing::Cat;
using testing::kKB;
using testing::MatchEntry;

class FoundFilesViewTest : public QObject {
  Q_OBJECT

 private:
  // A shown view over a few rows in match order.
  void Fill(FoundFilesModel& model, FoundFilesView& view) {
    RowFormat format;
    format.ExtensionColumnShown = true;
    model.Clear(format);
    for (int i = 0; i < 20; ++i)
      model.Append("/f/", MatchEntry(Cat("z", std::to_string(19 - i), ".txt"), (i % 5) * kKB));
    view.setModel(&model);
    view.resize(640, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
  }

  QStringList Names(const FoundFilesModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
      names << model.data(model.index(row, 0)).toString();
    return names;
  }

 private slots:
  void listSettings() {
    FoundFilesView view;
    QCOMPARE(view.objectName(), QString("LV_FoundFiles"));
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    // Rows of one fixed height and no row header: nothing is measured per row.
    QVERIFY(view.verticalHeader()->isHidden());
    QCOMPARE(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(!view.isSortingEnabled());
    QVERIFY(view.horizontalHeader()->sectionsMovable());
    QCOMPARE(view.toolTip(), QString("Found file(s) list: drag & drop = copy file, double-click = "
                                     "launch, right-click = browse folder containing file"));
  }

  void headerClickReportsTheColumnWithoutSorting() {
    FoundFilesModel model;
    FoundFilesView view;
    Fill(model, view);
    const QStringList before = Names(model);
    QSignalSpy clicked(&view, &FoundFilesView::ColumnClicked);
    QHeaderView* header = view.horizontalHeader();
    // The columns may be dragged into another order; the click still names
    // the logical column.
    header->moveSection(3, 0);
    const int x = header->sectionViewportPosition(3) + header->sectionSize(3) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked[0][0].toInt(), 3);
    QCOMPARE(Names(model), before);

    // The window's answer to the click sorts, and the view shows the new order.
    QVERIFY(model.ClickColumn(clicked[0][0].toInt(), false));
    QCOMPARE(view.model()->index(0, 0).data().toString(), QString("z19"));
  }

  void sortArrowFollowsTheListOrder() {
    FoundFilesModel model;
    FoundFilesView view;
    Fill(model, view);
    QHeaderView* header = view.horizontalHeader();
    bool searching = false;
    // The window's answer to a header click, as TMainForm gives it.
    connect(&view, &FoundFilesView::ColumnClicked, &model,
            [&](int column) { model.ClickColumn(column, searching); });
    const auto click = [&](int column) {
      const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    const auto render = [&] {
      QImage image(header->size(), QImage::Format_ARGB32);
      image.fill(Qt::white);
      header->render(&image);
      return image;
    };
    const QImage unsorted = render();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), -1);

    struct Step {
      int Column;
      bool Searching;
      int ShownColumn;
      Qt::SortOrder ShownOrder;
    };
    const Step steps[] = {
        {0, false, 0, Qt::AscendingOrder},   // a new column sorts ascending
        {0, false, 0, Qt::DescendingOrder},  // the same column again turns round
        {3, false, 3, Qt::AscendingOrder},
        {1, true, 3, Qt::AscendingOrder},  // refused while searching: the arrow stays
        {3, true, 3, Qt::AscendingOrder},
    };
    for (const Step& step : steps) {
      searching = step.Searching;
      click(step.Column);
      QCOMPARE(header->sortIndicatorSection(), step.ShownColumn);
      QCOMPARE(header->sortIndicatorOrder(), step.ShownOrder);
      QCOMPARE(model.List().Sort().SortColumn, step.ShownColumn);
    }
    // The arrow is painted, and a new search takes it away again.
    QVERIFY(render() != unsorted);
    model.Clear(model.List().Format());
    QCOMPARE(header->sortIndicatorSection(), -1);
    QCOMPARE(render(), unsorted);
  }

  void columnWidthsAndAutoSize() {
    FoundFilesModel model;
    FoundFilesView view;
    Fill(model, view);
    view.SetColumnWidths({122, 40, 262, 85, 115});
    QCOMPARE(view.ColumnWidths(), (std::vector<int>{122, 40, 262, 85, 115}));
    view.SetColumnWidths({10, 20});  // fewer widths: the others stay
    QCOMPARE(view.ColumnWidths(), (std::vector<int>{10, 20, 262, 85, 115}));

    const QString dateTime = QStringLiteral("15/12/2026 14:58:06");
    view.AutoSizeColumns(true, dateTime);
    QCOMPARE(view.ColumnWidths(),
             AutoSizedColumnWidths(view.viewport()->width(), {}, true,
                                   view.fontMetrics().horizontalAdvance(dateTime)));
    QCOMPARE(view.ColumnWidths()[3], 80);
  }

  void gridLinesArePainted() {
    FoundFilesModel model;
    FoundFilesView view;
    Fill(model, view);
    auto render = [&] {
      QImage image(view.viewport()->size(), QImage::Format_ARGB32);
      image.fill(Qt::white);
      view.viewport()->render(&image);
      return image;
    };
    const QImage plain = render();
    view.SetGridLines(true);
    QVERIFY(view.AreGridLinesShown());
    const QImage lined = render();
    QVERIFY(plain != lined);
    // A vertical line at the right edge of the first column, between rows.
    const int x = view.horizontalHeader()->sectionSize(0) - 1;
    const int y = view.visualRect(model.index(1, 0)).center().y();
    QVERIFY(lined.pixelColor(x, y) != plain.pixelColor(x, y));
    view.SetGridLines(false);
    QCOMPARE(render(), plain);
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::FoundFilesViewTest)
#include "FoundFilesView_qtest.moc"
