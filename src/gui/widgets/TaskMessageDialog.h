// The program's message box: a task-dialog style window with a bold main
// instruction, a body with links, the caller's buttons and an optional
// "do not show next time" check box; plus the busy flag other windows honour.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QWidget;

namespace trawlix {

enum class TaskIcon { Warning, Information, Error, Question };

// Button ids: 100 is the first button, 101 the second; the five-button
// overwrite prompt uses 100..104.
inline constexpr int kFirstButtonId = 100;

struct TaskMessageRequest {
  TaskIcon Icon = TaskIcon::Information;
  QString Instruction;
  QString Content;  // line breaks as "\r" or "\n"; links as <a href=...>
  int DefaultButton = 100;
  QString FirstButton;
  QString SecondButton;      // no second button when empty
  QString VerificationText;  // no check box when empty
  // Filled by OverwritePrompt: captions of buttons 102..104.
  QString ThirdButton, FourthButton, FifthButton;
};

struct TaskMessageResult {
  bool Accepted = false;
  bool Failed = false;
  bool VerificationChecked = false;
};

struct OverwritePromptResult {
  bool Yes = false, No = false, YesToAll = false, NoToAll = false, Cancel = false,
       VerificationChecked = false;
};

// Callers pass texts already translated. The title is always "Trawlix".
TaskMessageResult TaskMessage(QWidget* owner, const TaskMessageRequest& request);
TaskMessageResult WarningMessage(QWidget* owner, const QString& instruction, const QString& content,
                                 int defaultButton, const QString& firstButton,
                                 const QString& secondButton = {},
                                 const QString& verificationText = {});
TaskMessageResult InfoMessage(QWidget* owner, const QString& instruction, const QString& content,
                              int defaultButton, const QString& firstButton,
                              const QString& secondButton = {},
                              const QString& verificationText = {});
TaskMessageResult ErrorMessage(QWidget* owner, const QString& instruction, const QString& content,
                               int defaultButton, const QString& firstButton,
                               const QString& secondButton = {},
                               const QString& verificationText = {});
TaskMessageResult QuestionMessage(QWidget* owner, const QString& instruction,
                                  const QString& content, int defaultButton,
                                  const QString& firstButton, const QString& secondButton = {},
                                  const QString& verificationText = {});

// "Yes", "No", "Yes to All", "No to All", "Cancel" (translated here), warning
// icon, "Cancel" the default. Closing the window any other way sets no flag.
OverwritePromptResult OverwritePrompt(QWidget* owner, const QString& instruction,
                                      const QString& content);

// Appended by every caller to the body text; empty on this system.
QString BodyEnding();

// True while a message box is up or a DialogBusyScope lives.
bool DialogBusy();

// Marks a longer dialog sequence (copying, rules files, export) as busy for
// its lifetime. Scopes nest.
class DialogBusyScope {
 public:
  DialogBusyScope();
  ~DialogBusyScope();
  DialogBusyScope(const DialogBusyScope&) = delete;
  DialogBusyScope& operator=(const DialogBusyScope&) = delete;
};

// Test seam: while set, TaskMessage and OverwritePrompt show nothing; the
// responder gets the request and answers with the id of the button that
// closed the box (100..104; anything else counts as closed without a button)
// and the check box's state.
struct TaskMessageResponse {
  int Button = 100;
  bool VerificationChecked = false;
};
using TaskMessageResponder = std::function<TaskMessageResponse(const TaskMessageRequest&)>;
// An empty function shows the boxes for real again.
void SetTaskMessageResponder(TaskMessageResponder responder);

// The colour of the button area, following the window colour of the current
// scheme (0xRRGGBB); used by every message box shown afterwards.
void SetTaskMessageWindowColor(quint32 rgb);

// The body as label markup: line breaks become <br>, anchors stay links and
// every other character is escaped.
QString TaskMessageBodyAsHtml(const QString& content);

// Opens a body link with the desktop when it is a full URL (contains "://");
// returns whether it was handed on. Other targets are ignored.
bool OpenTaskMessageLink(const QString& target);

// The message box window itself; TaskMessage builds and runs one per call.
// Object names: "TaskMessageDialog", "Instruction", "Content",
// "VerificationCheckBox", and "Button100".."Button104". exec() returns the
// closing button's id, or 0 when the window was closed without one.
class TaskMessageWindow : public QDialog {
  Q_OBJECT
 public:
  TaskMessageWindow(QWidget* owner, const TaskMessageRequest& request);
  bool IsVerificationChecked() const;

 private:
  QLabel* instruction_ = nullptr;
  QLabel* content_ = nullptr;
  QCheckBox* verification_ = nullptr;
};

}  // namespace trawlix
