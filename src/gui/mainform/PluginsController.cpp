// The Plugins tab: the plug-in list's rows and toggles, and its commands.
#include "gui/mainform/PluginsController.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>

#include "core/shell/PluginList.h"
#include "core/text/Translate.h"
#include "gui/shell/PluginsPageWidget.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// The list and the Smart Search box are used without a test and must be present, while a missing
// button is simply left unconnected. The list is filled last, when the connections already exist,
// so FillPluginList has to raise filling_ to keep its own ticks from being handled as the user's.
PluginsController::PluginsController(PluginsParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  connect(parts_.List, &PluginsPageWidget::Toggled, this,
          [this](int row, bool checked) { PluginToggled(row, checked); });
  // The built-in row shows the Smart Search box, however it is set: by the
  // settings, a rules file or a search mode. A tick in the row itself already
  // matches and needs no refill.
  connect(parts_.SmartBox, &QCheckBox::toggled, this, [this](bool on) {
    QTreeWidgetItem* builtIn = parts_.List->List()->topLevelItem(0);
    // There is no row before the first fill. The comparison also ends the round trip: a tick in
    // the row sets the box through PluginToggled, the box signals back here, and both already
    // agree.
    if (!builtIn || (builtIn->checkState(0) == Qt::Checked) == on) return;
    // Only the tick: the row keeps the words the language gave it.
    const bool wasFilling = filling_;
    // setCheckState makes the list report a toggle, which PluginToggled ignores while filling_ is
    // set. The earlier value is put back rather than false, so that a fill in progress keeps its
    // guard.
    filling_ = true;
    builtIn->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    filling_ = wasFilling;
  });
  const std::pair<QAbstractButton*, void (PluginsController::*)()> buttons[] = {
      {parts_.Add, &PluginsController::B_PluginAddClick},
      {parts_.Remove, &PluginsController::B_PluginRemoveClick},
      {parts_.Edit, &PluginsController::B_PluginEditClick},
      {parts_.New, &PluginsController::B_PluginNewClick}};
  for (const auto& [button, handler] : buttons) {
    if (button)
      connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
  FillPluginList();
}

// Rebuilds the whole list from the Smart Search box and the plug-in folder. The built-in entry
// must stay at row 0, because PluginToggled, the remove command and the constructor's handler all
// recognise it by that position. Its file name is empty, as it has no file behind it.
void PluginsController::FillPluginList() {
  const bool wasFilling = filling_;
  filling_ = true;
  QList<PluginRow> rows;
  const QCheckBox* smart = parts_.SmartBox;
  QString smartCaption = smart->text();
  // The box's caption may carry a keyboard mnemonic, which a list row would show as a plain
  // ampersand: "S&mart" becomes "Smart".
  smartCaption.remove(u'&');
  QString smartHint = smart->toolTip();
  if (smartHint.isEmpty())
    smartHint = Translate(QStringLiteral(
        "Finds a name from any part of it: wildcards are added around the typed text"));
  rows << PluginRow{smartCaption + u' ' + Translate(QStringLiteral("(Built In)")),
                    QStringLiteral("KVO"), smartHint, QString(), smart->isChecked()};
  for (const PluginDescriptor& plugin : ReadPluginDescriptors(parts_.PluginsFolder))
    rows << PluginRow{plugin.Name, plugin.Author, plugin.Description, plugin.FileName,
                      plugin.Enabled};
  parts_.List->SetRows(rows);
  filling_ = wasFilling;
}

// Row 0 passes its tick to the Smart Search box, and that box remains the source of the state. Any
// other row has its new state written at once under its plug-in's file name. Ticks set by the
// program and calls without a valid row are dropped first.
void PluginsController::PluginToggled(int row, bool checked) {
  if (filling_ || row < 0) return;
  if (row == 0) {
    parts_.SmartBox->setChecked(checked);
    return;
  }
  WritePluginEnabled(parts_.PluginsFolder, parts_.List->Row(row).FileName, checked);
}

void PluginsController::B_PluginNewClick() {
  InfoMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
              Translate(QStringLiteral("The plugins feature is currently under development")) +
                  BodyEnding(),
              kFirstButtonId, Translate(QStringLiteral("OK")));
}

void PluginsController::B_PluginEditClick() {
  B_PluginNewClick();
}

void PluginsController::B_PluginRemoveClick() {
  bool confirmed = true;
  QCheckBox* ask = parts_.WarnIfDelete;
  // When the box is missing or unticked, the question is skipped and counts as confirmed.
  if (ask && ask->isChecked()) {
    const TaskMessageResult answer = WarningMessage(
        parts_.Window, Translate(QStringLiteral("Please confirm:")),
        Translate(QStringLiteral("Do you really want to remove this Plugin?")) + BodyEnding(),
        kFirstButtonId + 1, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")),
        Translate(QStringLiteral("Do not show next time")));
    // The wish not to be asked again is kept whatever the answer was, so a No with the tick also
    // ends later questions.
    if (answer.VerificationChecked) ask->setChecked(false);
    confirmed = answer.Accepted;
  }
  if (confirmed && parts_.List->SelectedRow() == 0) {
    ErrorMessage(
        parts_.Window, Translate(QStringLiteral("Please Note:")),
        Translate(QStringLiteral("This is a built-in plugin and therefore can not be removed")) +
            BodyEnding(),
        kFirstButtonId, Translate(QStringLiteral("OK")));
  }
}

// Asks for a file, works out where it belongs in the plug-in folder, confirms an overwrite if
// needed and installs it. Cancelling, an empty name, a path that is not a file and a refused
// overwrite all end quietly, before the folder is made or anything is installed.
void PluginsController::B_PluginAddClick() {
  // The scope object lasts until the method returns, so the early returns end it just as the
  // normal way out does.
  DialogBusyScope busy;
  FileNameRequest request;
  request.Title = parts_.Add ? parts_.Add->text() : QString();
  request.Folder = parts_.PluginsFolder;
  request.DefaultExtension = QStringLiteral("txplug");
  request.Filters = {
      Translate(QStringLiteral("Trawlix Plugin Files")) + QStringLiteral(" (*.KVO.pas)"),
      Translate(QStringLiteral("All Files")) + QStringLiteral(" (*)")};
  const std::optional<QString> chosen = AskFileName(parts_.Window, request);
  if (!chosen || chosen->isEmpty()) return;
  const QString target = PluginInstallTarget(parts_.PluginsFolder, *chosen);
  // A name can be typed as well as picked, so it may point to nothing or to a folder.
  if (!QFileInfo(*chosen).isFile()) return;
  bool confirmed = true;
  QCheckBox* ask = parts_.WarnIfOverwrite;
  // The question needs both an existing target and a ticked box; with the box unticked or missing,
  // the installation goes ahead without asking.
  if (QFileInfo::exists(target) && ask && ask->isChecked()) {
    const TaskMessageResult answer = WarningMessage(
        parts_.Window, Translate(QStringLiteral("Please confirm:")),
        QFileInfo(target).fileName() + QStringLiteral("\r\r") +
            Translate(QStringLiteral("File Already Exists... Overwrite?")) + BodyEnding(),
        kFirstButtonId + 1, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")),
        Translate(QStringLiteral("Do not show next time")));
    if (answer.VerificationChecked) ask->setChecked(false);
    confirmed = answer.Accepted;
  }
  if (!confirmed) return;
  // The folder is made at the first installation; nothing ships in it.
  QDir().mkpath(parts_.PluginsFolder);
  // On success the list is read again before the message opens, so the new plug-in already has its
  // row behind it. On failure the list stays as it was.
  if (InstallPluginFile(*chosen, target)) {
    FillPluginList();
    WarningMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                   Translate(QStringLiteral("Plugin sucessfully installed")) + BodyEnding(),
                   kFirstButtonId, Translate(QStringLiteral("OK")));
  } else {
    // Where it should have gone, so that the user can check that folder.
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("Plugin installation failed")) + QStringLiteral("\r\r") +
                     QDir::toNativeSeparators(target) + BodyEnding(),
                 kFirstButtonId, Translate(QStringLiteral("OK")));
  }
}

}  // namespace trawlix
