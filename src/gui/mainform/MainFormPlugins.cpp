// The main window's side of the plug-in list: the rows it shows (the built-in
// Smart Search first), check-box toggles written back, and the Plugins tab's
// commands. Removing asks and then leaves every file in place.
#include <QCheckBox>
#include <QFileInfo>
#include <QToolButton>

#include "core/shell/PluginList.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/shell/PluginsPageWidget.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

void TMainForm::FillPluginList() {
  // The previous value is put back at the end instead of plain false, so a call made during a
  // larger update does not switch the guard off early for its caller.
  const bool wasUpdating = updatingControls_;
  // While the flag is set, PluginToggled returns at once, so ticks set by filling the rows are not
  // taken for the user's and written back.
  updatingControls_ = true;
  QList<PluginRow> rows;
  const QCheckBox* smart = searchPage_->SmartBox();
  QString smartCaption = smart->text();
  // The mnemonic marker means nothing in a list row: a caption such as "S&mart" would show as
  // "Smart".
  smartCaption.remove(u'&');
  QString smartHint = smart->toolTip();
  // UpdatePatternControls gives the box a tool tip only while the file name is a regular
  // expression. The row then shows that reason, and otherwise this general description.
  if (smartHint.isEmpty())
    smartHint = Translate(QStringLiteral(
        "Finds a name from any part of it: wildcards are added around the typed text"));
  // This row must stay first and be the only one added before the loop: PluginToggled and
  // B_PluginRemoveClick recognise the built-in entry by row number 0. Its file name is empty
  // because no file stands behind it.
  rows << PluginRow{smartCaption + u' ' + Translate(QStringLiteral("(Built In)")),
                    QStringLiteral("KVO"), smartHint, QString(), true};
  for (const PluginDescriptor& plugin : ReadPluginDescriptors(folders_.Plugins))
    rows << PluginRow{plugin.Name, plugin.Author, plugin.Description, plugin.FileName,
                      plugin.Enabled};
  pluginList_->SetRows(rows);
  updatingControls_ = wasUpdating;
}

// Row 0 is passed on to the Smart Search box on the Search page, and a higher row is stored under
// its plug-in's file name in the plug-in folder. A negative row, meaning no row, is ignored.
void TMainForm::PluginToggled(int row, bool checked) {
  if (updatingControls_ || row < 0) return;
  if (row == 0) {
    searchPage_->SmartBox()->setChecked(checked);
    return;
  }
  WritePluginEnabled(folders_.Plugins, pluginList_->Row(row).FileName, checked);
}

void TMainForm::B_PluginNewClick() {
  InfoMessage(this, Translate(QStringLiteral("Please Note:")),
              Translate(QStringLiteral("The plugins feature is currently under development")) +
                  BodyEnding(),
              kFirstButtonId, Translate(QStringLiteral("OK")));
}

void TMainForm::B_PluginEditClick() {
  B_PluginNewClick();
}

// Without a warning box, or with it unticked, the question is skipped and counts as answered with
// yes. The built-in row is checked only after that, so its refusal also follows the question.
void TMainForm::B_PluginRemoveClick() {
  bool confirmed = true;
  QCheckBox* ask = setupPage_->WarnIfDeletePluginBox();
  if (ask && ask->isChecked()) {
    const TaskMessageResult answer = WarningMessage(
        this, Translate(QStringLiteral("Please confirm:")),
        Translate(QStringLiteral("Do you really want to remove this Plugin?")) + BodyEnding(),
        kFirstButtonId + 1, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")),
        Translate(QStringLiteral("Do not show next time")));
    // This follows the tick alone, so "Do not show next time" is remembered after a No as well.
    if (answer.VerificationChecked) ask->setChecked(false);
    confirmed = answer.Accepted;
  }
  if (confirmed && pluginList_->SelectedRow() == 0) {
    ErrorMessage(
        this, Translate(QStringLiteral("Please Note:")),
        Translate(QStringLiteral("This is a built-in plugin and therefore can not be removed")) +
            BodyEnding(),
        kFirstButtonId, Translate(QStringLiteral("OK")));
  }
}

// Cancelling the dialog, choosing something that is not a file, or declining to overwrite ends the
// command without a message. Only an attempted installation reports its result.
void TMainForm::B_PluginAddClick() {
  DialogBusyScope busy;
  FileNameRequest request;
  request.Title = commands_.PluginAdd->text();
  request.Folder = folders_.Plugins;
  request.DefaultExtension = QStringLiteral("txplug");
  request.Filters = {
      Translate(QStringLiteral("Trawlix Plugin Files")) + QStringLiteral(" (*.KVO.pas)"),
      Translate(QStringLiteral("All Files")) + QStringLiteral(" (*)")};
  const std::optional<QString> chosen = AskFileName(this, request);
  if (!chosen || chosen->isEmpty()) return;
  const QString target = PluginInstallTarget(folders_.Plugins, *chosen);
  // A folder or a typed name that does not exist stops here, before the user is asked about
  // overwriting anything.
  if (!QFileInfo(*chosen).isFile()) return;
  bool confirmed = true;
  QCheckBox* ask = setupPage_->WarnIfOverwritePluginBox();
  // The question needs both an existing target and a ticked warning box. With the box unticked an
  // existing file goes straight to InstallPluginFile.
  if (QFileInfo::exists(target) && ask && ask->isChecked()) {
    const TaskMessageResult answer = WarningMessage(
        this, Translate(QStringLiteral("Please confirm:")),
        QFileInfo(target).fileName() + QStringLiteral("\r\r") +
            Translate(QStringLiteral("File Already Exists... Overwrite?")) + BodyEnding(),
        kFirstButtonId + 1, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")),
        Translate(QStringLiteral("Do not show next time")));
    if (answer.VerificationChecked) ask->setChecked(false);
    confirmed = answer.Accepted;
  }
  if (!confirmed) return;
  if (InstallPluginFile(*chosen, target)) {
    WarningMessage(this, Translate(QStringLiteral("Please Note:")),
                   Translate(QStringLiteral("Plugin sucessfully installed")) + BodyEnding(),
                   kFirstButtonId, Translate(QStringLiteral("OK")));
  } else {
    ErrorMessage(this, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("Plugin installation failed")) + BodyEnding(),
                 kFirstButtonId, Translate(QStringLiteral("OK")));
  }
}

}  // namespace trawlix
