// The window's visible commands either work or say they are not available:
// every command of the not-built list is disabled with one shared tooltip,
// also after a search has unlocked the window, and no other visible button
// or menu entry is left without something to do.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

// QObject::isSignalConnected is protected; a pointer to it taken through a
// derived class may be called on any object.
struct SignalProbe : QObject {
  using QObject::isSignalConnected;
};

template <typename Signal>
bool IsConnected(const QObject* object, Signal signal) {
  return (object->*&SignalProbe::isSignalConnected)(QMetaMethod::fromSignal(signal));
}

// Whether a click on `button` does something: a handler, a menu, an action
// with a handler, or a state the search reads.
bool ButtonDoesSomething(const QAbstractButton* button) {
  if (button->isCheckable()) return true;
  if (IsConnected(button, &QAbstractButton::clicked) ||
      IsConnected(button, &QAbstractButton::pressed) ||
      IsConnected(button, &QAbstractButton::released)) {
    return true;
  }
  if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
    if (tool->menu()) return true;
    if (const QAction* action = tool->defaultAction())
      return IsNotBuiltYet(action) || IsConnected(action, &QAction::triggered);
  }
  return false;
}

}  // namespace

class MainFormCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;

  // Checks one unbuilt command, wherever it lives.
  static void CheckDisabledWithTooltip(TMainForm& window, const char* name) {
    const QString objectName = QLatin1String(name);
    const QString why = QStringLiteral("Not available yet");
    if (const int tab = window.Ribbon().TabIndexOf(objectName); tab >= 0) {
      QVERIFY2(!window.Ribbon().IsTabEnabled(tab), name);
      QCOMPARE(window.Ribbon().TabToolTip(tab), why);
      QVERIFY2(!window.Ribbon().SelectTab(tab), name);
    } else if (auto* action = window.findChild<QAction*>(objectName)) {
      QVERIFY2(!action->isEnabled(), name);
      QCOMPARE(action->toolTip(), why);
    } else {
      auto* widget = window.findChild<QWidget*>(objectName);
      QVERIFY2(widget, name);
      QVERIFY2(!widget->isEnabled(), name);
      QCOMPARE(widget->toolTip(), why);
    }
  }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    SetTaskMessageResponder([](const TaskMessageRequest& request) {
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : 101, false};
    });
  }

  void unbuiltCommandsStayDisabledWithOneTooltip() {
    auto window = home_->MakeWindow();
    for (const char* name : kNotBuiltYet)
      CheckDisabledWithTooltip(*window, name);

    // A search unlocks the window when it ends; the unbuilt commands stay off.
    const QString root = home_->Base() + QStringLiteral("tree/");
    QVERIFY(QDir().mkpath(root));
    QFile file(root + QStringLiteral("a.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB1"))->setEditText(QStringLiteral("*"));
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB4"))->setEditText(root);
    QSignalSpy started(window.get(), &TMainForm::SearchStarted);
    QSignalSpy finished(window.get(), &TMainForm::SearchFinished);
    window->Commands().Find->click();
    QVERIFY(finished.count() > 0 || finished.wait(60000));
    QCOMPARE(started.count(), 1);
    QVERIFY(window->FoundFiles().rowCount() >= 1);
    for (const char* name : kNotBuiltYet)
      CheckDisabledWithTooltip(*window, name);
  }

  void noVisibleCommandIsASilentNoOp() {
    auto window = home_->MakeWindow();
    window->Commands().AdvancedMode->click();  // shows every group of the Search tab
    RibbonWidget& ribbon = window->Ribbon();
    int tabsSeen = 0;
    for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
      if (!ribbon.IsTabVisible(tab) || !ribbon.SelectTab(tab)) continue;
      ++tabsSeen;
      for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        const QString where = button->objectName() + QStringLiteral(" \"") + button->text() +
                              QStringLiteral("\" on tab ") + ribbon.TabCaption(tab);
        if (IsNotBuiltYet(button)) {
          QVERIFY2(!button->isEnabled(), qPrintable(where));
          continue;
        }
        QVERIFY2(ButtonDoesSomething(button), qPrintable(where));
      }
    }
    QCOMPARE(tabsSeen, ribbon.TabCount());  // the Plugins tab included

    for (QAction* action : ribbon.ApplicationMenu()->actions()) {
      if (action->isSeparator()) continue;
      const QString where = action->objectName() + QStringLiteral(" \"") + action->text() + '"';
      if (IsNotBuiltYet(action)) {
        QVERIFY2(!action->isEnabled(), qPrintable(where));
      } else {
        QVERIFY2(IsConnected(action, &QAction::triggered), qPrintable(where));
      }
    }
  }
};

QTEST_MAIN(MainFormCommandsTest)
#include "MainFormCommands_qtest.moc"
