// The main window's side of the update check: the "Check for Updates"
// command, the automatic check some 26 seconds after a normal start, and the
// three answers shown from the one-second timer once no search runs.
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "core/config/IniFile.h"
#include "core/shell/UpdateProtocol.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/shell/InternetThread.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

namespace {

// The new-features wizard holds the automatic check while it is shown.
bool WizardVisible() {
  // The wizard is found by its object name among the top-level windows, so renaming it would
  // silently lift the hold. One that exists but is hidden does not count.
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("WizardForm") && window->isVisible()) return true;
  }
  return false;
}

}  // namespace

// This only raises a flag; the check itself starts later from UpdateCheckTick. The comparison
// ignores case but looks at the first argument alone: "AUTO" in front suppresses the check, "auto"
// in second place does not.
void TMainForm::ScheduleStartupUpdateCheck(const QStringList& arguments) {
  const bool autoStart =
      !arguments.isEmpty() && arguments.front().toLower() == QLatin1String("auto");
  if (!autoStart && setupPage_->CheckUpdatesBox()->isChecked()) updateTiming_.CheckAtStart = true;
}

// The file is read anew at each call. The folder and file name are joined without a separator, so
// folders_.Config has to end with one. A key that is present but empty falls back to the default
// host as well.
QString TMainForm::UpdateServerHost() const {
  const IniFile options(folders_.Config + QStringLiteral("Options.ini"));
  const QString host = options.ReadString(QStringLiteral("Update"), QStringLiteral("ServerHost"),
                                          QLatin1String(kDefaultUpdateServerHost));
  return host.isEmpty() ? QLatin1String(kDefaultUpdateServerHost) : host;
}

// A query set here replaces TInternetThread's own connection test; an empty function brings that
// test back.
void TMainForm::SetInternetConnectedQuery(std::function<bool()> query) {
  internetConnected_ = std::move(query);
}

void TMainForm::B_CheckClick() {
  updateTiming_.CheckOnDemand();
  StartUpdateCheck();
}

// Returns silently without a connection or while a check is running. Running and the greyed
// command stay set until ShowUpdateAnswer resets them. The answer is merely stored here, and
// UpdateCheckTick shows it later; with the window as the connection's context, nothing is
// delivered once the window is destroyed.
void TMainForm::StartUpdateCheck() {
  const bool connected =
      internetConnected_ ? internetConnected_() : TInternetThread::InternetConnected();
  if (!connected || updateTiming_.Running) return;
  updateTiming_.Running = true;
  commands_.CheckUpdates->setEnabled(false);
  auto* thread = new TInternetThread(VersionFileUrl(UpdateServerHost()));
  connect(thread, &TInternetThread::Answered, this,
          [this](const QStringList& lines) { updateAnswer_ = lines; });
  thread->start();
}

// Starting a check and showing an answer are separate steps of one tick. The blockers go into the
// decision to start; a stored answer does not look at them and waits just for the Find command to
// be enabled.
void TMainForm::UpdateCheckTick() {
  UpdateTickBlockers blockers;
  blockers.DialogBusy = DialogBusy();
  blockers.MenuOpen = ribbon_->ApplicationMenu() && ribbon_->ApplicationMenu()->isVisible();
  blockers.WizardVisible = WizardVisible();
  if (updateTiming_.TickStartsCheck(blockers, timer1_->interval())) StartUpdateCheck();
  // An answer waits while a search runs.
  if (!updateAnswer_.isEmpty() && commands_.Find->isEnabled()) ShowUpdateAnswer();
}

void TMainForm::ShowUpdateAnswer() {
  const bool automatic = updateTiming_.CheckAtStart;
  updateTiming_.Running = false;
  // The dialog below runs while updateAnswer_ is still filled, so a running timer would let a tick
  // open the same answer a second time.
  timer1_->stop();
  const UpdateAnswerMeaning meaning = ReadUpdateAnswer(updateAnswer_, OwnVersion());
  TaskMessageRequest box;
  box.FirstButton = Translate(QStringLiteral("OK"));
  box.DefaultButton = kFirstButtonId;
  // An automatic check speaks up only for a new version. With CheckAtStart set and a NoUpdate
  // verdict, show stays false and no dialog appears, yet the clean-up at the end still runs.
  bool show = !automatic;
  switch (meaning.Verdict) {
    case UpdateVerdict::Error:
      box.Icon = TaskIcon::Error;
      box.Instruction = Translate(QStringLiteral("Unable to connect to KVO server"));
      box.Content = Translate(QStringLiteral("Please, check Internet connection"));
      break;
    case UpdateVerdict::NoUpdate:
      box.Icon = TaskIcon::Information;
      box.Instruction = Translate(QStringLiteral("No update available"));
      break;
    case UpdateVerdict::UpdateAvailable:
      show = true;
      box.Icon = TaskIcon::Information;
      box.Instruction = QStringLiteral("Trawlix");  // the application title
      box.Content = UpdateDialogContent(UpdateServerHost(), meaning.OfferedVersion);
      if (automatic)
        box.VerificationText = Translate(QStringLiteral("Disable the updates check at startup"));
      break;
  }
  if (show) {
    BringToFront();
    const TaskMessageResult result = TaskMessage(this, box);
    if (automatic && meaning.Verdict == UpdateVerdict::UpdateAvailable &&
        result.VerificationChecked) {
      // ScheduleStartupUpdateCheck reads this box, so clearing it keeps later starts from raising
      // the flag once the setting is stored.
      setupPage_->CheckUpdatesBox()->setChecked(false);
    }
  }
  // The answer has to be gone before the timer starts again, or the next tick would show it once
  // more. The command is enabled last, so no new check can be asked for from it while the old
  // answer is being handled.
  updateAnswer_.clear();
  updateTiming_.AnswerHandled();
  timer1_->start();
  commands_.CheckUpdates->setEnabled(true);
}

void TMainForm::BringToFront() {
  // The window manager decides in the end; this asks as firmly as X11 allows.
  if (isMinimized()) showNormal();
  if (isHidden()) show();
  raise();
  activateWindow();
  // windowHandle() is null until the native window exists, hence the test, and hence its place
  // after show().
  if (QWindow* handle = windowHandle()) handle->requestActivate();
}

}  // namespace trawlix
