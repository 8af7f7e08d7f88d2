// The wait box: fixed layout of a small borderless panel, the picture per
// kind, its two keys and the drag handle.
#include "gui/widgets/DialogForm.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "gui/widgets/GripDots.h"
#include "gui/widgets/WindowDragHandle.h"

namespace trawlix {

namespace {

// The box is built at the first size and ends fixed at the second, which is also the panel's.
constexpr QSize kDesignClientSize(374, 162);
constexpr QSize kPanelSize(369, 145);
constexpr int kPictureSize = 48;

// The hourglass of the wait kind.
QPixmap HourglassPixmap() {
  // The coordinates below are written for a 48 pixel square and do not scale with kPictureSize.
  // The shape mirrors around x = 24: the caps run from 9 to 39, the glass from 13 to 35.
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor frame(0x6b, 0x4a, 0x26);
  const QColor glass(0xe8, 0xf1, 0xfa);
  const QColor sand(0xe0, 0xa8, 0x3a);
  painter.setPen(Qt::NoPen);
  painter.setBrush(frame);
  painter.drawRoundedRect(QRectF(9, 3, 30, 5), 2, 2);
  painter.drawRoundedRect(QRectF(9, 40, 30, 5), 2, 2);
  // The outline narrows from 22 pixels at the rims to 4 at the neck (x 22 to 26, y 24) and ends
  // where it began, so it needs no closeSubpath.
  QPainterPath bulbs;
  bulbs.moveTo(13, 8);
  bulbs.lineTo(35, 8);
  bulbs.cubicTo(35, 18, 26, 21, 26, 24);
  bulbs.cubicTo(26, 27, 35, 30, 35, 40);
  bulbs.lineTo(13, 40);
  bulbs.cubicTo(13, 30, 22, 27, 22, 24);
  bulbs.cubicTo(22, 21, 13, 18, 13, 8);
  painter.setBrush(glass);
  painter.setPen(QPen(frame.lighter(130), 1.2));
  painter.drawPath(bulbs);
  painter.setPen(Qt::NoPen);
  painter.setBrush(sand);
  QPainterPath top;
  top.moveTo(17, 15);
  top.lineTo(31, 15);
  top.cubicTo(29, 19, 25, 21, 24, 24);
  top.cubicTo(23, 21, 19, 19, 17, 15);
  painter.drawPath(top);
  QPainterPath bottom;
  bottom.moveTo(14, 39);
  bottom.cubicTo(16, 33, 21, 31, 24, 31);
  bottom.cubicTo(27, 31, 32, 33, 34, 39);
  bottom.closeSubpath();
  painter.drawPath(bottom);
  // The falling sand is centred on x = 24 and reaches y = 32, one pixel into the heap, so no gap
  // shows.
  painter.drawRect(QRectF(23.4, 24, 1.2, 8));
  return pixmap;
}

}  // namespace

TDialogForm::TDialogForm(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("DialogForm"));
  resize(kDesignClientSize);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("P_Rename"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  // Without this the frame would not paint the palette's Window colour that SetWindowColor sets.
  panel->setAutoFillBackground(true);
  panel->setGeometry(QRect(QPoint(0, 0), kPanelSize));

  // The position in this table is the kind number, so the order must stay that of the kinds in the
  // header.
  const struct {
    const char* Name;
    QPixmap Picture;
  } pictures[] = {
      {"I_Alert", style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kPictureSize)},
      {"I_Error", style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(kPictureSize)},
      {"I_Info", style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kPictureSize)},
      {"I_Quest", style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(kPictureSize)},
      {"I_Wait", HourglassPixmap()},
  };
  for (int kind = 0; kind < 5; ++kind) {
    auto* picture = new QLabel(panel);
    picture->setObjectName(QString::fromLatin1(pictures[kind].Name));
    picture->setPixmap(pictures[kind].Picture);
    picture->setAlignment(Qt::AlignCenter);
    // All five share one place left of the text; SetMessage shows one.
    picture->setGeometry(16, 28, kPictureSize, kPictureSize);
    picture->setVisible(kind == kWaitKind);
    pictures_[kind] = picture;
  }

  label_ = new QLabel(panel);
  label_->setObjectName(QStringLiteral("HTMLabel1"));
  // SetMessage wraps the text in a paragraph tag, so the label must read markup; the caller's text
  // is parsed as markup too.
  label_->setTextFormat(Qt::RichText);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignCenter);
  label_->setGeometry(80, 6, 249, 93);

  cancelButton_ = new QPushButton(tr("&Cancel"), panel);
  cancelButton_->setObjectName(QStringLiteral("B_Cancel"));
  cancelButton_->setGeometry(8, 100, 80, 24);
  // With auto-default on, Enter on a focused Cancel button would click it. Off, the key passes on
  // to keyPressEvent, where Enter means OK.
  cancelButton_->setAutoDefault(false);
  cancelButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &TDialogForm::PressCancel);

  okButton_ = new QPushButton(tr("&OK"), panel);
  okButton_->setObjectName(QStringLiteral("B_Ok"));
  // Starts at 369 - 88 = 281 and ends at 361, leaving the same 8 pixel margin as Cancel has on the
  // left.
  okButton_->setGeometry(kPanelSize.width() - 88, 100, 80, 24);
  okButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, &TDialogForm::PressOk);

  pb1_ = new QProgressBar(panel);
  pb1_->setObjectName(QStringLiteral("pb1"));
  pb1_->setGeometry(8, 128, kPanelSize.width() - 16, 10);
  pb1_->setTextVisible(false);
  pb1_->hide();

  hand_ = new QLabel(panel);
  hand_->setObjectName(QStringLiteral("I_Hand"));
  // Three by three dots make a pixmap of 4 * 3 + 4 = 16 pixels a side, exactly the label's size.
  hand_->setPixmap(GripDotsPixmap(3, 3, /*embossed=*/true));
  hand_->setGeometry(kPanelSize.width() - 20, 4, 16, 16);
  hand_->setCursor(Qt::SizeAllCursor);
  new WindowDragHandle(hand_);

  // The box shrinks to its panel once it is built.
  setFixedSize(kPanelSize);
}

// Can be called again to change the box, since each picture's visibility is set anew. The Cancel
// button and the progress bar are left as they are.
void TDialogForm::SetMessage(const QString& text, int kind) {
  messageText_ = text.trimmed();
  label_->setText(QStringLiteral("<P align=\"center\">") + messageText_ + QStringLiteral("</P>"));
  for (int picture = 0; picture < 5; ++picture)
    pictures_[picture]->setVisible(picture == kind);
  okButton_->setVisible(kind != kWaitKind);
}

void TDialogForm::SetWindowColor(quint32 rgb) {
  // The panel is found by its object name, as no member points to it; renaming it in the
  // constructor alone would give a null pointer here.
  auto* panel = findChild<QFrame*>(QStringLiteral("P_Rename"));
  QPalette palette = panel->palette();
  // The mask drops the top byte, so 0xFF112233 tints like 0x112233.
  palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(rgb & 0xffffff)));
  panel->setPalette(palette);
}

// done() hides the box but its widgets keep their state, so Cancel is hidden here for the next
// use. The result 1 equals QDialog::Accepted.
void TDialogForm::PressOk() {
  cancelButton_->hide();
  done(1);
}

void TDialogForm::PressCancel() {
  cancelButton_->hide();
  // 2 is neither Accepted (1) nor Rejected (0), so a caller can tell this button from a box closed
  // by reject().
  done(2);
}

void TDialogForm::keyPressEvent(QKeyEvent* event) {
  // The box answers only to its own two keys, and only for a button the user
  // can see; otherwise Esc must not close a wait box behind a running job.
  const auto isUsable = [this](QPushButton* button) {
    // isHidden() looks at the button's own state; isVisible() would also be false whenever the box
    // itself is not on screen.
    return !button->isHidden() && button->isEnabled();
  };
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (isUsable(okButton_)) okButton_->click();
      event->accept();
      return;
    case Qt::Key_Escape:
      if (isUsable(cancelButton_)) cancelButton_->click();
      event->accept();
      return;
    default:
      // Goes past QDialog's handler on purpose: that one has its own rules for cancelling and for
      // default buttons.
      QWidget::keyPressEvent(event);
  }
}

void TDialogForm::showEvent(QShowEvent* event) {
  // Follow the owner's font, as the rest of the program's windows do.
  if (parentWidget() != nullptr) setFont(parentWidget()->font());
  QDialog::showEvent(event);
}

}  // namespace trawlix
