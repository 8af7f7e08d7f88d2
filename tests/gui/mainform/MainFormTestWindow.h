// A main window for the offscreen tests, its folders and stores in a
// temporary home so that no test sees another's settings.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/mainform/MainForm.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix::testing {

// A portable window's environment with every folder under `base` (which
// ends in "/"): no restart, no first-run questions, a 1280x1024 screen.
inline MainFormEnvironment PortableEnvironment(const QString& base) {
  const TAppFolders folders = AppFoldersUnder(base);
  QDir().mkpath(folders.Portable);
  MainFormEnvironment environment;
  environment.Folders = folders;
  environment.Screen = ScreenSize{1280, 1024};
  environment.RestartApplication = [] {};
  environment.FirstRunOffers = false;
  return environment;
}

class MainFormTestHome {
 public:
  MainFormTestHome() {
    base_ = home_.path() + QLatin1Char('/');
    qputenv("XDG_CONFIG_HOME", (base_ + "xdg-config").toUtf8());
    qputenv("XDG_DATA_HOME", (base_ + "xdg-data").toUtf8());
    qputenv("HOME", home_.path().toUtf8());
  }

  const QString& Base() const { return base_; }

  // A shown window in portable mode on a screen of the given size; `fresh`
  // starts it without stored settings, else it finds what the last one saved.
  std::unique_ptr<TMainForm> MakeWindow(ScreenSize screen = ScreenSize{1280, 1024},
                                        bool fresh = true) {
    if (fresh) QDir(base_ + QStringLiteral("Config")).removeRecursively();
    MainFormEnvironment environment = PortableEnvironment(base_);
    environment.Screen = screen;
    auto window = std::make_unique<TMainForm>(environment);
    window->show();
    return window;
  }

 private:
  QTemporaryDir home_;
  QString base_;
};

// The lines a command writes to its standard output, as clean paths: the
// oracle (find, grep) that a search's rows are compared with.
inline QSet<QString> CommandLines(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  QSet<QString> lines;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    if (!line.isEmpty()) lines << QDir::cleanPath(QString::fromUtf8(line));
  }
  return lines;
}

// The application menu's entry `name`, after the menu has filled itself as
// it does before showing; null when there is none.
inline QAction* MenuEntry(TMainForm& window, const QString& name) {
  QMenu* menu = window.Ribbon().ApplicationMenu();
  emit menu->aboutToShow();
  for (QAction* action : menu->findChildren<QAction*>()) {
    if (action->objectName() == name) return action;
  }
  for (QAction* action : menu->actions()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

// The window's control `name`, warning (and answering null) when there is none.
template <typename T = QAbstractButton>
T* Find(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QLatin1String(name));
  if (!control) qWarning("no control %s", name);
  return control;
}

// Selects exactly the given rows of the result list, as clicks would.
inline void SelectRows(FoundFilesView& view, const QList<int>& rows) {
  view.clearSelection();
  for (int row : rows)
    view.selectionModel()->select(view.model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The window's found-files list and its rows, as the user sees them.
inline FoundFilesView& FoundList(QWidget& window) {
  auto* view = window.findChild<FoundFilesView*>(QStringLiteral("LV_FoundFiles"));
  if (!view) qFatal("no found-files list");
  return *view;
}
inline FoundFilesModel& FoundRows(QWidget& window) {
  return *static_cast<FoundFilesModel*>(FoundList(window).model());
}

// The window's ribbon.
inline RibbonWidget& RibbonOf(QWidget& window) {
  auto* ribbon = window.findChild<RibbonWidget*>(QStringLiteral("RibbonBar"));
  if (!ribbon) qFatal("no ribbon");
  return *ribbon;
}

}  // namespace trawlix::testing
