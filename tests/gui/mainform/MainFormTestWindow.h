// A main window for the offscreen tests, its folders and stores in a
// temporary home so that no test sees another's settings.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormCommands.h"
#include "gui/mainform/MainFormRibbon.h"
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
  // The folders of the windows this home makes.
  TAppFolders Folders() const { return AppFoldersUnder(base_); }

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

inline RibbonWidget& RibbonOf(QWidget& window);

// The application menu's entry `name`, after the menu has filled itself as
// it does before showing; null when there is none.
inline QAction* MenuEntry(TMainForm& window, const QString& name) {
  QMenu* menu = RibbonOf(window).ApplicationMenu();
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
// The message boxes on screen now, whoever opened them.
inline QList<QMessageBox*> VisibleMessageBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) boxes << box;
  }
  return boxes;
}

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

// The ribbon's index of `tab`, found by the tab's object name.
inline int TabOf(QWidget& window, TMainForm::Tab tab) {
  for (const RibbonTabEntry& entry : TMainForm::RibbonTable().Tabs) {
    if (entry.Id == tab) return RibbonOf(window).TabIndexOf(QLatin1String(entry.ObjectName));
  }
  qFatal("no such tab");
}

// The window's commands found by the object names the ribbon's table and the
// commands' record give them; the one nameless separator stays null.
inline MainFormCommands CommandsOf(QWidget& window) {
  MainFormCommands commands;
  const auto button = [&window](const char* name) {
    return window.findChild<QToolButton*>(QLatin1String(name));
  };
  const RibbonLayout& layout = TMainForm::RibbonTable();
  for (const RibbonTabEntry& tab : layout.Tabs) {
    for (const RibbonGroupEntry& group : tab.Groups) {
      if (group.Field)
        commands.*group.Field = window.findChild<RibbonGroup*>(QLatin1String(group.ObjectName));
      for (const RibbonCommandEntry& command : group.Commands)
        commands.*command.Field = button(command.ObjectName);
    }
  }
  for (const RibbonCommandEntry& command : layout.QuickAccess)
    commands.*command.Field = button(command.ObjectName);
  for (int i = 0; i < kColorSchemeCount; ++i)
    commands.Skins[i] = button(kSkinButtonNames[i]);
  commands.LanguageName = window.findChild<QLabel*>(QStringLiteral("L_Lang"));
  using C = MainFormCommands;
  const std::pair<QAction * C::*, const char*> actions[] = {{&C::SelectAll, "B_SelectAll"},
                                                            {&C::Open, "B_Execute"},
                                                            {&C::Explore, "B_Explore"},
                                                            {&C::Copy, "B_Save"},
                                                            {&C::Delete, "B_Delete"},
                                                            {&C::Rename, "B_Rename"},
                                                            {&C::Properties, "B_Properties"},
                                                            {&C::Options, "B_SetupOptions"},
                                                            {&C::Exit, "B_Exit"},
                                                            {&C::SearchRulesEntry, "M_SearchRules"},
                                                            {&C::CopyListEntry, "M_CopyList"},
                                                            {&C::ExportListEntry, "M_ExportList"},
                                                            {&C::PrintEntry, "M_Print"},
                                                            {&C::ManualEntry, "M_Manual"},
                                                            {&C::AboutEntry, "M_About"},
                                                            {&C::CloseMenuEntry, "M_CloseMenu"}};
  for (const auto& [field, name] : actions)
    commands.*field = window.findChild<QAction*>(QLatin1String(name));
  return commands;
}

}  // namespace trawlix::testing
