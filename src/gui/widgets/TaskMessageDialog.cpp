// The message box window and the operations that show it. The window is
// built anew for every call, so nothing carries over between messages.
#include "gui/widgets/TaskMessageDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/text/Translate.h"

namespace trawlix {

namespace {

constexpr int kButtonCount = 5;

// A count rather than a flag because scopes nest: a message shown inside a DialogBusyScope must
// not clear the busy state when it closes.
std::atomic<int> busyCount{0};
// Built on first use, so a responder can be installed whatever the order of static initialization.
// The reference lets SetTaskMessageResponder assign to the same object that RunMessageBox reads.
TaskMessageResponder& Responder() {
  static TaskMessageResponder responder;
  return responder;
}
// Held as 0xRRGGBB and read while a window is being built, so a change shows from the next message
// on.
std::atomic<quint32> footerColor{0xf0f0f0};

// Raises the busy flag for the lifetime of one message box.
struct BusyGuard {
  BusyGuard() { ++busyCount; }
  ~BusyGuard() { --busyCount; }
};

// Information leaves the switch and shares the final return with any value outside the
// enumeration.
QStyle::StandardPixmap PixmapFor(TaskIcon icon) {
  switch (icon) {
    case TaskIcon::Warning:
      return QStyle::SP_MessageBoxWarning;
    case TaskIcon::Error:
      return QStyle::SP_MessageBoxCritical;
    case TaskIcon::Question:
      return QStyle::SP_MessageBoxQuestion;
    case TaskIcon::Information:
      break;
  }
  return QStyle::SP_MessageBoxInformation;
}

// The first caption is taken even when empty; after it the list ends at the first empty one. With
// the second and fourth captions set but the third empty, only two buttons result. Positions
// therefore have no gaps, which the button ids rely on.
std::vector<QString> CaptionsOf(const TaskMessageRequest& request) {
  std::vector<QString> captions{request.FirstButton};
  for (const QString* caption :
       {&request.SecondButton, &request.ThirdButton, &request.FourthButton, &request.FifthButton}) {
    if (caption->isEmpty()) break;
    captions.push_back(*caption);
  }
  return captions;
}

// Asks the test responder or shows the window; returns the closing button's
// id (0 when the window was closed without one). Throws when it cannot show.
int RunMessageBox(QWidget* owner, const TaskMessageRequest& request, bool* verificationChecked) {
  // An installed responder replaces the window entirely. It is asked before the application check,
  // so it also answers where no QApplication exists.
  if (const TaskMessageResponder& responder = Responder()) {
    const TaskMessageResponse response = responder(request);
    *verificationChecked = response.VerificationChecked;
    return response.Button;
  }
  // Qt aborts the process when a widget is created without a QApplication. Throwing first turns
  // that into an ordinary failure for the callers to catch.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    throw std::runtime_error("no widget application to show a message box in");
  // This may still be null when no window of the application is active; the message box then has
  // no parent.
  if (owner == nullptr) owner = QApplication::activeWindow();
  TaskMessageWindow window(owner, request);
  const int id = window.exec();
  *verificationChecked = window.IsVerificationChecked();
  return id;
}

}  // namespace

// Walks the anchors from left to right, escaping the text between them and rebuilding each anchor
// from its captured target and label. Attributes other than href make the pattern fail, so such an
// anchor is shown as typed. Markup inside a label is escaped too.
QString TaskMessageBodyAsHtml(const QString& content) {
  // Only anchors survive as markup: everything else is shown as typed, so a
  // file name in the body can never turn into markup of its own.
  static const QRegularExpression anchor(
      QStringLiteral(R"re(<a\s+href\s*=\s*(?:"([^"]*)"|'([^']*)')\s*>(.*?)</a\s*>)re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto escapeText = [](const QString& text) {
    // Escaping has to come before the line breaks are inserted, or the inserted break tags would
    // be escaped and shown as text.
    QString escaped = text.toHtmlEscaped();
    // The pair goes first; otherwise a Windows line ending would become two breaks.
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(u'\r', QStringLiteral("<br>"));
    escaped.replace(u'\n', QStringLiteral("<br>"));
    return escaped;
  };
  QString html;
  // End of the content already copied to the output; the next stretch of plain text starts here.
  qsizetype last = 0;
  auto matches = anchor.globalMatch(content);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    html += escapeText(content.mid(last, match.capturedStart() - last));
    // Just one of the two groups takes part in a match: the first for a double-quoted target, the
    // second for a single-quoted one. A group that took no part is null.
    const QString target = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    // Escaping keeps a double quote from a single-quoted target from ending the attribute. Both
    // values go into one arg call, so a "%2" inside the target is not taken for a placeholder.
    html += QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(target.toHtmlEscaped(), escapeText(match.captured(3)));
    last = match.capturedEnd();
  }
  // The text after the last anchor, or the whole content when there was none.
  html += escapeText(content.mid(last));
  return html;
}

// Returns false for a refused target as well as when the desktop could not open it. A mailto link
// is refused too, as it has no "://".
bool OpenTaskMessageLink(const QString& target) {
  // Only full URLs are handed to the desktop; anything else in a link is
  // ignored rather than guessed at as a file or command.
  if (!target.contains(QStringLiteral("://"))) return false;
  const QUrl url(target, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

void SetTaskMessageWindowColor(quint32 rgb) {
  // Drops the top byte, so 0xff102030 is stored as 0x102030.
  footerColor = rgb & 0xffffff;
}

// Builds the whole window from the request. Widgets are owned through their parents, so nothing is
// deleted by hand; only the labels and check box needed later are kept as members.
TaskMessageWindow::TaskMessageWindow(QWidget* owner, const TaskMessageRequest& request)
    : QDialog(owner) {
  setObjectName(QStringLiteral("TaskMessageDialog"));
  setWindowTitle(QStringLiteral("Trawlix"));
  setModal(true);
  // Title and close button only: a message is neither minimized nor maximized.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The white upper part: icon, bold instruction, body.
  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("MessageArea"));
  // A plain child widget does not paint its palette's background by itself; without this the white
  // would not appear.
  upper->setAutoFillBackground(true);
  QPalette upperPalette = upper->palette();
  upperPalette.setColor(QPalette::Window, Qt::white);
  // The text colour is fixed along with the background, so a dark desktop theme cannot put light
  // text on white.
  upperPalette.setColor(QPalette::WindowText, QColor(0x1e, 0x1e, 0x1e));
  upper->setPalette(upperPalette);
  auto* upperLayout = new QHBoxLayout(upper);
  upperLayout->setContentsMargins(16, 16, 20, 18);
  upperLayout->setSpacing(14);

  auto* icon = new QLabel(upper);
  icon->setObjectName(QStringLiteral("MessageIcon"));
  icon->setPixmap(style()->standardIcon(PixmapFor(request.Icon)).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  upperLayout->addWidget(icon, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(10);
  upperLayout->addLayout(texts, 1);

  instruction_ = new QLabel(upper);
  instruction_->setObjectName(QStringLiteral("Instruction"));
  // Keeps QLabel from guessing the format, so an instruction that looks like markup is shown
  // literally.
  instruction_->setTextFormat(Qt::PlainText);
  instruction_->setWordWrap(true);
  instruction_->setText(request.Instruction);
  QFont instructionFont = instruction_->font();
  instructionFont.setBold(true);
  instructionFont.setPointSizeF(instructionFont.pointSizeF() * 1.25);
  instruction_->setFont(instructionFont);
  QPalette instructionPalette = instruction_->palette();
  instructionPalette.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0x99));
  instruction_->setPalette(instructionPalette);
  // A hidden label takes no room in the layout, so a message without an instruction starts with
  // its body.
  instruction_->setVisible(!request.Instruction.isEmpty());
  texts->addWidget(instruction_);

  content_ = new QLabel(upper);
  content_->setObjectName(QStringLiteral("Content"));
  content_->setTextFormat(Qt::RichText);
  content_->setWordWrap(true);
  // Links must arrive through linkActivated so that OpenTaskMessageLink can check them; with this
  // on, QLabel would open them itself.
  content_->setOpenExternalLinks(false);
  // Lets the user select and copy the body, and reach its links by mouse or keyboard.
  content_->setTextInteractionFlags(Qt::TextBrowserInteraction);
  content_->setText(TaskMessageBodyAsHtml(request.Content));
  content_->setMinimumWidth(320);
  content_->setVisible(!request.Content.isEmpty());
  connect(content_, &QLabel::linkActivated, this,
          [](const QString& link) { OpenTaskMessageLink(link); });
  texts->addWidget(content_);
  texts->addStretch(1);
  outer->addWidget(upper, 1);

  // The grey footer: check box on the left, buttons on the right.
  auto* footer = new QWidget(this);
  footer->setObjectName(QStringLiteral("ButtonArea"));
  footer->setAutoFillBackground(true);
  QPalette footerPalette = footer->palette();
  // This fromRgb overload ignores alpha, so the colour is opaque although its top byte is zero.
  footerPalette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(footerColor.load())));
  footer->setPalette(footerPalette);
  auto* footerLayout = new QHBoxLayout(footer);
  footerLayout->setContentsMargins(12, 10, 12, 10);
  footerLayout->setSpacing(6);

  verification_ = new QCheckBox(footer);
  verification_->setObjectName(QStringLiteral("VerificationCheckBox"));
  verification_->setText(request.VerificationText);
  // Hidden rather than left out, so IsVerificationChecked can rely on the box existing.
  verification_->setVisible(!request.VerificationText.isEmpty());
  footerLayout->addWidget(verification_);
  footerLayout->addStretch(1);

  const std::vector<QString> captions = CaptionsOf(request);
  QPushButton* defaultButton = nullptr;
  for (size_t i = 0; i < captions.size(); ++i) {
    // Ids follow the caption order: the third caption gets kFirstButtonId + 2. Callers compare
    // against these ids, so the order of the captions must not change here.
    const int id = kFirstButtonId + static_cast<int>(i);
    auto* button = new QPushButton(captions[i], footer);
    button->setObjectName(QStringLiteral("Button%1").arg(id));
    button->setMinimumWidth(80);
    // Closes the window and makes exec return this id. The id is captured by value because the
    // loop variable is gone by the time of the click.
    connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
    footerLayout->addWidget(button);
    // The first button becomes the default provisionally and gives way when the requested id comes
    // up. A DefaultButton that matches no button thus leaves the first one as default.
    if (id == request.DefaultButton || defaultButton == nullptr) {
      if (defaultButton != nullptr) defaultButton->setDefault(false);
      defaultButton = button;
      button->setDefault(true);
    }
  }
  // Starts the focus on the default button, so both Enter and Space press it.
  if (defaultButton != nullptr) defaultButton->setFocus();
  outer->addWidget(footer);
  setMinimumWidth(400);
  // A message is not resized: a fixed size keeps window managers from adding
  // a resize handle (a strip under the buttons) and a maximize button.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Asks isHidden, not isVisible: by the time exec has returned the window is closed and isVisible
// would be false for every child. isHidden reports whether the box itself was hidden for lack of a
// text.
bool TaskMessageWindow::IsVerificationChecked() const {
  return !verification_->isHidden() && verification_->isChecked();
}

// Exceptions derived from std::exception end here and are reported as Failed, so callers need no
// handler for a box that could not be shown.
TaskMessageResult TaskMessage(QWidget* owner, const TaskMessageRequest& request) {
  BusyGuard busy;
  TaskMessageResult result;
  bool checked = false;
  try {
    const int id = RunMessageBox(owner, request, &checked);
    // Any other button, and closing the window, count as not accepted.
    result.Accepted = id == kFirstButtonId;
    // A responder may report a tick for a box that was not offered; it is dropped when there is no
    // verification text.
    result.VerificationChecked = !request.VerificationText.isEmpty() && checked;
  } catch (const std::exception&) {
    // Starts from a fresh result so that nothing set before the exception is reported.
    result = TaskMessageResult{};
    result.Failed = true;
  }
  return result;
}

namespace {

// Fills in two captions at most; an empty secondButton gives a message with a single button.
TaskMessageResult ShowWithIcon(TaskIcon icon, QWidget* owner, const QString& instruction,
                               const QString& content, int defaultButton,
                               const QString& firstButton, const QString& secondButton,
                               const QString& verificationText) {
  TaskMessageRequest request;
  request.Icon = icon;
  request.Instruction = instruction;
  request.Content = content;
  request.DefaultButton = defaultButton;
  request.FirstButton = firstButton;
  request.SecondButton = secondButton;
  request.VerificationText = verificationText;
  return TaskMessage(owner, request);
}

}  // namespace

TaskMessageResult WarningMessage(QWidget* owner, const QString& instruction, const QString& content,
                                 int defaultButton, const QString& firstButton,
                                 const QString& secondButton, const QString& verificationText) {
  return ShowWithIcon(TaskIcon::Warning, owner, instruction, content, defaultButton, firstButton,
                      secondButton, verificationText);
}

TaskMessageResult InfoMessage(QWidget* owner, const QString& instruction, const QString& content,
                              int defaultButton, const QString& firstButton,
                              const QString& secondButton, const QString& verificationText) {
  return ShowWithIcon(TaskIcon::Information, owner, instruction, content, defaultButton,
                      firstButton, secondButton, verificationText);
}

TaskMessageResult ErrorMessage(QWidget* owner, const QString& instruction, const QString& content,
                               int defaultButton, const QString& firstButton,
                               const QString& secondButton, const QString& verificationText) {
  return ShowWithIcon(TaskIcon::Error, owner, instruction, content, defaultButton, firstButton,
                      secondButton, verificationText);
}

TaskMessageResult QuestionMessage(QWidget* owner, const QString& instruction,
                                  const QString& content, int defaultButton,
                                  const QString& firstButton, const QString& secondButton,
                                  const QString& verificationText) {
  return ShowWithIcon(TaskIcon::Question, owner, instruction, content, defaultButton, firstButton,
                      secondButton, verificationText);
}

OverwritePromptResult OverwritePrompt(QWidget* owner, const QString& instruction,
                                      const QString& content) {
  // Needed here because this calls RunMessageBox directly and so does not pass through
  // TaskMessage's guard.
  BusyGuard busy;
  TaskMessageRequest request;
  request.Icon = TaskIcon::Warning;
  request.Instruction = instruction;
  request.Content = content;
  // The fifth button, Cancel, so pressing Enter without reading overwrites nothing.
  request.DefaultButton = kFirstButtonId + 4;
  request.FirstButton = Translate(QStringLiteral("Yes"));
  request.SecondButton = Translate(QStringLiteral("No"));
  request.ThirdButton = Translate(QStringLiteral("Yes to All"));
  request.FourthButton = Translate(QStringLiteral("No to All"));
  request.FifthButton = Translate(QStringLiteral("Cancel"));
  OverwritePromptResult result;
  bool checked = false;
  try {
    // Subtracting the first id gives the caption's position, 0 to 4, so the cases must stay in the
    // order of the captions above. For "Yes to All" the id is kFirstButtonId + 2, which gives case
    // 2. Closing the window reaches the default and sets no flag.
    switch (RunMessageBox(owner, request, &checked) - kFirstButtonId) {
      case 0:
        result.Yes = true;
        break;
      case 1:
        result.No = true;
        break;
      case 2:
        result.YesToAll = true;
        break;
      case 3:
        result.NoToAll = true;
        break;
      case 4:
        result.Cancel = true;
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    // Not shown at all: every flag stays false, as for a closed window.
  }
  return result;
}

QString BodyEnding() {
  return {};
}

// True while at least one message box or DialogBusyScope is alive.
bool DialogBusy() {
  return busyCount.load() > 0;
}

// Shares the counter with the message boxes, so other code can report itself busy for the lifetime
// of this object.
DialogBusyScope::DialogBusyScope() {
  ++busyCount;
}

DialogBusyScope::~DialogBusyScope() {
  --busyCount;
}

// An empty function brings the real window back, since RunMessageBox tests the stored one before
// calling it. It must not be replaced from within its own call, because it is invoked in place
// through a reference.
void SetTaskMessageResponder(TaskMessageResponder responder) {
  Responder() = std::move(responder);
}

}  // namespace trawlix
