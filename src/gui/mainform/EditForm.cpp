// The rename dialog's layout, its keys, the drag handle and the width-only
// resize grips.
#include "gui/mainform/EditForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "core/actions/RenameEntry.h"
#include "gui/widgets/GripDots.h"
#include "gui/widgets/WindowDragHandle.h"

namespace trawlix {
namespace {

// Also the lower limit of the hand-made resizing in HandleResizeGrip.
constexpr int kMinimumWidth = 380;
constexpr int kHeight = 180;
constexpr int kStartWidth = 560;

}  // namespace

// A frameless window gets no title bar or border from the window system, so the dialog brings its
// own: the dotted handle moves it and two grips change its width. Equal minimum and maximum
// heights keep the height at 180.
TEditForm::TEditForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("EditForm"));
  setMinimumWidth(kMinimumWidth);
  setMinimumHeight(kHeight);
  setMaximumHeight(kHeight);
  resize(kStartWidth, kHeight);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("P_Rename"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);

  renameLabel_ = new QLabel(panel);
  renameLabel_->setObjectName(QStringLiteral("L_Rename"));
  current_ = new QLineEdit(panel);
  current_->setObjectName(QStringLiteral("E_Rename"));
  current_->setReadOnly(true);
  // Read-only alone would still let the field take the focus; disabled, it is skipped by Tab and
  // by clicks.
  current_->setEnabled(false);
  toLabel_ = new QLabel(panel);
  toLabel_->setObjectName(QStringLiteral("L_To"));
  newName_ = new QLineEdit(panel);
  newName_->setObjectName(QStringLiteral("E_To"));
  // The filter sees Return and Esc before the edit and the dialog do; see eventFilter.
  newName_->installEventFilter(this);
  connect(newName_, &QLineEdit::textChanged, this, [this] { E_ToChange(); });

  cancel_ = new QPushButton(panel);
  cancel_->setObjectName(QStringLiteral("B_Cancel"));
  cancelAll_ = new QPushButton(panel);
  cancelAll_->setObjectName(QStringLiteral("B_CancelAll"));
  cancelAll_->hide();
  ok_ = new QPushButton(panel);
  ok_->setObjectName(QStringLiteral("B_Ok"));
  // In a QDialog, push buttons are auto-default, and Enter could press one of them, Cancel
  // included. With that off, Enter in the name field is decided by eventFilter alone.
  for (QPushButton* button : {cancel_, cancelAll_, ok_})
    button->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { done(kCancel); });
  connect(cancelAll_, &QPushButton::clicked, this, [this] { done(kCancelAll); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (ok_->isEnabled()) done(kOk);
  });

  hand_ = new QLabel(panel);
  hand_->setObjectName(QStringLiteral("I_Hand"));
  hand_->setPixmap(GripDotsPixmap(3, 3));
  hand_->setCursor(Qt::SizeAllCursor);
  new WindowDragHandle(hand_);
  // Both grips do the same thing, moving the right edge; there is one at the end of each field's
  // row.
  for (int i = 0; i < 2; ++i) {
    resize_[i] = new QLabel(panel);
    resize_[i]->setObjectName(i == 0 ? QStringLiteral("I_Resize") : QStringLiteral("I_Resize2"));
    resize_[i]->setPixmap(GripDotsPixmap(1, 3));
    resize_[i]->setCursor(Qt::SizeHorCursor);
    resize_[i]->installEventFilter(this);
  }

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(12, 8, 4, 10);
  grid->addWidget(hand_, 0, 3, Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(renameLabel_, 1, 0);
  grid->addWidget(current_, 1, 1, 1, 2);
  grid->addWidget(resize_[0], 1, 3, Qt::AlignRight);
  grid->addWidget(toLabel_, 2, 0);
  grid->addWidget(newName_, 2, 1, 1, 2);
  grid->addWidget(resize_[1], 2, 3, Qt::AlignRight);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(cancelAll_);
  buttons->addWidget(ok_);
  grid->addLayout(buttons, 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  // The fixed height leaves room: it goes above and below the fields, not into the handle's row.
  grid->setRowStretch(0, 1);
  grid->setRowStretch(4, 1);

  TranslateTexts();
  E_ToChange();
}

// The dialog can be used again for the next item, so this resets both fields and the button. The
// closing E_ToChange is needed because an edit signals only a real change of its text: if "b.txt"
// was typed for "a.txt" and the next item is itself "b.txt", the new-name edit stays silent
// although the current name has changed.
void TEditForm::Prepare(const QString& currentName, bool showCancelAll) {
  const QString trimmed = TrimBlanks(currentName);
  current_->setText(trimmed);
  newName_->setText(trimmed);
  cancelAll_->setVisible(showCancelAll);
  E_ToChange();
}

QString TEditForm::NewName() const {
  return TrimBlanks(newName_->text());
}

// The English texts; the main window translates them with the other windows
// when it makes the dialog and before each showing.
void TEditForm::TranslateTexts() {
  renameLabel_->setText(QStringLiteral("Rename"));
  toLabel_->setText(QStringLiteral("To"));
  cancel_->setText(QStringLiteral("&Cancel"));
  cancelAll_->setText(QStringLiteral("Cancel &All"));
  ok_->setText(QStringLiteral("&Rename"));
}

void TEditForm::E_ToChange() {
  // The button's enabled state is the one record of whether the name may be submitted; the Enter
  // key consults it too.
  ok_->setEnabled(IsRenameSubmittable(current_->text(), newName_->text()));
}

// Centres the dialog on the owner's top-level window at each show event, so a position it was
// dragged to is not kept. An owner frame of 800 x 600 at (100, 100) has its centre at (499, 399);
// minus the (279, 89) of a 560 x 180 dialog this gives (220, 310). Without an owner the placing is
// left to the window system.
void TEditForm::showEvent(QShowEvent* event) {
  if (parentWidget() != nullptr) {
    const QRect owner = parentWidget()->window()->frameGeometry();
    move(owner.center() - rect().center());
  }
  QDialog::showEvent(event);
  newName_->setFocus();
  newName_->selectAll();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == newName_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (ok_->isEnabled()) ok_->click();
      // The key is used up even when the button is disabled, so that the dialog's own Enter
      // handling never sees it.
      return true;
    }
    if (key == Qt::Key_Escape) {
      // Going through the button ends the dialog with kCancel; QDialog's own Esc handling would
      // end it with 0.
      cancel_->click();
      return true;
    }
  }
  const QEvent::Type type = event->type();
  const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
  if (isMouse && (watched == resize_[0] || watched == resize_[1])) {
    return HandleResizeGrip(static_cast<QMouseEvent*>(event)) ||
           QDialog::eventFilter(watched, event);
  }
  return QDialog::eventFilter(watched, event);
}

bool TEditForm::HandleResizeGrip(QMouseEvent* mouse) {
  switch (mouse->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() != Qt::LeftButton) return false;
      // Where the window system takes over the sizing, sizing_ stays false, and mouse moves that
      // still arrive here are ignored.
      if (windowHandle() != nullptr && windowHandle()->startSystemResize(Qt::RightEdge))
        return true;
      sizing_ = true;
      // Keeps the distance between the pointer and the width, so the edge does not jump to the
      // pointer. Pressed at x = 1000 with a width of 560, the offset is -440: a move to 1050 gives
      // 610, a move to 700 gives 260, which is raised to 380.
      pressOffset_ = QPoint(width() - mouse->globalPosition().toPoint().x(), 0);
      return true;
    case QEvent::MouseMove:
      if (!sizing_) return false;
      resize(std::max(kMinimumWidth, mouse->globalPosition().toPoint().x() + pressOffset_.x()),
             kHeight);
      return true;
    case QEvent::MouseButtonRelease:
      sizing_ = false;
      return false;
    default:
      return false;
  }
}

}  // namespace trawlix
