/*
 * Translates between Qt keys, stored virtual-key codes and the short names shown in the editor. A
 * pressed key goes through VirtualKeyOfQtKey to become a code, and HotKeyKeyName turns a code into
 * text. The two directions use separate tables, so a code can have a name without any Qt key
 * leading to it, as 108 does.
 */
#include "core/desktop/HotKeyNames.h"

#include <Qt>

namespace trawlix {
namespace {

struct NamedKey {
  int Code;
  const char* Name;
};

constexpr NamedKey kNamedKeys[] = {
    {8, "BS"},    {12, "CLR"},  {13, "ENT"},  {19, "PA"},   {20, "CPS"},  {27, "ESC"},
    {32, "SPC"},  {33, "PUP"},  {34, "PDN"},  {35, "END"},  {36, "HOM"},  {37, "LFT"},
    {38, "UP"},   {39, "RGT"},  {40, "DN"},   {42, "PRN"},  {44, "PRS"},  {45, "INS"},
    {46, "DEL"},  {106, "MUL"}, {107, "ADD"}, {108, "SEP"}, {109, "SUB"}, {110, "DEC"},
    {111, "DIV"}, {144, "NLK"}, {145, "SCR"},
};

// Qt keys with a virtual-key code that is not their own character.
struct KeyCode {
  int Qt;
  int Code;
};
// Return and Enter share code 13, so a stored hot key can't tell them apart. The signs * + - / get
// the codes that kNamedKeys calls MUL, ADD, SUB and DIV.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},
    {Qt::Key_Slash, 111},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Search, 170},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Period, 190},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
};

}  // namespace

QString HotKeyKeyName(int virtualKey) {
  if (virtualKey <= 0) return {};
  // The names come first because some of these codes are also printable characters: 46 would
  // otherwise show as a full stop instead of DEL.
  for (const NamedKey& key : kNamedKeys)
    if (key.Code == virtualKey) return QLatin1String(key.Name);
  // Codes 96 to 105 show as plain digits, so 97 gives "1", the same text as code 49.
  if (virtualKey >= 96 && virtualKey <= 105) return QString(QChar(u'0' + (virtualKey - 96)));
  // 112 is F1, so 116 gives "F5".
  if (virtualKey >= 112 && virtualKey <= 123) return QStringLiteral("F%1").arg(virtualKey - 111);
  return QString(QChar(static_cast<char16_t>(virtualKey)));
}

QString HotKeyEditorText(int virtualKey) {
  return QLatin1Char(' ') + HotKeyKeyName(virtualKey);
}

int VirtualKeyOfQtKey(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;  // the same codes as their upper-case characters
  // Qt numbers its function keys in sequence, so the distance from F1 carries over: F5 gives 112 +
  // 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  for (const KeyCode& key : kKeyCodes)
    if (key.Qt == qtKey) return key.Code;
  return 0;  // Shift, Ctrl, Alt, Meta alone, and keys without a code
}

}  // namespace trawlix
