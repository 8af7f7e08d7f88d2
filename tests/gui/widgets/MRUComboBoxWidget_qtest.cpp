// The recent-entries combo box: its items and text mirror the list, picks and
// Enter move entries up, the key filter, and the stores through real files.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "gui/widgets/MRUComboBoxWidget.h"

using trawlix::TMRUComboBox;

namespace {

// Treats the combo box as a visible copy of a list kept newest first, and compares its rows, text
// and current index with that list after adds, picks, Enter and changes of the maximum. Cases that
// send keys or open the drop-down show the box first, and where focus matters they wait until the
// window is exposed. Signal handlers in some cases read the box while it is emitting, which fixes
// the order of mirroring and reporting. The store cases save from one box and load into a fresh
// one, so only the file links the two.
QStringList ItemsOf(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
    items.append(box.itemText(i));
  return items;
}

// Each new text goes to the top, so the last one given ends up first: adding c, b, a yields the
// rows a, b, c.
void AddAll(TMRUComboBox& box, const QStringList& texts) {
  for (const QString& text : texts)
    box.AddItem(text);
}

}  // namespace

class MRUComboBoxWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  void startsAsAnEmptyEditableBoxWithoutCompleter() {
    TMRUComboBox box;
    QVERIFY(box.isEditable());
    // With any other policy QComboBox would insert the typed text by itself on Enter, next to the
    // entry the list adds.
    QCOMPARE(box.insertPolicy(), QComboBox::NoInsert);
    // Qt gives an editable combo box a completer of its own, so a null pointer here shows that it
    // was removed.
    QVERIFY(box.completer() == nullptr);
    QVERIFY(!box.AutoComplete());
    QCOMPARE(box.Maximum(), std::uint8_t{5});
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.currentText(), QString());
    box.SetAutoComplete(true);
    QVERIFY(box.completer() != nullptr);
    box.SetAutoComplete(false);
    QVERIFY(box.completer() == nullptr);
  }

  void itemsMirrorTheList_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    // Receives 17 texts, "1" to "17". Reversed they run from 17 down to 1, and removing the last,
    // "1", leaves the 16 newest in the order the box should show.
    QStringList sixteen;
    for (int i = 1; i <= 17; ++i)
      sixteen.append(QString::number(i));
    QStringList expected = sixteen;
    std::reverse(expected.begin(), expected.end());
    expected.removeLast();
    QTest::newRow("17th entry drops the oldest") << 16 << sixteen << expected << "17";
    // After two adds the list is b, *.TXT. The third text matches *.TXT when case is ignored, so
    // that entry moves up with its stored spelling and no third row appears.
    QTest::newRow("other case moves up in stored case")
        << 16 << QStringList{"*.TXT", "b", "*.txt"} << QStringList{"*.TXT", "b"} << "*.TXT";
    QTest::newRow("empty text adds nothing")
        << 16 << QStringList{"a", ""} << QStringList{"a"} << "a";
  }
  void itemsMirrorTheList() {
    QFETCH(int, maximum);
    QFETCH(QStringList, adds);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    TMRUComboBox box;
    box.SetMaximum(static_cast<std::uint8_t>(maximum));
    AddAll(box, adds);
    QCOMPARE(ItemsOf(box), items);
    QCOMPARE(box.List().Items(), items);
    QCOMPARE(box.currentText(), text);
    QCOMPARE(box.currentIndex(), 0);
  }

  void addRaisesAddedOnlyForNewEntriesAndSelectedAfterMirroring() {
    TMRUComboBox box;
    QStringList seen;
    connect(&box, &TMRUComboBox::Added, [&](const QString& t) { seen << "added:" + t; });
    connect(&box, &TMRUComboBox::Selected, [&](const QString& t) {
      // By the time the owner hears of it, the box already shows the entry.
      seen << "selected:" + t + "/" + box.currentText() + "/" + box.itemText(0);
    });
    // "A" matches the stored "a", so it raises Selected alone, without Added, and reports the
    // stored spelling. That makes five signals for three adds.
    AddAll(box, {"a", "b", "A"});
    QCOMPARE(seen, (QStringList{"added:a", "selected:a/a/a", "added:b", "selected:b/b/b",
                                "selected:a/a/a"}));
  }

  void pickingTheThirdEntryMakesItFirstAtOnce() {
    TMRUComboBox box;
    box.show();
    AddAll(box, {"c", "b", "a"});  // a, b, c
    // Created after the adds, because those raise Selected as well and would spoil the count of
    // one.
    QSignalSpy selected(&box, &TMRUComboBox::Selected);
    // What a click in the drop-down does: the base sets the index, then activated.
    box.setCurrentIndex(2);
    emit box.activated(2);
    QCOMPARE(ItemsOf(box), (QStringList{"c", "a", "b"}));
    QCOMPARE(box.List().Items(), (QStringList{"c", "a", "b"}));
    QCOMPARE(box.currentText(), QString("c"));
    // The picked row was 2, but its entry now sits in row 0 and the index has to follow it.
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QString("c"));
  }

  void pickingThroughThePopupMovesTheEntryUp() {
    TMRUComboBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    AddAll(box, {"c", "b", "a"});
    box.showPopup();
    QAbstractItemView* view = box.view();
    QTRY_VERIFY(view->isVisible());
    // This only highlights the third row. The Return key then makes the box emit activated by
    // itself, unlike the previous case, which emits it by hand.
    view->setCurrentIndex(box.model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(ItemsOf(box), (QStringList{"c", "a", "b"}));
    QCOMPARE(box.currentText(), QString("c"));
  }

  // Rows as tall as a line of text plus room around it, and every row, the
  // last one too, wholly inside the open list, whether it shows all entries
  // or scrolls past its visible maximum.
  void theOpenListShowsWholeRoomyRows_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("maximum");
    QTest::newRow("six of sixteen") << 6 << 16;
    QTest::newRow("sixteen of sixteen") << 16 << 16;
  }

  void theOpenListShowsWholeRoomyRows() {
    QFETCH(int, entries);
    QFETCH(int, maximum);
    TMRUComboBox box;
    box.SetMaximum(static_cast<std::uint8_t>(maximum));
    box.resize(300, box.sizeHint().height());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Adding from the highest number down leaves entry 1 in the top row.
    for (int i = entries; i > 0; --i)
      box.AddItem(QStringLiteral("entry %1 gjpqy").arg(i));
    box.showPopup();
    QAbstractItemView* view = box.view();
    QTRY_VERIFY(view->isVisible());
    const int lineHeight = view->fontMetrics().height();
    // Only rows visible without scrolling are checked. With room for ten rows, for instance,
    // sixteen entries would check rows 0 to 9.
    const int shown = std::min(entries, box.maxVisibleItems());
    for (int row = 0; row < shown; ++row) {
      const QRect rect = view->visualRect(box.model()->index(row, 0));
      QVERIFY2(rect.height() >= lineHeight + 6,
               qPrintable(QStringLiteral("row %1: %2 pixels for a %3-pixel line")
                              .arg(row)
                              .arg(rect.height())
                              .arg(lineHeight)));
      // visualRect is given in viewport coordinates, so it is compared with the viewport's
      // rectangle and not with the view's own, which includes the frame.
      QVERIFY2(view->viewport()->rect().contains(rect),
               qPrintable(QStringLiteral("row %1 is cut off").arg(row)));
    }
    box.hidePopup();
  }

  void enterAddsTheTypedTextThenReportsEnter() {
    TMRUComboBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    box.setFocus();
    AddAll(box, {"old"});
    // The add left "old" in the edit field; without clearing it, the typed letters would join that
    // text.
    box.lineEdit()->clear();
    QStringList listAtEnter;
    // Copies the list while the signal is being emitted, which proves that the entry was stored
    // before the owner is told about Enter.
    connect(&box, &TMRUComboBox::EnterPressed, [&] { listAtEnter = box.List().Items(); });
    QTest::keyClicks(&box, "new");
    QCOMPARE(box.currentText(), QString("new"));
    QCOMPARE(box.count(), 1);  // typing alone adds nothing
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(listAtEnter, (QStringList{"new", "old"}));
    QCOMPARE(ItemsOf(box), (QStringList{"new", "old"}));
    QCOMPARE(box.currentText(), QString("new"));

    // Enter with another case of an existing entry shows the stored case.
    box.lineEdit()->setText("OLD");
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(ItemsOf(box), (QStringList{"old", "new"}));
    QCOMPARE(box.currentText(), QString("old"));
  }

  void aCaseSensitiveListKeepsTheTypedSpelling() {
    TMRUComboBox box;
    // Set before completion is switched on, so the new completer can take over the list's setting,
    // as the next check expects.
    box.List().CaseSensitive = true;
    box.SetAutoComplete(true);
    QCOMPARE(box.completer()->caseSensitivity(), Qt::CaseSensitive);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.AddItem("/data/photos");
    box.lineEdit()->setText("/data/Photos");
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(box.currentText(), QString("/data/Photos"));
    // The two spellings differ only in P and p, so a case-sensitive list holds both, the newer
    // first.
    QCOMPARE(ItemsOf(box), (QStringList{"/data/Photos", "/data/photos"}));
  }

  void keyFilterDropsAndChangesCharacters() {
    TMRUComboBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    // An empty result drops the character; any other result is typed in its place.
    box.KeyFilter = [](QChar c) -> std::optional<QChar> {
      if (c == u'x' || c == QChar(0x1B)) return std::nullopt;
      if (c >= u'a' && c <= u'f') return c.toUpper();
      return c;
    };
    QTest::keyClicks(&box, "axbz9");
    // Traced: a becomes A, x is dropped, b becomes B, and z and 9 pass unchanged.
    QCOMPARE(box.currentText(), QString("ABz9"));
    // Backspace is a character too, and passes this filter.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.currentText(), QString("ABz"));
    // A dropped Esc is left to the window instead of being eaten by the box.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    QApplication::sendEvent(&box, &escape);
    QVERIFY(!escape.isAccepted());
    QCOMPARE(box.currentText(), QString("ABz"));
    // Shortcuts are commands, not typed characters: select all still works.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box.lineEdit()->selectedText(), QString("ABz"));
  }

  void leavingTheBoxIsReportedButOpeningItsListIsNot() {
    QWidget window;
    auto* box = new TMRUComboBox(&window);
    auto* other = new QLineEdit(&window);
    // QComboBox opens no popup while it has no items, so without this entry showPopup below would
    // test nothing.
    box->AddItem("a");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Starts only once the box has the focus, so that just the later focus changes are counted.
    QSignalSpy left(box, &TMRUComboBox::Left);
    box->showPopup();
    box->hidePopup();
    QCOMPARE(left.count(), 0);
    // Takes the focus back in case the closed popup left it elsewhere, so that the move to the
    // other field is a real departure.
    box->setFocus();
    other->setFocus();
    QTRY_COMPARE(left.count(), 1);
  }

  void mirroringKeepsTheTypedTextAndCursor() {
    TMRUComboBox box;
    AddAll(box, {"1", "2", "3", "4"});
    box.lineEdit()->setText("typing");
    box.lineEdit()->setCursorPosition(3);
    // Cuts 4, 3, 2, 1 down to 4, 3. The rows change, but neither the unfinished text nor the
    // cursor may move.
    box.SetMaximum(2);
    QCOMPARE(ItemsOf(box), (QStringList{"4", "3"}));
    QCOMPARE(box.currentText(), QString("typing"));
    QCOMPARE(box.lineEdit()->cursorPosition(), 3);
    // Selects three characters from position 1 of "typing", which is "ypi"; the refresh must keep
    // the selection as well.
    box.lineEdit()->setSelection(1, 3);
    box.RefreshFromList();
    QCOMPARE(box.lineEdit()->selectedText(), QString("ypi"));
    // An empty text adds nothing and keeps what is typed.
    QSignalSpy changed(&box, &QComboBox::editTextChanged);
    box.AddItem(QString());
    QCOMPARE(box.currentText(), QString("typing"));
    // Comparing the text alone would miss a change that was put back at once; the signal count
    // would not.
    QCOMPARE(changed.count(), 0);
  }

  void loweringMaximumCutsRaisingOrZeroDoesNot() {
    TMRUComboBox box;
    // Zero means no limit: all seven entries stay, although a new box starts with a maximum of 5.
    box.SetMaximum(0);
    AddAll(box, {"1", "2", "3", "4", "5", "6", "7"});
    QCOMPARE(box.count(), 7);
    box.SetMaximum(3);
    QCOMPARE(ItemsOf(box), (QStringList{"7", "6", "5"}));
    // Neither a higher limit nor none brings back the four entries already cut.
    box.SetMaximum(10);
    box.SetMaximum(0);
    QCOMPARE(box.count(), 3);
  }

  void iniStoreRoundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("Trawlix_MRU.ini");
    TMRUComboBox saved;
    // The flag true selects an ini file, placed in the given directory; the registry case below
    // passes false and a hive path instead.
    trawlix::UseSearchBoxStore(saved.List(), "MRU_File_Name", true, dir.path(), {});
    AddAll(saved, {"*.cpp", "*.h", "*.TXT"});
    QVERIFY(saved.SaveItems());
    QVERIFY(QFile::exists(file));

    TMRUComboBox loaded;
    trawlix::UseSearchBoxStore(loaded.List(), "MRU_File_Name", true, dir.path(), {});
    // Connected before LoadItems, since loading itself reports the selected entry. Only the
    // presence of the signal is checked, not how often it comes.
    QSignalSpy selected(&loaded, &TMRUComboBox::Selected);
    QVERIFY(loaded.LoadItems());
    QCOMPARE(ItemsOf(loaded), (QStringList{"*.TXT", "*.h", "*.cpp"}));
    QCOMPARE(loaded.currentText(), QString("*.TXT"));
    QVERIFY(selected.count() > 0);

    TMRUComboBox missing;
    // The directory does not exist, so loading must return false and leave the box empty.
    trawlix::UseSearchBoxStore(missing.List(), "MRU_File_Name", true, dir.filePath("nowhere"), {});
    QVERIFY(!missing.LoadItems());
    QCOMPARE(missing.count(), 0);
  }

  void registryStoreRoundTripKeepsBoxesApart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string hive = dir.filePath("registry.reg").toStdString();
    TMRUComboBox names;
    TMRUComboBox places;
    trawlix::UseSearchBoxStore(names.List(), "MRU_File_Name", false, {}, hive);
    // Both boxes write to the same hive file and differ only in the name passed here.
    trawlix::UseSearchBoxStore(places.List(), "MRU_Location", false, {}, hive);
    AddAll(names, {"a*", "b*"});
    AddAll(places, {"/tmp/", "/home/\u00e9t\u00e9/"});
    QVERIFY(names.SaveItems());
    // Both saves happen before either load. If the second replaced the first, the names would come
    // back wrong.
    QVERIFY(places.SaveItems());

    TMRUComboBox names2;
    TMRUComboBox places2;
    trawlix::UseSearchBoxStore(names2.List(), "MRU_File_Name", false, {}, hive);
    trawlix::UseSearchBoxStore(places2.List(), "MRU_Location", false, {}, hive);
    QVERIFY(names2.LoadItems());
    QVERIFY(places2.LoadItems());
    QCOMPARE(ItemsOf(names2), (QStringList{"b*", "a*"}));
    // The accented letters have to survive the trip through the file unchanged, and the order
    // stays newest first.
    QCOMPARE(ItemsOf(places2), (QStringList{"/home/\u00e9t\u00e9/", "/tmp/"}));
    QCOMPARE(places2.currentText(), QString("/home/\u00e9t\u00e9/"));
  }
};

QTEST_MAIN(MRUComboBoxWidgetTest)
#include "MRUComboBoxWidget_qtest.moc"
