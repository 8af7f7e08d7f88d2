// The Extras page's two areas.
#include "gui/mainform/ExtrasPageWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "core/desktop/HotKeyNames.h"
#include "core/text/Translate.h"

namespace trawlix {

ExtrasPageWidget::ExtrasPageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Extras"));
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(12, 12, 12, 12);
  columns->setSpacing(12);

  auto* excludeGroup = new QGroupBox(tr("Exclude paths from search"), this);
  excludeGroup->setObjectName(QStringLiteral("GB_ExcludePaths"));
  auto* excludeLayout = new QVBoxLayout(excludeGroup);
  excludeTreeSlot_ = new QWidget(excludeGroup);
  excludeTreeSlot_->setObjectName(QStringLiteral("P_ExcludeTreeSlot"));
  auto* treeLayout = new QVBoxLayout(excludeTreeSlot_);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  excludeLayout->addWidget(excludeTreeSlot_);
  // The stretch factors 2 and 1 give the excluded paths twice the hot key group's share of the
  // width.
  columns->addWidget(excludeGroup, 2);

  hotKeyGroup_ = new QGroupBox(tr("HotKey"), this);
  hotKeyGroup_->setObjectName(QStringLiteral("GB_HotKey"));
  auto* hotKeyLayout = new QVBoxLayout(hotKeyGroup_);
  auto* keyRow = new QHBoxLayout;
  auto* keyLabel = new QLabel(tr("Key:"), hotKeyGroup_);
  keyLabel->setObjectName(QStringLiteral("L_Key"));
  shortcut_ = new QLineEdit(hotKeyGroup_);
  shortcut_->setObjectName(QStringLiteral("E_Shortcut"));
  shortcut_->setToolTip(tr("Press the key of the combination here"));
  shortcut_->setMaximumWidth(120);
  // The filter turns the edit into a key catcher: it reports the key pressed instead of typing it.
  shortcut_->installEventFilter(this);
  keyLabel->setBuddy(shortcut_);
  keyRow->addWidget(keyLabel);
  keyRow->addWidget(shortcut_);
  keyRow->addStretch(1);
  hotKeyLayout->addLayout(keyRow);

  // The order of both arrays is fixed by the bits: the loop doubles the bit at each step, so the
  // third entry, Shift, gets 4. Moving an entry would make ModifierClicked report another bit than
  // the one ModifierBox knows the box by.
  const std::pair<QCheckBox**, const char*> boxes[] = {
      {&alt_, "CB_Alt"}, {&ctrl_, "CB_Ctrl"}, {&shift_, "CB_Shift"}, {&win_, "CB_Win"}};
  const QString captions[] = {tr("Alt"), tr("Ctrl"), tr("Shift"), tr("Super")};
  int bit = 1;
  auto* modifierRow = new QHBoxLayout;
  for (std::size_t i = 0; i < 4; ++i, bit <<= 1) {
    QCheckBox* box = new QCheckBox(captions[i], hotKeyGroup_);
    box->setObjectName(QLatin1String(boxes[i].second));
    *boxes[i].first = box;
    modifierRow->addWidget(box);
    // clicked is raised by the user's clicks but not by setChecked, so SetModifiers can show a
    // stored combination without it coming back as an edit.
    connect(box, &QCheckBox::clicked, this,
            [this, bit](bool on) { emit ModifierClicked(bit, on); });
  }
  modifierRow->addStretch(1);
  hotKeyLayout->addLayout(modifierRow);

  auto* warningRow = new QHBoxLayout;
  warningPicture_ = new QLabel(hotKeyGroup_);
  warningPicture_->setObjectName(QStringLiteral("Img_Hotkey"));
  // A click on the warning opens the language chooser.
  warningPicture_->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal; eventFilter makes one from the mouse release.
  warningPicture_->installEventFilter(this);
  warningPicture_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  warningLabel_ = new QLabel(Translate(QStringLiteral("Not Available")), hotKeyGroup_);
  warningLabel_->setObjectName(QStringLiteral("L_HotKey"));
  warningRow->addWidget(warningPicture_);
  warningRow->addWidget(warningLabel_);
  warningRow->addStretch(1);
  hotKeyLayout->addLayout(warningRow);
  hotKeyLayout->addStretch(1);
  columns->addWidget(hotKeyGroup_, 1);
  // Hidden (not just empty) until a combination is refused.
  warningPicture_->setVisible(false);
  warningLabel_->setVisible(false);
}

// Takes exactly one bit: a combination such as 3 matches no case and gives null, so a caller must
// check unless it passes one of the four constants, as SetModifiers does.
QCheckBox* ExtrasPageWidget::ModifierBox(int bit) const {
  switch (bit) {
    case kHotKeyAlt:
      return alt_;
    case kHotKeyCtrl:
      return ctrl_;
    case kHotKeyShift:
      return shift_;
    case kHotKeyWin:
      return win_;
    default:
      return nullptr;
  }
}

// Boxes whose bit is missing are cleared as well: 5 ticks Alt and Shift and unticks Ctrl and
// Super.
void ExtrasPageWidget::SetModifiers(int bits) {
  for (const int bit : {kHotKeyAlt, kHotKeyCtrl, kHotKeyShift, kHotKeyWin})
    ModifierBox(bit)->setChecked((bits & bit) != 0);
}

// Serves two watched widgets: the warning picture, where only the release of the left button
// counts, and the key editor, whose key events are caught before the edit can act on them.
bool ExtrasPageWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == warningPicture_) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      emit WarningPictureClicked();
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  if (watched != shortcut_) return QWidget::eventFilter(watched, event);
  // Every key belongs to the editor while it has the focus, Esc too; Tab
  // still moves on, so that the keyboard is never trapped here.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // This test has to come before the ShortcutOverride branch, which would claim Tab for the
    // editor as well.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Qt asks with this event whether the focused widget wants a key before it fires a shortcut.
    // Accepting it makes the key arrive as an ordinary KeyPress, so a combination used elsewhere
    // in the window can still be entered here.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    // Only the key is passed on, not the modifiers held with it; those are set by the boxes.
    // Pressing Shift or Ctrl alone is reported too, as a key of its own, so the receiver has to
    // expect that.
    emit ShortcutKeyPressed(static_cast<QKeyEvent*>(event)->key());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace trawlix
