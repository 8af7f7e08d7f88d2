// The Extras page: the place of the excluded-paths tree and the settings of
// the custom hot key (its key, its modifiers and the warning shown when the
// combination cannot be registered). The window registers the keys.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace trawlix {

class ExtrasPageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ExtrasPageWidget(QWidget* parent = nullptr);

  // P_ExcludeTreeSlot: the excluded-paths tree goes into this layout.
  QWidget* ExcludeTreeSlot() const { return excludeTreeSlot_; }

  QGroupBox* HotKeyGroup() const { return hotKeyGroup_; }  // GB_HotKey
  QLineEdit* ShortcutEdit() const { return shortcut_; }    // E_Shortcut
  // CB_Alt, CB_Ctrl, CB_Shift, CB_Win by modifier bit (1, 2, 4, 8).
  QCheckBox* ModifierBox(int bit) const;
  QLabel* WarningPicture() const { return warningPicture_; }  // Img_Hotkey
  QLabel* WarningLabel() const { return warningLabel_; }      // L_HotKey

  // Ticks the four boxes from the bits; raises no signal.
  void SetModifiers(int bits);

 signals:
  // User changes only: a modifier box was clicked; a key was pressed in the
  // editor (the Qt key; the editor types nothing).
  void ModifierClicked(int bit, bool on);
  void ShortcutKeyPressed(int qtKey);
  // A left click on the warning picture Img_Hotkey.
  void WarningPictureClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* excludeTreeSlot_ = nullptr;
  QGroupBox* hotKeyGroup_ = nullptr;
  QLineEdit* shortcut_ = nullptr;
  QCheckBox* alt_ = nullptr;
  QCheckBox* ctrl_ = nullptr;
  QCheckBox* shift_ = nullptr;
  QCheckBox* win_ = nullptr;
  QLabel* warningPicture_ = nullptr;
  QLabel* warningLabel_ = nullptr;
};

}  // namespace trawlix
