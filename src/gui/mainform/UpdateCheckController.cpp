// The update check: a request on its own thread, its answer kept until the
// window's tick finds no search running, then shown as one message box.
#include "gui/mainform/UpdateCheckController.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "core/config/IniFile.h"
#include "core/shell/UpdateProtocol.h"
#include "core/text/Translate.h"
#include "gui/mainform/WizardForm.h"
#include "gui/shell/InternetThread.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

namespace {

// The new-features wizard holds the automatic check while it is shown.
bool WizardVisible() {
  // The list of top-level widgets includes hidden ones, so a wizard that exists but is not shown
  // must be told apart by isVisible.
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<const TWizardForm*>(window) && window->isVisible()) return true;
  }
  return false;
}

}  // namespace

UpdateCheckController::UpdateCheckController(UpdateCheckParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

// Only sets a flag; the request itself is left to a later tick. A first argument of "auto", in any
// letter case, leaves the flag alone, and later arguments are not looked at.
void UpdateCheckController::ScheduleStartupUpdateCheck(const QStringList& arguments) {
  const bool autoStart =
      !arguments.isEmpty() && arguments.front().toLower() == QLatin1String("auto");
  if (!autoStart && parts_.AtStart && parts_.AtStart->isChecked()) timing_.CheckAtStart = true;
}

QString UpdateCheckController::UpdateServerHost() const {
  const IniFile options(parts_.ConfigFolder + QStringLiteral("Options.ini"));
  const QString host = options.ReadString(QStringLiteral("Update"), QStringLiteral("ServerHost"),
                                          QLatin1String(kDefaultUpdateServerHost));
  // An entry that is there but empty also gives the default host.
  return host.isEmpty() ? QLatin1String(kDefaultUpdateServerHost) : host;
}

// The query replaces the built-in connection test; an empty function brings that test back.
void UpdateCheckController::SetInternetConnectedQuery(std::function<bool()> query) {
  internetConnected_ = std::move(query);
}

void UpdateCheckController::B_CheckClick() {
  timing_.CheckOnDemand();
  StartUpdateCheck();
}

// Does nothing without a connection or while a check is running. The Running flag and the disabled
// button are both reset in ShowUpdateAnswer.
void UpdateCheckController::StartUpdateCheck() {
  const bool connected =
      internetConnected_ ? internetConnected_() : TInternetThread::InternetConnected();
  if (!connected || timing_.Running) return;
  timing_.Running = true;
  parts_.Check->setEnabled(false);
  auto* thread = new TInternetThread(VersionFileUrl(UpdateServerHost()));
  // With `this` as context the lambda runs on the controller's thread, so answer_ is touched by
  // one thread only and needs no lock.
  connect(thread, &TInternetThread::Answered, this,
          [this](const QStringList& lines) { answer_ = lines; });
  thread->start();
}

// Starting a check and showing an answer are separate steps: the blockers are passed only to the
// decision to start, while the answer waits for the Find button to be enabled.
void UpdateCheckController::UpdateCheckTick() {
  UpdateTickBlockers blockers;
  blockers.DialogBusy = DialogBusy();
  blockers.MenuOpen = parts_.MenuOpen && parts_.MenuOpen();
  blockers.WizardVisible = WizardVisible();
  if (timing_.TickStartsCheck(blockers, parts_.Tick->interval())) StartUpdateCheck();
  // An answer waits while a search runs.
  if (!answer_.isEmpty() && parts_.Find->isEnabled()) ShowUpdateAnswer();
}

void UpdateCheckController::ShowUpdateAnswer() {
  const bool automatic = timing_.CheckAtStart;
  timing_.Running = false;
  // answer_ is still set while the message box is open, so a tick arriving then could show the
  // same answer a second time.
  parts_.Tick->stop();
  const UpdateAnswerMeaning meaning = ReadUpdateAnswer(answer_, OwnVersion());
  TaskMessageRequest box;
  box.FirstButton = Translate(QStringLiteral("OK"));
  box.DefaultButton = kFirstButtonId;
  // An on-demand check reports each of the three verdicts; an automatic one speaks up only when
  // there is an update.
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
    const TaskMessageResult result = TaskMessage(parts_.Window, box);
    if (automatic && meaning.Verdict == UpdateVerdict::UpdateAvailable &&
        result.VerificationChecked && parts_.AtStart) {
      parts_.AtStart->setChecked(false);
    }
  }
  // Cleared before the tick starts again, since a non-empty answer_ is what makes the tick show a
  // message.
  answer_.clear();
  timing_.AnswerHandled();
  parts_.Tick->start();
  parts_.Check->setEnabled(true);
}

void UpdateCheckController::BringToFront() {
  // The window manager decides in the end; this asks as firmly as X11 allows.
  QWidget* window = parts_.Window;
  // A window that is minimized need not be hidden, so the two states are tested separately.
  if (window->isMinimized()) window->showNormal();
  if (window->isHidden()) window->show();
  window->raise();
  window->activateWindow();
  if (QWindow* handle = window->windowHandle()) handle->requestActivate();
}

}  // namespace trawlix
