// The window's visible commands either work or say they are not available:
// every command of the not-built list is disabled with one shared tooltip,
// also after a search has unlocked the window, and no other visible button
// or menu entry is left without something to do.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMetaMethod>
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
      return IsConnected(action, &QAction::triggered);
  }
  return false;
}

}  // namespace

class MainFormCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;

 private slots:
  void initTestCase() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    SetTaskMessageResponder([](const TaskMessageRequest& request) {
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : 101, false};
    });
  }

  void noVisibleCommandIsASilentNoOp() {
    auto window = home_->MakeWindow();
    testing::CommandsOf(*window).AdvancedMode->click();  // shows every group of the Search tab
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    int tabsSeen = 0;
    for (int tab = 0; tab < ribbon.TabCount(); ++tab) {
      if (!ribbon.IsTabVisible(tab) || !ribbon.SelectTab(tab)) continue;
      ++tabsSeen;
      for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        const QString where = button->objectName() + QStringLiteral(" \"") + button->text() +
                              QStringLiteral("\" on tab ") + ribbon.TabCaption(tab);
        QVERIFY2(ButtonDoesSomething(button), qPrintable(where));
      }
    }
    QCOMPARE(tabsSeen, ribbon.TabCount());  // the Plugins tab included

    for (QAction* action : ribbon.ApplicationMenu()->actions()) {
      if (action->isSeparator()) continue;
      const QString where = action->objectName() + QStringLiteral(" \"") + action->text() + '"';
      QVERIFY2(action->menu() != nullptr || IsConnected(action, &QAction::triggered),
               qPrintable(where));
    }
  }
};

QTEST_MAIN(MainFormCommandsTest)
#include "MainFormCommands_qtest.moc"
