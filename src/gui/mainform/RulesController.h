// The search-rules files of the main window: New Search, Open, Save and Save
// As, the current file named in the window's caption, and the "Recent Rules"
// pane of the application menu. It reaches the search form only through the
// two callbacks it is given; the file format and the recent list's storage
// live in core/config.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/config/RulesFile.h"
#include "core/search/SearchFormState.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace trawlix {

// What the controller needs from the window, given once at construction.
struct RulesControllerParts {
  // The dialogs' owner, whose title names the current rules file.
  QWidget* Window = nullptr;
  // The application menu: its "Search Rules..." entry gets the four commands
  // as a sub-menu, and the recent pane goes in just before `RecentBefore`.
  QMenu* ApplicationMenu = nullptr;
  QAction* SearchRulesEntry = nullptr;
  QAction* RecentBefore = nullptr;
  // The quick-access buttons; their captions title the file dialogs.
  QToolButton* NewSearch = nullptr;
  QToolButton* OpenRules = nullptr;
  QToolButton* SaveRules = nullptr;
  QToolButton* SaveRulesAs = nullptr;
  // The program's Rules folder (one folder per language below it) and its
  // Config folder (Options.ini holds the recent list), both ending in "/".
  QString RulesFolder;
  QString ConfigFolder;
  // The rules the program ships, one folder per language, ending in "/". When
  // the Rules folder is elsewhere (a read-only install), the user's folder of
  // a language is made with copies of these at its first use.
  QString ShippedRulesFolder;
  std::function<QString()> CurrentLanguage;
  // The rules commands do nothing while a search runs.
  std::function<bool()> SearchRunning;
  // The search form as a record, and back.
  std::function<SearchFormState()> ReadForm;
  std::function<void(const SearchFormState&)> WriteForm;
  // A rules file that was opened shows the Search tab.
  std::function<void()> ShowSearchTab;
  // "Compare with Last Run": the rules file is in the form again; search it
  // and compare the result with its last run.
  std::function<void(const QString& rulesPath)> CompareWithLastRun;
};

class RulesController : public QObject {
  Q_OBJECT

 public:
  explicit RulesController(RulesControllerParts parts, QObject* parent = nullptr);

  // The record every command goes through, the current file (empty until a
  // rules command ran) and the recent files, most recent first.
  const TRulesStruct& RulesRecord() const { return rulesRecord_; }
  const QString& CurrentRulesPath() const { return currentRulesPath_; }
  const QStringList& RecentRules() const { return recentRules_; }
  // The file "New Search" writes, for the current language.
  QString NewSearchRulesFile() const;

  // Reads the recent list from Options.ini, once the form shows its settings.
  void LoadRecentRulesList();
  // Makes the pane again, worded in the current language.
  void RebuildRecentRulesPane();

 public slots:
  void B_NewSearchClick();
  void B_OpenRulesClick();
  void B_SaveRulesClick();
  void B_SaveRulesAsClick();
  // A click on a "Recent Rules" entry of the application menu.
  void RecentRulesClick(const QString& path);
  // Opens the current rules file again and has its search compared with
  // its last run.
  void CompareWithLastRunClick();

 private:
  void BuildRulesMenu();
  // Opens a rules file into the form and makes it current; anything else is
  // refused with a message and changes nothing.
  bool OpenRulesFile(const QString& path);
  // The compare command is usable only for a saved rules file and no search.
  void UpdateCompareCommand();
  // Save and Save As: `alwaysAsk` shows the dialog even with a current file.
  void SaveRulesCommand(bool alwaysAsk);
  // The form from the record, and the record from the form.
  void ApplyRules();
  void CaptureRules();
  // Makes `path` the current rules file: caption, recent list, Options.ini.
  void SetCurrentRules(const QString& path);
  void UpdateCaption();
  QString RecentRulesFile() const;
  // The current language's rules folder, made (with the shipped rules) when
  // it is missing: where the rules dialogs open. Ends with "/".
  QString UserRulesFolder() const;

  RulesControllerParts parts_;
  TRulesStruct rulesRecord_;
  QString currentRulesPath_;
  QStringList recentRules_;
  QString documentName_;
  QList<QAction*> recentRulesPane_;
  QAction* compareCommand_ = nullptr;  // M_CompareLastRun
};

}  // namespace trawlix
