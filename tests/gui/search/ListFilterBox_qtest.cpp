// The filter box over the found-files model: after every keystroke the
// model's rows are the ones a plain filter written here keeps, in list
// order; rows that arrive, sorting, removals and renames keep to the filter,
// and the shown count is reported.
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <random>

#include "core/search/RowFixtures.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/ListFilterBox.h"

namespace trawlix {

using testing::kKB;
using testing::MatchEntry;
using testing::PackedDosTime;

namespace {

// Rows like a search of a mixed tree: a few folders, names made of common
// pieces, several extensions in both cases, sizes from 0 to a few MB.
std::vector<FoundFileRow> FilterSampleRows(std::size_t count, unsigned seed) {
  // The caller's seed fixes the whole sequence, so equal arguments give equal rows on every run.
  // Adding, dropping or reordering a random() call changes all the rows after it.
  std::mt19937 random(seed);
  const char* folders[] = {"/home/ann/Docs/", "/home/ann/src/", "/srv/Müsik/", "/tmp/"};
  const char* stems[] = {"report", "Notes", "main", "Ärger", "build", "READ", "data"};
  const char* extensions[] = {".pdf", ".PDF", ".txt", ".cpp", ".tar.gz", "", ".mp3"};
  FolderTable table;
  std::vector<FoundFileRow> rows;
  for (std::size_t i = 0; i < count; ++i) {
    // About one row in fifteen is a folder. It gets no extension and size 0, which lets the tests
    // reach the rule that size words drop folders.
    const bool folder = random() % 15 == 0;
    std::string name = stems[random() % 7];
    name += std::to_string(random() % 50);
    if (!folder) name += extensions[random() % 7];
    // The modulo keeps sizes from 0 to one byte under 4096 * kKB, so limits such as 1m, 2M and 3m
    // in the filter texts fall inside the range.
    const std::int64_t size = folder ? 0 : std::int64_t(random() % (4096 * kKB));
    rows.push_back(
        MakeFoundFileRow(table.Intern(folders[random() % 4]),
                         MatchEntry(name, size, PackedDosTime(2020, 1, 1, 0, 0, 0), folder)));
  }
  return rows;
}

// Turns the number of a size word into bytes: "10k" gives 10 * 1024 = 10240, and "2MB" loses its
// b, then its m, and gives 2 * 1048576 = 2097152. Text that is no number gives 0, so results mean
// something only for words the model could read.
std::int64_t PlainSize(QString text) {
  text = text.toLower();
  if (text.endsWith('b')) text.chop(1);
  std::int64_t unit = 1;
  if (text.endsWith('k')) unit = 1024;
  if (text.endsWith('m')) unit = 1024 * 1024;
  if (unit > 1) text.chop(1);
  return text.toLongLong() * unit;
}

// The filter's rules, written out plainly and slowly.
bool PlainKeeps(const QString& filterText, const FoundFileRow& row) {
  const QString name = RowFileName(row);
  const QString path = RowFullPath(row);
  // Words are joined by "and": the first one that fails drops the row. Text with no words, empty
  // or all spaces, runs no check and keeps every row.
  for (const QString& word : filterText.split(' ', Qt::SkipEmptyParts)) {
    const QString lower = word.toLower();
    // The two-character operators stand first in the alternation; otherwise "size>=2m" would be
    // split into ">" and "=2m". A bare "size" has no operator, does not match, and is handled
    // below as ordinary text.
    static const QRegularExpression sizeWord("^size(>=|<=|>|<|=)(.*)$");
    if (const QRegularExpressionMatch size = sizeWord.match(lower); size.hasMatch()) {
      // A folder fails every size word, even "size<1m", although its stored size is 0.
      if (row.IsFolder) return false;
      const QString op = size.captured(1);
      const std::int64_t bytes = PlainSize(size.captured(2));
      const bool holds = op == ">"    ? row.Size > bytes
                         : op == ">=" ? row.Size >= bytes
                         : op == "<"  ? row.Size < bytes
                         : op == "<=" ? row.Size <= bytes
                                      : row.Size == bytes;
      if (!holds) return false;
    } else if (lower.startsWith("ext:")) {
      // Only the part after the last dot counts, so "main7.tar.gz" has the extension "gz". A name
      // without a dot has an empty one, and since splitting the empty rest of "ext:" gives one
      // empty string, "ext:" keeps just the names with no extension or a trailing dot.
      const int dot = name.lastIndexOf('.');
      const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
      if (!lower.mid(4).split(',').contains(extension)) return false;
    } else if (word.contains('*') || word.contains('?')) {
      // Escaping comes first so that a dot in the mask stays a literal dot; the escaped wildcards
      // are then turned into patterns. "read?3*" becomes "read.3.*" and, matched against the whole
      // name without regard to case, keeps "READ13.txt" but not "READ3.txt".
      QString pattern = QRegularExpression::escape(word);
      pattern.replace("\\*", ".*").replace("\\?", ".");
      const QRegularExpression mask(QRegularExpression::anchoredPattern(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
      if (!mask.match(name).hasMatch()) return false;
    } else if (!path.toLower().contains(lower)) {
      // A plain word is looked for in the full path, not just the name, which is why "docs" finds
      // everything under /home/ann/Docs/.
      return false;
    }
  }
  return true;
}

// A key press as a keyboard gives it; keyClicks takes Latin-1 only.
void TypeCharacter(QWidget& widget, QChar c) {
  // Characters such as "ü" and "Ä" go as one event that carries them in its text, with no known
  // key code.
  if (c.unicode() < 0x80)
    QTest::keyClicks(&widget, QString(c));
  else
    QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Goes from shown row to list index to path, so a wrong mapping in the model shows up as a wrong
// name. The order of the result is the order on the screen.
QStringList ShownNames(const FoundFilesModel& model) {
  QStringList names;
  for (int row = 0; row < model.rowCount(); ++row)
    names << RowFullPath(model.List().Row(model.ListIndex(row)));
  return names;
}

// Reads the model's own unfiltered list, so the expected names follow sorting and removals, and
// comparing with ShownNames() checks order as well as content.
QStringList PlainNames(const FoundFilesModel& model, const QString& filterText) {
  QStringList names;
  for (const FoundFileRow& row : model.List().Rows())
    if (PlainKeeps(filterText, row)) names << RowFullPath(row);
  return names;
}

// Each text is typed letter by letter, so its beginnings are tested too. A new entry must be
// readable as a whole and must contain at least one word, because the test checks both after the
// last letter.
const char* const kFilterTexts[] = {
    "report",        "REPORT1",     "docs",         "ann/src/main",
    "müsik",         "ärger",       "*pdf",         "n*",
    "read?3*",       "size>1m",     "size<=10k",    "size>=2M size<3m",
    "ext:pdf",       "ext:gz,txt",  "ext:",         "ext:mp3 size>1m müsik",
    "notes ext:txt", "zzz-nothing", "data ext:cpp",
};

}  // namespace

// Each test builds its own model and box, the model first because the box is given a pointer to it
// and must go before it. The rows are read straight after setText() or a key press, with no wait,
// so the tests depend on the filter being applied at once.
class ListFilterBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void everyKeystrokeShowsWhatThePlainFilterKeeps() {
    FoundFilesModel model;
    model.AppendRows(FilterSampleRows(3000, 7));
    ListFilterBox box(&model);
    for (const char* text : kFilterTexts) {
      const QString typed = QString::fromUtf8(text);
      box.clear();
      // All rows must be back before the next text, so that no filter is carried over from the one
      // before.
      QCOMPARE(model.rowCount(), 3000);
      for (int length = 1; length <= typed.size(); ++length) {
        TypeCharacter(box, typed[length - 1]);
        const QString shown = typed.left(length);
        // Makes sure the key press really reached the box; otherwise the rows would be compared
        // under the wrong text.
        QCOMPARE(box.text(), shown);
        // Half-typed size words are left out until they can be read.
        const bool unreadable = !model.Filter().Unreadable.isEmpty();
        // For a half-typed word such as "size>" PlainSize() would answer 0, while the model leaves
        // the word out, so the two can't be compared there.
        if (!unreadable) QCOMPARE(ShownNames(model), PlainNames(model, shown));
      }
      // Without this check a text that stayed unreadable to the end would have its comparisons
      // skipped and still pass.
      QVERIFY2(model.Filter().Unreadable.isEmpty(), text);
      QVERIFY(model.IsFiltered());
    }
    // Esc empties the box and every row is back.
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(box.text(), QString());
    QVERIFY(!model.IsFiltered());
    QCOMPARE(model.rowCount(), 3000);
  }

  void unreadableWordsAreNamedAndLeftOut() {
    FoundFilesModel model;
    model.AppendRows(FilterSampleRows(200, 3));
    ListFilterBox box(&model);
    box.setText("size>lots ext:pdf");
    // The word is reported as it was typed, and the other word still filters: the rows must equal
    // those of "ext:pdf" alone.
    QCOMPARE(model.Filter().Unreadable, QStringList{"size>lots"});
    QVERIFY(box.toolTip().contains("size>lots"));
    QCOMPARE(ShownNames(model), PlainNames(model, "ext:pdf"));
    box.setText("ext:pdf");
    QVERIFY(!box.toolTip().contains("size>lots"));
  }

  void rowsThatArriveLaterKeepToTheFilter() {
    FoundFilesModel model;
    ListFilterBox box(&model);
    box.setText("ext:pdf report");
    // Created after setText(), so the spy records only the reports caused by arriving rows.
    QSignalSpy counts(&model, &FoundFilesModel::ShownCountChanged);
    std::vector<FoundFileRow> all = FilterSampleRows(2000, 11);
    // The row count must be a multiple of 500, since each batch takes a full 500 rows without
    // checking for the end.
    for (std::size_t first = 0; first < all.size(); first += 500) {
      std::vector<FoundFileRow> batch(all.begin() + first, all.begin() + first + 500);
      model.AppendRows(std::move(batch));
    }
    // The first late row passes both words, its upper-case extension included. The second has the
    // right extension but no "report" in its path, so it counts in the list's 2002 rows and stays
    // hidden.
    model.Append("/late/", MatchEntry("report-late.PDF", 10));
    model.Append("/late/", MatchEntry("other.pdf", 10));
    QCOMPARE(model.List().Count(), std::size_t{2002});
    QCOMPARE(ShownNames(model), PlainNames(model, "ext:pdf report"));
    QVERIFY(ShownNames(model).contains("/late/report-late.PDF"));
    QVERIFY(!counts.isEmpty());
    QCOMPARE(counts.last().at(0).toInt(), model.rowCount());
    QCOMPARE(counts.last().at(1).toInt(), 2002);
  }

  void sortingAFilteredListKeepsTheFilterAndTheSelection() {
    FoundFilesModel model;
    model.AppendRows(FilterSampleRows(1500, 5));
    ListFilterBox box(&model);
    box.setText("ext:txt,cpp");
    QItemSelectionModel selection(&model);
    QStringList chosen;
    // Needs at least eight shown rows. The paths are noted now because the row numbers lose their
    // meaning with the first sort.
    for (int row : {0, 3, 7}) {
      selection.select(model.index(row, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
      chosen << RowFullPath(model.List().Row(model.ListIndex(row)));
    }
    // Column 0 comes twice, so the list is also sorted the other way round. The selection must
    // survive all four sorts in turn, as it is never set again.
    for (int column : {0, 0, 2, 3}) {
      QVERIFY(model.ClickColumn(column, false));
      // The shown rows are the filter's rows in the list's new order.
      QCOMPARE(ShownNames(model), PlainNames(model, "ext:txt,cpp"));
      QStringList selected;
      for (const QModelIndex& index : selection.selectedRows())
        selected << RowFullPath(model.List().Row(model.ListIndex(index.row())));
      selected.sort();
      QStringList expected = chosen;
      expected.sort();
      // Equal names in one folder could swap places, so compare as sets of paths.
      QCOMPARE(selected.size(), expected.size());
      for (const QString& path : expected)
        QVERIFY(selected.contains(path));
    }
  }

  void removingAndRenamingRowsOfAFilteredList() {
    FoundFilesModel model;
    model.AppendRows(FilterSampleRows(1000, 9));
    ListFilterBox box(&model);
    box.setText("report");
    const int shownBefore = model.rowCount();
    QVERIFY(shownBefore > 10);
    // Two shown rows and one hidden row, by list index.
    std::vector<std::size_t> doomed = {model.ListIndex(2), model.ListIndex(5)};
    // ModelRow() is negative for a row the filter hides, so this finds the first hidden one. It
    // goes to the end of the list whatever its index, so RemoveRows() can be handed indexes out of
    // order.
    std::size_t hidden = 0;
    while (model.ModelRow(hidden) >= 0)
      ++hidden;
    doomed.push_back(hidden);
    // The rows after the removed ones, as they were, and as they should stay.
    QStringList expected;
    // Has to be built before the removal, which shifts the indexes of later rows.
    for (std::size_t index = 0; index < model.List().Count(); ++index)
      if (std::find(doomed.begin(), doomed.end(), index) == doomed.end())
        expected << RowFullPath(model.List().Row(index));
    model.RemoveRows(doomed);
    QCOMPARE(model.List().Count(), std::size_t{997});
    QStringList kept;
    for (const FoundFileRow& row : model.List().Rows())
      kept << RowFullPath(row);
    QCOMPARE(kept, expected);
    // Three rows leave the list, 1000 - 3 = 997, but only two of them were shown.
    QCOMPARE(model.rowCount(), shownBefore - 2);
    QCOMPARE(ShownNames(model), PlainNames(model, "report"));
    // A renamed row stays where it is even when the filter would drop it now.
    const std::size_t renamed = model.ListIndex(0);
    model.RenameRow(renamed, "renamed.bin");
    QCOMPARE(model.ModelRow(renamed), 0);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("renamed.bin"));
    // Clearing the box shows all rows again.
    box.clear();
    QCOMPARE(model.rowCount(), 997);
  }

  void aNewSearchKeepsTheFilterForItsRows() {
    FoundFilesModel model;
    ListFilterBox box(&model);
    model.AppendRows(FilterSampleRows(300, 1));
    box.setText("*.mp3");
    // Clear() empties the list but leaves the filter in place; the box is not touched again before
    // the next rows arrive.
    model.Clear(RowFormat{});
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.IsFiltered());
    model.AppendRows(FilterSampleRows(300, 2));
    QCOMPARE(ShownNames(model), PlainNames(model, "*.mp3"));
    // Shows that the filter really dropped rows; if all 300 were kept, the comparison above would
    // prove nothing.
    QVERIFY(model.rowCount() < 300);
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::ListFilterBoxTest)
#include "ListFilterBox_qtest.moc"
