// The excluded-paths tree on the offscreen platform: its items, the click
// rules, add and delete with the confirmation, and the store it keeps up to
// date, in both the registry and the portable mode.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// Works an ExcludeTreeWidget as a user would and checks the tree, the marks and the bytes in its
// store after each step. init gives every test a new temporary folder and a portable-mode widget;
// MakeWidget swaps in another widget on the same folder for the registry mode. Two responders
// replace the dialogs: one hands out the queued browseAnswers_, the other counts the questions and
// returns answer_. Both must be set before the click that leads to them, because the click asks at
// once.
class ExcludeTreeWidgetTest : public QObject {
  Q_OBJECT

 private:
  // Declared before widget_, so the folder outlives the widget that stores its paths there.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ExcludeTreeWidget> widget_;
  QStringList browseAnswers_;  // what the folder browser returns next
  int questions_ = 0;
  TaskMessageRequest lastQuestion_;
  // Given to every question until a test changes it; 100 is the first button and 101 the second.
  TaskMessageResponse answer_;

  QTreeWidget* Tree() const {
    return widget_->findChild<QTreeWidget*>(QStringLiteral("HTW_Exclude"));
  }
  QTreeWidgetItem* Top(int i) const { return Tree()->topLevelItem(i); }
  // The custom group is the last of the five top-level items. Tests look items up again after each
  // change and keep no pointers, since adding or deleting changes the tree.
  QTreeWidgetItem* Custom() const { return Top(4); }
  QByteArray IniBytes() const {
    QFile file(dir_->filePath(QStringLiteral("Trawlix_Excluded.ini")));
    // A missing file reads as empty, the same as a store with nothing in it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Add(const QString& folder) {
    // Queued before the click, because the browser responder takes its answer during the click.
    browseAnswers_.append(folder);
    widget_->findChild<QPushButton*>(QStringLiteral("B_AddPath"))->click();
  }
  // A click on a box, as the user makes it.
  static void Tick(QTreeWidgetItem* item, bool checked) {
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  }
  static bool Ticked(QTreeWidgetItem* item) { return item->checkState(0) == Qt::Checked; }
  // Clicks the delete symbol of an item and lets the queued delete run.
  void ClickDelete(QTreeWidgetItem* item) {
    // The delete symbol is a button placed in column 1 of the item's row; the custom group has one
    // too.
    auto* button = qobject_cast<QToolButton*>(Tree()->itemWidget(item, 1));
    QVERIFY(button);
    button->click();
    // The item is still in the tree when click returns; without this pass through the event loop
    // the counts that follow would be the old ones.
    QCoreApplication::processEvents();
  }

  void MakeWidget(bool portable) {
    widget_ = std::make_unique<ExcludeTreeWidget>();
    // The store has to be set before LoadCustomPaths, which reads from it. Both modes keep their
    // file in dir_, so nothing outside the test folder is touched.
    widget_->SetStore(portable, dir_->path() + QLatin1Char('/'),
                      dir_->filePath(QStringLiteral("registry.reg")).toStdString());
    widget_->LoadCustomPaths();
    widget_->SetExclusionsOn(true);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    browseAnswers_.clear();
    questions_ = 0;
    answer_ = TaskMessageResponse{};
    SetFolderBrowserResponder(
        [this](const FolderBrowserRequest& request) -> std::optional<QString> {
          // An answer is given only for the expected prompt; a different prompt or an empty queue
          // acts like a cancelled browser.
          if (request.Prompt != QStringLiteral("Select Path to exclude from search:") ||
              browseAnswers_.isEmpty())
            return std::nullopt;
          return browseAnswers_.takeFirst();
        });
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      ++questions_;
      lastQuestion_ = request;
      return answer_;
    });
    MakeWidget(true);
  }
  void cleanup() {
    widget_.reset();
    SetFolderBrowserResponder({});
    SetTaskMessageResponder({});
  }

  void treeHasTheGroupsInOrder() {
    QVERIFY(widget_->findChild<QLabel*>(QStringLiteral("L_Exclusion")));
    QCOMPARE(Tree()->topLevelItemCount(), 5);
    const int children[] = {3, 3, 1, 1, 0};
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(Top(i)->childCount(), children[i]);
      QVERIFY(Top(i)->isExpanded());
    }
    QCOMPARE(Top(0)->text(0), QStringLiteral("Documents"));
    QCOMPARE(Top(1)->child(2)->text(0), QStringLiteral("Caches"));
    QCOMPARE(Top(3)->text(0), QStringLiteral("System Programs (/usr)"));
    QCOMPARE(Top(3)->child(0)->text(0), QStringLiteral("System Libraries (/usr/lib)"));
    QCOMPARE(Custom()->text(0), QStringLiteral("Custom Paths"));

    // The interface language's captions replace the English ones.
    std::array<QString, kPredefinedFolderCount> captions;
    // The captions follow the tree from top to bottom, each group before its children. Group 0 and
    // its three children take F0 to F3, so group 1 shows F4; group 3 shows F10 and its child F11.
    for (int i = 0; i < kPredefinedFolderCount; ++i)
      captions[static_cast<std::size_t>(i)] = QStringLiteral("F%1").arg(i);
    widget_->SetFolderCaptions(captions);
    QCOMPARE(Top(1)->text(0), QStringLiteral("F4"));
    QCOMPARE(Top(3)->child(0)->text(0), QStringLiteral("F11"));
  }

  void folderClicksFollowTheGroupRule() {
    QSignalSpy changed(widget_.get(), &ExcludeTreeWidget::MarksChanged);
    // A group's box and its children's boxes exclude each other: ticking Desktop clears the group,
    // and ticking the group again clears Desktop. Each click gives one MarksChanged, although it
    // changes two boxes, hence three in all.
    Tick(Top(1), true);            // Documents and Settings
    Tick(Top(1)->child(0), true);  // Desktop
    QVERIFY(!Ticked(Top(1)));
    QCOMPARE(widget_->Marks(), (ExclusionMarks{.cbDeskt = true}));
    Tick(Top(1), true);
    QVERIFY(!Ticked(Top(1)->child(0)));
    QCOMPARE(widget_->Marks(), (ExclusionMarks{.cbDocsA = true}));
    QCOMPARE(changed.count(), 3);

    // Replaces the whole set of marks, so the group ticked above is cleared as well.
    widget_->SetMarks(ExclusionMarks{.cbMyPic = true, .cbWindo = true});
    QVERIFY(Ticked(Top(0)->child(2)));
    QVERIFY(Ticked(Top(3)));
    QVERIFY(!Ticked(Top(1)));
    QCOMPARE(changed.count(), 3);  // showing marks is no click
  }

  void addKeepsOneUntickedEntryPerPath() {
    Add(QStringLiteral("/srv/b"));
    Add(QStringLiteral("/srv/a"));
    Add(QStringLiteral("/srv/a"));  // already there unticked: stays one entry
    QCOMPARE(Custom()->childCount(), 2);
    QCOMPARE(Custom()->child(0)->text(0), QStringLiteral("/srv/a"));
    QVERIFY(!Ticked(Custom()->child(0)));
    // Entries are sorted by path and numbered from 0, so /srv/a comes first although it was added
    // second. The ending <!-0-> marks an unticked path and <!-1-> a ticked one.
    QCOMPARE(IniBytes(), QByteArray("[CustomExPath]\r\n0=/srv/a<!-0->\r\n1=/srv/b<!-0->\r\n\r\n"));

    // Ticked, the same folder added again is a second entry (the markers differ).
    Tick(Custom()->child(0), true);
    // The stored texts now differ in their marker, so both stay. The unticked one sorts first, and
    // /srv/b moves from number 1 to 2.
    Add(QStringLiteral("/srv/a"));
    QCOMPARE(Custom()->childCount(), 3);
    QCOMPARE(IniBytes(), QByteArray("[CustomExPath]\r\n0=/srv/a<!-0->\r\n1=/srv/a<!-1->\r\n"
                                    "2=/srv/b<!-0->\r\n\r\n"));

    // Cancelling the browser adds nothing, and a name the store cannot hold
    // back is refused.
    widget_->findChild<QPushButton*>(QStringLiteral("B_AddPath"))->click();
    answer_.Button = 100;
    // The name contains the text of a marker, so reading it back could not tell the path from its
    // mark. One question in total also shows that the cancelled browser before it reported
    // nothing.
    Add(QStringLiteral("/srv/odd<!-1->name"));
    QCOMPARE(Custom()->childCount(), 3);
    QCOMPARE(questions_, 1);  // the refusal is reported
  }

  void tickingAPathWritesItsMarkerAndTheGroupClearsThem() {
    for (const char* path : {"/x/one", "/x/two", "/x/three"})
      Add(QString::fromLatin1(path));
    QVERIFY(!widget_->AnyCustomEnabled());
    // Ticking does not reorder the entries, so the index stays good through the loop. The sorted
    // order is one, three, two.
    for (int i = 0; i < 3; ++i)
      Tick(Custom()->child(i), true);
    QVERIFY(widget_->AnyCustomEnabled());
    QCOMPARE(IniBytes(), QByteArray("[CustomExPath]\r\n0=/x/one<!-1->\r\n1=/x/three<!-1->\r\n"
                                    "2=/x/two<!-1->\r\n\r\n"));

    // The group's mark replaces the single ones: all three boxes are cleared and their markers in
    // the file go back to 0.
    Tick(Custom(), true);
    QVERIFY(widget_->Marks().cbCusto);
    for (int i = 0; i < 3; ++i)
      QVERIFY(!Ticked(Custom()->child(i)));
    QVERIFY(!widget_->AnyCustomEnabled());
    QVERIFY(!IniBytes().contains("<!-1->"));
    // The group's mark still keeps all three out of a search.
    QCOMPARE(BuildExcludedPathList(widget_->Marks(), SpecialFolders(), widget_->CustomPaths()),
             (QStringList{"/x/one", "/x/three", "/x/two"}));

    // The rule works the other way too: ticking one path takes the mark off the group.
    Tick(Custom()->child(1), true);
    QVERIFY(!widget_->Marks().cbCusto);
  }

  void anEmptyCustomGroupCannotBeTicked() {
    // With no path below it the group has nothing to exclude, so the tick is taken back.
    Tick(Custom(), true);
    QVERIFY(!Ticked(Custom()));
    QVERIFY(!widget_->Marks().cbCusto);
  }

  void deleteAsksAndHonoursDoNotShowAgain() {
    Add(QStringLiteral("/d/a"));
    Add(QStringLiteral("/d/b"));
    Add(QStringLiteral("/d/c"));
    QSignalSpy warnChanged(widget_.get(), &ExcludeTreeWidget::WarnIfDeleteCustomChanged);

    answer_.Button = 101;  // "No"
    ClickDelete(Custom()->child(0));
    QCOMPARE(questions_, 1);
    QCOMPARE(lastQuestion_.Instruction, QStringLiteral("Please confirm:"));
    QCOMPARE(lastQuestion_.Content,
             QStringLiteral("Do you really want to delete this custom path?\r\r/d/a"));
    // "No" is the default button, so confirming without reading deletes nothing.
    QCOMPARE(lastQuestion_.DefaultButton, 101);
    QCOMPARE(lastQuestion_.FirstButton, QStringLiteral("Yes"));
    QCOMPARE(lastQuestion_.SecondButton, QStringLiteral("No"));
    QCOMPARE(lastQuestion_.VerificationText, QStringLiteral("Do not show next time"));
    QCOMPARE(Custom()->childCount(), 3);

    answer_ = TaskMessageResponse{100, true};  // "Yes" and "Do not show next time"
    ClickDelete(Custom()->child(0));
    QCOMPARE(Custom()->childCount(), 2);
    QCOMPARE(Custom()->child(0)->text(0), QStringLiteral("/d/b"));
    QCOMPARE(warnChanged.count(), 1);
    QVERIFY(!widget_->WarnIfDeleteCustom());

    // With /d/a gone, child 1 is now /d/c, which leaves only /d/b in the file.
    ClickDelete(Custom()->child(1));
    QCOMPARE(questions_, 2);  // no question once the warning is off
    QCOMPARE(IniBytes(), QByteArray("[CustomExPath]\r\n0=/d/b<!-0->\r\n\r\n"));
  }

  void deletingEveryPathEmptiesTheStoreInBothModes() {
    for (bool portable : {true, false}) {
      MakeWidget(portable);
      // Set explicitly because a verification tick would switch the question off; the answer below
      // says "Yes" without that tick.
      widget_->SetWarnIfDeleteCustom(true);
      answer_ = TaskMessageResponse{100, false};
      Add(QStringLiteral("/e/a"));
      Add(QStringLiteral("/e/b"));
      // The group is ticked first to show that deleting its last paths also clears its mark.
      Tick(Custom(), true);
      QVERIFY(widget_->Marks().cbCusto);
      // The group's own delete symbol removes all its paths at once.
      ClickDelete(Custom());
      QCOMPARE(Custom()->childCount(), 0);
      QVERIFY(!widget_->Marks().cbCusto);
      QVERIFY(widget_->CustomPaths().empty());
      if (portable) {
        // The section heading must go as well, not just the values under it.
        QVERIFY(!IniBytes().contains("CustomExPath"));
      } else {
        QFile hive(dir_->filePath(QStringLiteral("registry.reg")));
        QVERIFY(hive.open(QIODevice::ReadOnly));
        QVERIFY(!hive.readAll().contains("CustomExPath"));
      }
      // Reading the store again finds nothing either.
      widget_->LoadCustomPaths();
      QCOMPARE(Custom()->childCount(), 0);
    }
  }

  void registryModeStoresEachPathAsAValue() {
    MakeWidget(false);
    Add(QStringLiteral("/r/b"));
    Add(QStringLiteral("/r/a"));
    // Sorted, child 1 is /r/b although it was added first.
    Tick(Custom()->child(1), true);
    QFile hive(dir_->filePath(QStringLiteral("registry.reg")));
    QVERIFY(hive.open(QIODevice::ReadOnly));
    const QByteArray bytes = hive.readAll();
    QVERIFY(bytes.contains("[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix\\CustomExPath]"));
    QVERIFY(bytes.contains("\"0\"=\"/r/a<!-0->\""));
    QVERIFY(bytes.contains("\"1\"=\"/r/b<!-1->\""));
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("Trawlix_Excluded.ini"))));

    // A second widget on the same store shows the same paths.
    ExcludeTreeWidget other;
    other.SetStore(false, QString(), dir_->filePath(QStringLiteral("registry.reg")).toStdString());
    other.LoadCustomPaths();
    QCOMPARE(other.CustomPaths(), (std::vector<CustomPath>{{"/r/a", false}, {"/r/b", true}}));
    QVERIFY(other.AnyCustomEnabled());
  }

  void theToggleDisablesTheAreaAndHidesTheIndicator() {
    widget_->SetMarks(ExclusionMarks{.cbMyDoc = true});
    widget_->SetExclusionsOn(false);
    QVERIFY(!Tree()->isEnabled());
    QVERIFY(!widget_->findChild<QPushButton*>(QStringLiteral("B_AddPath"))->isEnabled());
    QVERIFY(!widget_->ShowsIndicator());
    QCOMPARE(widget_->Marks(), (ExclusionMarks{.cbMyDoc = true}));  // marks keep their values
    widget_->SetExclusionsOn(true);
    QVERIFY(Tree()->isEnabled());
    QVERIFY(widget_->ShowsIndicator());
    // The indicator needs both the exclusions switched on and at least one mark; here they are on
    // with nothing marked.
    widget_->SetMarks({});
    QVERIFY(!widget_->ShowsIndicator());
  }

  void collapsedGroupsStayCollapsedAfterARebuild() {
    Top(2)->setExpanded(false);
    // Adding a path rebuilds the tree, which has to put back which groups were open; the collapsed
    // group 2 is the one to watch.
    Add(QStringLiteral("/c/a"));
    QVERIFY(!Top(2)->isExpanded());
    QVERIFY(Top(0)->isExpanded());
    QVERIFY(Custom()->isExpanded());
    QCOMPARE(Tree()->currentItem(), Custom());
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::ExcludeTreeWidgetTest)
#include "ExcludeTreeWidget_qtest.moc"
