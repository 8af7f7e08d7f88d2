// Drag-out from the found-files list: a drag asks the window for its data,
// and no data starts no drag. (The offscreen platform ends a drag at once, so
// the copy-only drop and the right button's cancel are tried under X.)
#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include "gui/search/FoundFilesView.h"

using namespace trawlix;

class FoundFilesViewDragTest : public QObject {
  Q_OBJECT

  QStandardItemModel model_{3, 1};
  std::unique_ptr<FoundFilesView> view_;
  int dataCalls_ = 0;
  bool giveData_ = true;

  // Presses on row 0 and moves far enough to drag; `duringDrag` runs inside
  // the drag with the drag object, once the list's own handling is in place.
  void StartDrag(const std::function<void(QDrag*)>& duringDrag) {
    const QPoint start = view_->visualRect(model_.index(0, 0)).center();
    QTest::mousePress(view_->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The first move makes the list ready to drag, the next one starts it.
    QTest::mouseMove(view_->viewport(), start + QPoint(1, 1));
    QTimer::singleShot(0, view_.get(), [this, duringDrag] {
      QTimer::singleShot(0, view_.get(),
                         [this, duringDrag] { duringDrag(view_->findChild<QDrag*>()); });
    });
    QTest::mouseMove(view_->viewport(), start + QPoint(40, 40));
  }

 private slots:
  void init() {
    view_ = std::make_unique<FoundFilesView>();
    view_->setModel(&model_);
    dataCalls_ = 0;
    view_->DragData = [this]() -> QMimeData* {
      ++dataCalls_;
      if (!giveData_) return nullptr;
      auto* data = new QMimeData;
      data->setData(QStringLiteral("text/uri-list"), "file:///tmp/a\r\n");
      return data;
    };
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }
  void cleanup() { view_.reset(); }

  void aDragAsksTheWindowForItsData() {
    giveData_ = true;
    StartDrag([](QDrag*) {});
    QCOMPARE(dataCalls_, 1);
  }

  void noDataStartsNoDrag() {
    giveData_ = false;
    bool inDrag = true;
    bool called = false;
    StartDrag([&](QDrag* drag) {
      called = true;
      inDrag = drag != nullptr;
    });
    QTRY_VERIFY(called);
    QCOMPARE(dataCalls_, 1);
    QVERIFY(!inDrag);
  }
};

QTEST_MAIN(FoundFilesViewDragTest)
#include "FoundFilesViewDrag_qtest.moc"
