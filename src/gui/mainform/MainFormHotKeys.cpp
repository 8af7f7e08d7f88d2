// The three system-wide hot keys (the keyboard's Search key, Win+F and the
// user's own combination) and their controls on the Extras page: the
// "Enable HotKey" toggle, the key editor and the modifier boxes.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/desktop/HotKeyNames.h"
#include "core/text/Translate.h"
#include "gui/desktop/GlobalHotKeys.h"
#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/MainForm.h"

namespace trawlix {

bool TMainForm::IsHotKeyRegistered(HotKeyRow row) const {
  return hotKeys_ && hotKeys_->IsRegistered(row);
}

void TMainForm::RegisterHotKeys() {
  hotKeys_->Register(HotKeySearch, 0, kSearchKeyCode);
  hotKeys_->Register(HotKeyWinF, kHotKeyWin, kKeyCodeF);
  hotKeys_->Register(HotKeyCustom, settings_.ShortcutB, settings_.ShortcutK);
}

void TMainForm::UnregisterHotKeys() {
  if (!hotKeys_) return;
  for (const HotKeyRow row : {HotKeySearch, HotKeyWinF, HotKeyCustom})
    hotKeys_->Unregister(row);
}

void TMainForm::ReregisterCustomHotKey() {
  if (updatingControls_) return;
  hotKeys_->Unregister(HotKeyCustom);
  // Only while the hot keys are on: a released toggle keeps them all off.
  if (commands_.HotKey->isChecked())
    hotKeys_->Register(HotKeyCustom, settings_.ShortcutB, settings_.ShortcutK);
  UpdateHotKeyControls();
}

void TMainForm::UpdateHotKeyControls() {
  const bool enabled = commands_.HotKey->isChecked();
  extrasPage_->ShortcutEdit()->setEnabled(enabled);
  for (const int bit : {kHotKeyAlt, kHotKeyCtrl, kHotKeyShift, kHotKeyWin})
    extrasPage_->ModifierBox(bit)->setEnabled(enabled);
  extrasPage_->HotKeyGroup()->setEnabled(enabled);
  const bool refused = enabled && !hotKeys_->IsRegistered(HotKeyCustom);
  extrasPage_->WarningPicture()->setVisible(refused);
  extrasPage_->WarningLabel()->setVisible(refused);
  const QString why =
      GlobalHotKeys::IsAvailable()
          ? Translate(QStringLiteral("Another program uses this combination, or the key does not "
                                     "exist on this keyboard"))
          : Translate(QStringLiteral(
                "This desktop session does not let programs register global hot keys"));
  extrasPage_->WarningLabel()->setToolTip(refused ? why : QString());
}

void TMainForm::CB_HotkeyClick() {
  if (updatingControls_) return;
  if (commands_.HotKey->isChecked()) {
    RegisterHotKeys();
  } else {
    UnregisterHotKeys();
  }
  UpdateHotKeyControls();
}

void TMainForm::HotKeyModifierClick(int bit, bool on) {
  if (updatingControls_) return;
  if (on) {
    settings_.ShortcutB |= bit;
  } else {
    settings_.ShortcutB &= ~bit;
  }
  ReregisterCustomHotKey();
}

void TMainForm::E_ShortcutKeyDown(int qtKey) {
  // 0 shows the stored key (at start-up); a key press replaces it.
  if (qtKey != 0) settings_.ShortcutK = VirtualKeyOfQtKey(qtKey);
  extrasPage_->ShortcutEdit()->setText(HotKeyEditorText(settings_.ShortcutK));
  ReregisterCustomHotKey();
}

void TMainForm::HotKeyPressed(int) {
  if (!commands_.HotKey->isChecked()) return;
  ShowMainWindow();
}

}  // namespace trawlix
