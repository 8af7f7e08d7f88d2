// The search-rules commands and the "Recent Rules" pane. Every command goes
// through the controller's rules record: opening reads a file into it and
// writes it to the form, saving reads the form into it and writes the file.
#include "gui/mainform/RulesController.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include "core/config/DialogStartFolders.h"
#include "core/config/RecentRules.h"
#include "core/config/RulesFileCheck.h"
#include "core/search/SpecialFolders.h"
#include "core/text/Translate.h"
#include "gui/widgets/FileNameDialog.h"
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

RulesController::RulesController(RulesControllerParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  connect(parts_.NewSearch, &QToolButton::clicked, this, [this] { B_NewSearchClick(); });
  connect(parts_.OpenRules, &QToolButton::clicked, this, [this] { B_OpenRulesClick(); });
  connect(parts_.SaveRules, &QToolButton::clicked, this, [this] { B_SaveRulesClick(); });
  connect(parts_.SaveRulesAs, &QToolButton::clicked, this, [this] { B_SaveRulesAsClick(); });
  BuildRulesMenu();
  RebuildRecentRulesPane();
}

QString RulesController::NewSearchRulesFile() const {
  return NewSearchRulesPath(parts_.RulesFolder, parts_.CurrentLanguage(),
                            PlainCaption(parts_.NewSearch->text()));
}

QString RulesController::RecentRulesFile() const {
  return parts_.ConfigFolder + QLatin1String(kRecentRulesFileName);
}

QString RulesController::UserRulesFolder() const {
  const QString folder = QFileInfo(NewSearchRulesFile()).absolutePath() + u'/';
  const QString language = QFileInfo(folder.chopped(1)).fileName();
  // A folder that cannot be made leaves the dialogs in the home folder.
  SeedUserRulesFolder(
      parts_.ShippedRulesFolder.isEmpty() ? QString() : parts_.ShippedRulesFolder + language + u'/',
      folder);
  return folder;
}

void RulesController::BuildRulesMenu() {
  // The same four commands as the quick-access bar.
  auto* rulesMenu = new QMenu(parts_.ApplicationMenu);
  rulesMenu->setObjectName(QStringLiteral("M_SearchRulesMenu"));
  const std::pair<QToolButton*, const char*> commands[] = {{parts_.NewSearch, "M_NewSearch"},
                                                           {parts_.OpenRules, "M_OpenRules"},
                                                           {parts_.SaveRules, "M_SaveRules"},
                                                           {parts_.SaveRulesAs, "M_SaveRulesAs"}};
  for (const auto& [button, name] : commands) {
    QAction* action = rulesMenu->addAction(button->icon(), button->text());
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, button, &QToolButton::click);
  }
  rulesMenu->addSeparator();
  // Its caption and hint come from the language file like the other entries'.
  compareCommand_ = rulesMenu->addAction(QStringLiteral("Compare with Last Run"));
  compareCommand_->setObjectName(QStringLiteral("M_CompareLastRun"));
  connect(compareCommand_, &QAction::triggered, this, [this] { CompareWithLastRunClick(); });
  rulesMenu->setToolTipsVisible(true);
  connect(rulesMenu, &QMenu::aboutToShow, this, [this] { UpdateCompareCommand(); });
  connect(parts_.ApplicationMenu, &QMenu::aboutToShow, this, [this] { UpdateCompareCommand(); });
  UpdateCompareCommand();
  parts_.SearchRulesEntry->setMenu(rulesMenu);
}

void RulesController::RebuildRecentRulesPane() {
  QMenu* menu = parts_.ApplicationMenu;
  for (QAction* action : recentRulesPane_) {
    menu->removeAction(action);
    action->deleteLater();
  }
  recentRulesPane_.clear();
  // Worded as the language has it: the pane is made again on every opening.
  QAction* header =
      menu->insertSection(parts_.RecentBefore, Translate(QStringLiteral("Recent Rules")));
  header->setObjectName(QStringLiteral("M_RecentRulesHeader"));
  recentRulesPane_ << header;
  const bool idle = !parts_.SearchRunning();
  for (const QString& path : recentRules_) {
    auto* action = new QAction(MenuText(path), menu);
    action->setObjectName(QStringLiteral("M_RecentRule"));
    action->setData(path);
    action->setEnabled(idle);
    connect(action, &QAction::triggered, this, [this, path] { RecentRulesClick(path); });
    menu->insertAction(parts_.RecentBefore, action);
    recentRulesPane_ << action;
  }
}

void RulesController::LoadRecentRulesList() {
  // The shipped "New Search" is offered on a first start, also where the
  // user's rules live apart from the program's.
  UserRulesFolder();
  LoadRecentRules(RecentRulesFile(), NewSearchRulesFile(), recentRules_);
  RebuildRecentRulesPane();
  // A file that lacks a section keeps what the form showed before it.
  CaptureRules();
}

void RulesController::ApplyRules() {
  parts_.WriteForm(SearchFormStateFromRules(rulesRecord_, parts_.ReadForm()));
}

void RulesController::CaptureRules() {
  rulesRecord_ = RulesFromSearchFormState(parts_.ReadForm());
}

void RulesController::SetCurrentRules(const QString& path) {
  currentRulesPath_ = path;
  documentName_ = RulesDocumentName(path);
  UpdateCaption();
  // A recent list that cannot be stored is only missed at the next start.
  ::trawlix::SetCurrentRules(recentRules_, path, RecentRulesFile());
  RebuildRecentRulesPane();
}

void RulesController::UpdateCaption() {
  const QString title = QStringLiteral("Trawlix");
  parts_.Window->setWindowTitle(
      documentName_.isEmpty() ? title : documentName_ + QStringLiteral(" - ") + title);
}

void RulesController::B_NewSearchClick() {
  if (parts_.SearchRunning()) return;
  rulesRecord_ = NewSearchRules(DefaultLocationText());
  const QString path = NewSearchRulesFile();
  // The language's rules folder is the program's own; a read-only install
  // only loses the file, never the fresh form.
  QDir().mkpath(QFileInfo(path).absolutePath());
  WriteRules(path, rulesRecord_);
  ApplyRules();
  SetCurrentRules(path);
  parts_.ShowSearchTab();
}

void RulesController::B_OpenRulesClick() {
  if (parts_.SearchRunning()) return;
  DialogBusyScope busy;
  const std::optional<QString> chosen =
      AskFileName(parts_.Window, RulesDialogRequest(false, PlainCaption(parts_.OpenRules->text()),
                                                    UserRulesFolder(), QString()));
  if (!chosen || chosen->isEmpty()) return;
  OpenRulesFile(*chosen);
}

bool RulesController::OpenRulesFile(const QString& path) {
  // A file with none of the rules sections (a picture, a settings file)
  // changes nothing, and must not become the file Save writes. One that is
  // not there yet, or empty, becomes current: Save then makes it.
  if (!MaySaveRulesOver(path)) {
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("This is not a search rules file:")) +
                     QStringLiteral("\r\r") + path + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
    return false;
  }
  ReadRules(path, rulesRecord_);
  ApplyRules();
  SetCurrentRules(path);
  parts_.ShowSearchTab();
  return true;
}

void RulesController::UpdateCompareCommand() {
  const bool saved = !currentRulesPath_.isEmpty() && QFileInfo(currentRulesPath_).isFile();
  const bool idle = !parts_.SearchRunning();
  compareCommand_->setEnabled(saved && idle && parts_.CompareWithLastRun);
  // A disabled command says what it waits for.
  compareCommand_->setToolTip(
      !saved  ? Translate(QStringLiteral("Open or save a search rules file first"))
      : !idle ? Translate(QStringLiteral("Wait until the search has finished"))
              : Translate(QStringLiteral(
                    "Search with the current rules file again and mark what is new or "
                    "changed since its last run")));
}

void RulesController::CompareWithLastRunClick() {
  UpdateCompareCommand();
  if (!compareCommand_->isEnabled()) return;
  // The saved file, not the form as edited since: the comparison is the file's.
  const QString path = currentRulesPath_;
  if (!OpenRulesFile(path)) return;
  parts_.CompareWithLastRun(path);
}

void RulesController::B_SaveRulesClick() {
  SaveRulesCommand(false);
}

void RulesController::B_SaveRulesAsClick() {
  SaveRulesCommand(true);
}

void RulesController::SaveRulesCommand(bool alwaysAsk) {
  if (parts_.SearchRunning()) return;
  DialogBusyScope busy;
  QToolButton* button = alwaysAsk ? parts_.SaveRulesAs : parts_.SaveRules;
  QString target = currentRulesPath_;
  if (alwaysAsk || target.isEmpty()) {
    // Save As starts at the current file, in its own folder; a first Save in
    // the user's rules folder.
    const std::optional<QString> chosen =
        AskFileName(parts_.Window, RulesDialogRequest(true, PlainCaption(button->text()),
                                                      UserRulesFolder(), currentRulesPath_));
    if (!chosen || chosen->isEmpty()) return;
    target = *chosen;
  }
  if (!MaySaveRulesOver(target)) {
    // Some other file: the rules sections must never be merged into it.
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("This is not a search rules file:")) +
                     QStringLiteral("\r\r") + target + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
    return;
  }
  if (QFileInfo::exists(target)) {
    const TaskMessageResult answer = WarningMessage(
        parts_.Window, Translate(QStringLiteral("Please confirm:")),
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
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("The search rules could not be saved:")) +
                     QStringLiteral("\r\r") + target + QStringLiteral("\r") + error + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
    return;
  }
  SetCurrentRules(target);
}

void RulesController::RecentRulesClick(const QString& path) {
  if (parts_.SearchRunning()) return;
  OpenRulesFile(path);
}

}  // namespace trawlix
