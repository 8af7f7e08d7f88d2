// The custom hot key as the settings keep it: a virtual-key code (the codes
// of the other desktop system, so stored settings travel between the two) and
// modifier bits. Names for the hot-key editor, and the code of a Qt key.
#pragma once

#include <QString>

namespace trawlix {

enum HotKeyModifier { kHotKeyAlt = 1, kHotKeyCtrl = 2, kHotKeyShift = 4, kHotKeyWin = 8 };

// Virtual-key codes of the two fixed hot keys.
inline constexpr int kSearchKeyCode = 170;  // the keyboard's Search key
inline constexpr int kKeyCodeF = 70;

// The editor's name of a key: "BS", "ENT", "F1" ... for the named keys, the
// character of the code for every other key; empty for 0.
QString HotKeyKeyName(int virtualKey);
// The editor's text: one blank before the name.
QString HotKeyEditorText(int virtualKey);

// The virtual-key code of a Qt::Key; 0 for the modifier keys themselves and
// for keys without a code.
int VirtualKeyOfQtKey(int qtKey);

}  // namespace trawlix
