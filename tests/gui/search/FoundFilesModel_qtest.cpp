// The found-files model: texts, alignment and colours per row, batches kept
// in match order, header clicks that sort (or are refused while searching),
// and selections that follow their rows through a sort.
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

#include "core/search/RowFixtures.h"
#include "gui/search/FoundFilesModel.h"

namespace trawlix {

using testing::Cat;
using testing::kKB;
using testing::MatchEntry;
using testing::PackedDosTime;

namespace {

// Fills FoundFilesModel with known rows and reads them back through the same model calls a view
// makes: data, headerData, signals and a selection model. Clear comes first in each test, since
// the RowFormat given to it decides between five columns and four; with the extension column
// shown, the location, size and date columns move one to the right. Rows then arrive through
// AppendRows, Append or a MatchRowQueue. Sorting and removal are judged by the names left in
// column 0 and by what stays selected.
RowFormat Format(bool extensionColumn) {
  RowFormat format;
  format.ExtensionColumnShown = extensionColumn;
  return format;
}

QStringList Column(const FoundFilesModel& model, int column) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row)
    texts << model.data(model.index(row, column)).toString();
  return texts;
}

QColor Background(const FoundFilesModel& model, int row, int column = 0) {
  // A cell without a background would give a default brush, whose colour is black, so the checks
  // for white need a brush that was really set.
  return model.data(model.index(row, column), Qt::BackgroundRole).value<QBrush>().color();
}

// Files and a folder in one list, as a search shows them.
void AddSampleRows(FoundFilesModel& model) {
  std::vector<FoundFileRow> rows;
  // One folder reference serves three of the rows; only big.iso lies in a folder of its own.
  const FoundFolderRef home = MakeFoundFolder("/home/u/");
  rows.push_back(MakeFoundFileRow(
      home, MatchEntry("Archive.TAR.GZ", 1536, PackedDosTime(2021, 3, 1, 9, 5, 2))));
  rows.push_back(MakeFoundFileRow(home, MatchEntry("docs", 0, PackedDosTime(2020, 1, 5, 0, 0, 0),
                                                   /*folder=*/true)));
  rows.push_back(
      MakeFoundFileRow(MakeFoundFolder("/tmp/"),
                       MatchEntry("big.iso", 1234567 * kKB, PackedDosTime(2019, 11, 30, 8, 0, 0))));
  rows.push_back(
      MakeFoundFileRow(home, MatchEntry("empty", 0, PackedDosTime(2022, 6, 1, 12, 0, 0))));
  model.AppendRows(std::move(rows));
}

}  // namespace

class FoundFilesModelTest : public QObject {
  Q_OBJECT

 private slots:
  // The format settings are shared by the program, so each test starts from the defaults that the
  // expected dates and sizes are written for.
  void init() { SetFormatSettings(TFormatSettings{}); }

  void textsAndAlignmentInBothLayouts() {
    for (bool extension : {true, false}) {
      FoundFilesModel model;
      model.Clear(Format(extension));
      AddSampleRows(model);
      QCOMPARE(model.columnCount(), extension ? 5 : 4);
      QCOMPARE(model.rowCount(), 4);
      // Added to the column numbers: size is column 3 with the extension column and column 2
      // without it.
      const int k = extension ? 1 : 0;
      // Only the last extension is split off, so Archive.TAR.GZ becomes Archive.TAR and, in lower
      // case, gz.
      QCOMPARE(Column(model, 0), extension
                                     ? (QStringList{"Archive.TAR", "docs", "big", "empty"})
                                     : (QStringList{"Archive.TAR.GZ", "docs", "big.iso", "empty"}));
      if (extension) QCOMPARE(Column(model, 1), (QStringList{"gz", "", "iso", ""}));
      QCOMPARE(Column(model, k + 1), (QStringList{"/home/u/", "/home/u/", "/tmp/", "/home/u/"}));
      // 1536 bytes are 1.5 KB and are shown as 2 KB; a folder shows a word instead of its size.
      QCOMPARE(Column(model, k + 2), (QStringList{"2 KB", "Folder", "1,234,567 KB", "0 KB"}));
      // The docs row has a time of exactly midnight and shows the date alone.
      QCOMPARE(Column(model, k + 3), (QStringList{"01/03/2021 09:05:02", "05/01/2020",
                                                  "30/11/2019 08:00:00", "01/06/2022 12:00:00"}));
      for (int column = 0; column < model.columnCount(); ++column) {
        const auto alignment =
            Qt::Alignment(model.data(model.index(2, column), Qt::TextAlignmentRole).toInt());
        const Qt::Alignment horizontal = column == k + 2 ? Qt::AlignRight : Qt::AlignLeft;
        QCOMPARE(alignment, horizontal | Qt::AlignVCenter);
        QVERIFY(!model.data(model.index(2, column), Qt::ToolTipRole).isValid());
      }
      QCOMPARE(model.headerData(k + 2, Qt::Horizontal).toString(), QString("Size"));
      QCOMPARE(model.headerData(k + 2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
               int(Qt::AlignRight | Qt::AlignVCenter));
      // One caption per column in either layout, so k + 3 is the last column and reads "D" both
      // times.
      model.SetColumnCaptions(extension ? QStringList{"N", "E", "L", "S", "D"}
                                        : QStringList{"N", "L", "S", "D"});
      QCOMPARE(model.headerData(k + 3, Qt::Horizontal).toString(), QString("D"));
    }
  }

  void bandsDisabledColourAndIcons() {
    FoundFilesModel model;
    model.Clear(Format(true));
    AddSampleRows(model);
    const QColor white(Qt::white);
    const QColor band(0xF0, 0xF0, 0xF0);
    const QColor window(0xC0, 0xD0, 0xE0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Bands are off at first, so every row is white.
    for (int row = 0; row < 4; ++row)
      QCOMPARE(Background(model, row), white);
    model.SetBands(true);
    QCOMPARE(changed.count(), 1);  // one signal for all rows, never one per row
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < model.columnCount(); ++column)
        QCOMPARE(Background(model, row, column), row % 2 == 1 ? band : white);
    model.SetWindowColor(window);
    QCOMPARE(Background(model, 1), band);
    // A disabled list paints every row in the window colour, banded or not; while enabled, that
    // colour changed nothing.
    model.SetListEnabled(false);
    for (int row = 0; row < 4; ++row)
      QCOMPARE(Background(model, row), window);
    model.SetListEnabled(true);
    // The band setting outlasts the disabled state and needs no second SetBands.
    QCOMPARE(Background(model, 3), band);

    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    model.SetIconsShown(true);
    // With icons shown but no lookup set, the name column still holds an icon value, while other
    // columns hold none.
    QVERIFY(model.data(model.index(0, 0), Qt::DecorationRole).canConvert<QIcon>());
    QVERIFY(!model.data(model.index(0, 2), Qt::DecorationRole).isValid());
    // A lookup may return a null icon, as here for the folder in row 1; the model passes it on as
    // it is.
    model.SetIconLookup(
        [](const FoundFileRow& row) { return row.IsFolder ? QIcon() : QIcon(QPixmap(4, 4)); });
    QVERIFY(model.data(model.index(1, 0), Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
  }

  void batchesKeepTheMatchOrderWithOneInsertEach() {
    FoundFilesModel model;
    model.Clear(Format(false));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    MatchRowQueue queue;
    int next = 0;
    for (int batch : {3, 1000, 0, 7}) {
      // next counts on across the batches, so every name equals its row number: the batches add m0
      // to m2, m3 to m1002 and m1003 to m1009.
      for (int i = 0; i < batch; ++i, ++next)
        queue.Push(Cat("/d", std::to_string(next / 100), "/"),
                   MatchEntry(Cat("m", std::to_string(next)), next));
      model.AppendRows(queue.TakeRows());
    }
    QCOMPARE(inserted.count(), 3);  // the empty batch announces nothing
    // The arguments of rowsInserted are parent, first and last row; the second insert covers rows
    // 3 to 1002.
    QCOMPARE(inserted[1][1].toInt(), 3);
    QCOMPARE(inserted[1][2].toInt(), 1002);
    QCOMPARE(model.rowCount(), next);
    for (int row = 0; row < next; ++row)
      QCOMPARE(model.data(model.index(row, 0)).toString(), QString("m%1").arg(row));
    model.Append("/x/", MatchEntry("last", 1));
    QCOMPARE(model.data(model.index(next, 0)).toString(), QString("last"));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.Clear(Format(true));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 5);
    // Clear also forgets the sort; -1 stands for match order.
    QCOMPARE(model.List().Sort().SortColumn, -1);
  }

  void headerClicksSortOrAreRefusedWhileSearching() {
    FoundFilesModel model;
    model.Clear(Format(true));
    AddSampleRows(model);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    const QStringList matchOrder = Column(model, 0);

    // A refused click must leave no trace: same order, no sort column and no layout signal.
    QVERIFY(!model.ClickColumn(3, /*searchRunning=*/true));
    QCOMPARE(Column(model, 0), matchOrder);
    QCOMPARE(model.List().Sort().SortColumn, -1);
    QCOMPARE(layout.count(), 0);

    QVERIFY(model.ClickColumn(3, false));
    // docs and empty both have size 0, and the folder comes first. A second click on the column
    // gives the exact reverse.
    QCOMPARE(Column(model, 0), (QStringList{"docs", "empty", "Archive.TAR", "big"}));
    QVERIFY(model.ClickColumn(3, false));
    QCOMPARE(Column(model, 0), (QStringList{"big", "Archive.TAR", "empty", "docs"}));
    QCOMPARE(layout.count(), 2);
    // Another column sorts ascending again.
    QVERIFY(model.ClickColumn(4, false));
    // By date: 2019, 2020, 2021, 2022.
    QCOMPARE(Column(model, 0), (QStringList{"big", "docs", "Archive.TAR", "empty"}));
    QVERIFY(!model.List().Sort().SortDescending);
  }

  void removedRowsGoAndTheOthersKeepOrderAndSelection() {
    struct RemoveCase {
      const char* name;
      int rows;
      std::vector<std::size_t> removed;  // any order, duplicates, past the end; empty: every other
      bool selectionKept;                // many scattered rows reset the list instead
    };
    const RemoveCase cases[] = {
        {"a few runs", 10, {9, 0, 4, 5, 5, 42}, true},
        {"many scattered rows", 100, {}, false},
        {"nothing in range", 5, {5, 7}, true},
    };
    for (const RemoveCase& c : cases) {
      qInfo() << c.name;
      FoundFilesModel model;
      model.Clear(Format(false));
      for (int i = 0; i < c.rows; ++i)
        model.Append("/f/", MatchEntry(Cat("n", std::to_string(i)), 1));
      std::vector<std::size_t> removed = c.removed;
      if (removed.empty())
        for (std::size_t i = 0; i < std::size_t(c.rows); i += 2)
          removed.push_back(i);
      QItemSelectionModel selection(&model);
      // The last row but one is selected, so rows removed before it shift its position.
      selection.select(model.index(c.rows - 2, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
      model.RemoveRows(removed);
      QStringList expected;
      // The expected names come from a plain search in the removed list, where duplicates and
      // numbers past the end make no difference.
      for (int i = 0; i < c.rows; ++i)
        if (std::find(removed.begin(), removed.end(), std::size_t(i)) == removed.end())
          expected << QString("n%1").arg(i);
      QCOMPARE(Column(model, 0), expected);
      if (c.selectionKept) {
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(selection.selectedRows()[0].data().toString(), QString("n%1").arg(c.rows - 2));
      }
    }
  }

  void selectionAndCurrentRowFollowTheirRows() {
    FoundFilesModel model;
    model.Clear(Format(false));
    std::vector<FoundFileRow> rows;
    const FoundFolderRef folder = MakeFoundFolder("/f/");
    // 7919 and 200 share no factor, so each size from 0 to 199 KB occurs once and the order by
    // size has no ties. Row 1 gets 119 KB and row 2 gets 38 KB.
    for (int i = 0; i < 200; ++i)
      rows.push_back(MakeFoundFileRow(
          folder, MatchEntry(Cat("n", std::to_string(i)), (i * 7919) % 200 * kKB)));
    model.AppendRows(std::move(rows));
    QItemSelectionModel selection(&model);
    const QStringList chosen = {"n3", "n4", "n5", "n150", "n199"};
    // Rows 3 to 5 form one range over all four columns; 150 and 199 are added singly, so a sort
    // scatters both kinds.
    selection.select(QItemSelection(model.index(3, 0), model.index(5, 3)),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (int row : {150, 199})
      selection.select(model.index(row, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell without touching the selection. Column 2 is chosen so that a
    // lost column would show.
    selection.setCurrentIndex(model.index(150, 2), QItemSelectionModel::NoUpdate);

    // Size ascending, size descending, then name ascending; the selection must survive each sort
    // on top of the one before.
    for (int click : {2, 2, 0}) {
      QVERIFY(model.ClickColumn(click, false));
      QStringList selected;
      for (const QModelIndex& index : selection.selectedRows())
        selected << model.data(model.index(index.row(), 0)).toString();
      // Both lists are sorted by text, since only which rows are selected matters and not the
      // order they are listed in.
      selected.sort();
      QStringList expected = chosen;
      expected.sort();
      QCOMPARE(selected, expected);
      QCOMPARE(model.data(model.index(selection.currentIndex().row(), 0)).toString(),
               QString("n150"));
      QCOMPARE(selection.currentIndex().column(), 2);
    }
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::FoundFilesModelTest)
#include "FoundFilesModel_qtest.moc"
