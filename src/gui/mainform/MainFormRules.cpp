// The main window's search-rules commands: New Search, Open, Save and Save
// As, the "Recent Rules" pane of the application menu and the menu's
// enabling each time it opens. Every command goes through the window's rules
// record; the file format and the recent list live in core/config.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include "core/config/RecentRules.h"
#include "core/search/SearchFormState.h"
#include "core/search/SpecialFolders.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

namespace {

// A button's caption without its mnemonic marks, as dialog titles and file
// names show it.
QString PlainCaption(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

// Menu entries show a path as it is, "&" included.
QString MenuText(QString text) {
  return text.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

QString TMainForm::NewSearchRulesFile() const {
  return NewSearchRulesPath(folders_.Rules, settings_.Language,
                            PlainCaption(commands_.NewSearch->text()));
}

void TMainForm::BuildRulesMenu(QMenu* menu, QAction* recentBefore) {
  recentRulesAnchor_ = recentBefore;
  QAction* entry = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("M_SearchRules")) entry = action;
  }
  if (entry) {
    // The same four commands as the quick-access bar.
    auto* rulesMenu = new QMenu(menu);
    rulesMenu->setObjectName(QStringLiteral("M_SearchRulesMenu"));
    const std::pair<QToolButton*, const char*> commands[] = {
        {commands_.NewSearch, "M_NewSearch"},
        {commands_.OpenRules, "M_OpenRules"},
        {commands_.SaveRules, "M_SaveRules"},
        {commands_.SaveRulesAs, "M_SaveRulesAs"}};
    for (const auto& [button, name] : commands) {
      QAction* action = rulesMenu->addAction(button->icon(), button->text());
      action->setObjectName(QLatin1String(name));
      connect(action, &QAction::triggered, button, &QToolButton::click);
    }
    entry->setMenu(rulesMenu);
  }
  connect(menu, &QMenu::aboutToShow, this, [this] { AppMenuPopup(); });
  RebuildRecentRulesPane();
}

void TMainForm::RebuildRecentRulesPane() {
  QMenu* menu = ribbon_->ApplicationMenu();
  for (QAction* action : recentRulesPane_) {
    menu->removeAction(action);
    action->deleteLater();
  }
  recentRulesPane_.clear();
  // Worded as the language has it: the pane is made again on every opening.
  QAction* header =
      menu->insertSection(recentRulesAnchor_, Translate(QStringLiteral("Recent Rules")));
  header->setObjectName(QStringLiteral("M_RecentRulesHeader"));
  recentRulesPane_ << header;
  for (const QString& path : recentRules_) {
    auto* action = new QAction(MenuText(path), menu);
    action->setObjectName(QStringLiteral("M_RecentRule"));
    action->setData(path);
    action->setEnabled(!IsSearchRunning());
    connect(action, &QAction::triggered, this, [this, path] { RecentRulesClick(path); });
    menu->insertAction(recentRulesAnchor_, action);
    recentRulesPane_ << action;
  }
}

void TMainForm::AppMenuPopup() {
  const bool idle = !IsSearchRunning();
  const bool hasRows = model_->rowCount() > 0;
  QMenu* menu = ribbon_->ApplicationMenu();
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    bool enabled = idle;
    if (name == QLatin1String("M_CopyList") || name == QLatin1String("M_ExportList")) {
      enabled = idle && hasRows;
    } else if (name.isEmpty() || name == QLatin1String("M_RecentRulesHeader") ||
               name == QLatin1String("M_CloseMenu")) {
      continue;
    }
    action->setEnabled(enabled);
  }
  // The "Print..." sub-menu.
  UpdatePrintMenu(idle && hasRows);
}

void TMainForm::LoadRecentRulesList() {
  LoadRecentRules(folders_.Config + QLatin1String(kRecentRulesFileName), NewSearchRulesFile(),
                  recentRules_);
  RebuildRecentRulesPane();
  // A file that lacks a section keeps what the form showed before it.
  CaptureRules();
}

void TMainForm::ApplyRules() {
  WriteSearchForm(SearchFormStateFromRules(rulesRecord_, ReadSearchForm()));
}

void TMainForm::CaptureRules() {
  rulesRecord_ = RulesFromSearchFormState(ReadSearchForm());
}

void TMainForm::SetCurrentRules(const QString& path) {
  currentRulesPath_ = path;
  documentName_ = RulesDocumentName(path);
  UpdateCaption();
  // A recent list that cannot be stored is only missed at the next start.
  ::trawlix::SetCurrentRules(recentRules_, path,
                             folders_.Config + QLatin1String(kRecentRulesFileName));
  RebuildRecentRulesPane();
}

void TMainForm::UpdateCaption() {
  const QString title = QStringLiteral("Trawlix");
  setWindowTitle(documentName_.isEmpty() ? title : documentName_ + QStringLiteral(" - ") + title);
}

void TMainForm::B_NewSearchClick() {
  if (IsSearchRunning()) return;
  rulesRecord_ = NewSearchRules(DefaultLocationText());
  const QString path = NewSearchRulesFile();
  // The language's rules folder is the program's own; a read-only install
  // only loses the file, never the fresh form.
  QDir().mkpath(QFileInfo(path).absolutePath());
  WriteRules(path, rulesRecord_);
  ApplyRules();
  SetCurrentRules(path);
  ribbon_->SelectTab(tabs_[TabSearch]);
}

namespace {

FileNameRequest RulesDialogRequest(bool save, const QString& title, const QString& folder,
                                   const QString& fileName) {
  FileNameRequest request;
  request.Save = save;
  request.Title = title;
  request.Folder = folder;
  request.FileName = fileName;
  request.DefaultExtension = QStringLiteral("rules");
  request.Filters = {Translate(QStringLiteral("Rules Files")) + QStringLiteral(" (*.rules)"),
                     Translate(QStringLiteral("All Files")) + QStringLiteral(" (*)")};
  return request;
}

}  // namespace

void TMainForm::B_OpenRulesClick() {
  if (IsSearchRunning()) return;
  DialogBusyScope busy;
  const QString folder = QFileInfo(NewSearchRulesFile()).absolutePath() + u'/';
  const std::optional<QString> chosen = AskFileName(
      this,
      RulesDialogRequest(false, PlainCaption(commands_.OpenRules->text()), folder, QString()));
  if (!chosen || chosen->isEmpty()) return;
  ReadRules(*chosen, rulesRecord_);
  ApplyRules();
  SetCurrentRules(*chosen);
  ribbon_->SelectTab(tabs_[TabSearch]);
}

void TMainForm::B_SaveRulesClick() {
  SaveRulesCommand(false);
}

void TMainForm::B_SaveRulesAsClick() {
  SaveRulesCommand(true);
}

void TMainForm::SaveRulesCommand(bool alwaysAsk) {
  if (IsSearchRunning()) return;
  DialogBusyScope busy;
  QToolButton* button = alwaysAsk ? commands_.SaveRulesAs : commands_.SaveRules;
  QString target = currentRulesPath_;
  if (alwaysAsk || target.isEmpty()) {
    const QString folder = QFileInfo(NewSearchRulesFile()).absolutePath() + u'/';
    const QString proposed =
        alwaysAsk ? QFileInfo(currentRulesPath_).fileName() : currentRulesPath_;
    const std::optional<QString> chosen =
        AskFileName(this, RulesDialogRequest(true, PlainCaption(button->text()), folder, proposed));
    if (!chosen || chosen->isEmpty()) return;
    target = *chosen;
  }
  if (QFileInfo::exists(target)) {
    const TaskMessageResult answer = WarningMessage(
        this, Translate(QStringLiteral("Please confirm:")),
        QFileInfo(target).fileName() + QStringLiteral("\r\r") +
            Translate(QStringLiteral("File Already Exists... Overwrite?")) + BodyEnding(),
        101, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")));
    if (!answer.Accepted) return;
  }
  CaptureRules();
  QString error;
  if (!WriteRules(target, rulesRecord_, &error)) {
    // A file that was never written does not become current: the caption and
    // the next "Save" keep pointing at the last file that holds these rules.
    ErrorMessage(this, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("The search rules could not be saved:")) +
                     QStringLiteral("\r\r") + target + QStringLiteral("\r") + error + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
    return;
  }
  SetCurrentRules(target);
}

void TMainForm::RecentRulesClick(const QString& path) {
  if (IsSearchRunning()) return;
  ReadRules(path, rulesRecord_);
  ApplyRules();
  SetCurrentRules(path);
  ribbon_->SelectTab(tabs_[TabSearch]);
}

}  // namespace trawlix
