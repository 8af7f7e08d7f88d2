// The hot-key editor's names and the codes of Qt keys.
#include "core/desktop/HotKeyNames.h"

#include <gtest/gtest.h>

#include <Qt>

namespace trawlix {
namespace {

// Two mappings are checked here that meet at the same key codes: one turns a code into the short
// name shown in the hot-key editor, the other turns a Qt key into such a code. Zero means no key
// on both sides: it has an empty name, and it is the result for a modifier alone or an unknown
// key.
TEST(HotKeyNames, EveryNamedKeyAndTheCharacterFallback) {
  const std::pair<int, const char*> cases[] = {
      {8, "BS"},    {12, "CLR"},  {13, "ENT"},  {19, "PA"},   {20, "CPS"},  {27, "ESC"},
      {32, "SPC"},  {33, "PUP"},  {34, "PDN"},  {35, "END"},  {36, "HOM"},  {37, "LFT"},
      {38, "UP"},   {39, "RGT"},  {40, "DN"},   {42, "PRN"},  {44, "PRS"},  {45, "INS"},
      {46, "DEL"},  {96, "0"},    {105, "9"},   {106, "MUL"}, {107, "ADD"}, {108, "SEP"},
      {109, "SUB"}, {110, "DEC"}, {111, "DIV"}, {112, "F1"},  {123, "F12"}, {144, "NLK"},
      {145, "SCR"}, {70, "F"},    {48, "0"},    {90, "Z"},    {0, ""},
  };
  for (const auto& [code, name] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(HotKeyKeyName(code), QString::fromLatin1(name));
  }
  // The editor text is the key name behind one space, and the space remains when code 0 has no
  // name.
  EXPECT_EQ(HotKeyEditorText(70), QStringLiteral(" F"));
  EXPECT_EQ(HotKeyEditorText(0), QStringLiteral(" "));
}

TEST(HotKeyNames, QtKeysToCodesAndModifiersAloneToZero) {
  const std::pair<int, int> cases[] = {
      {Qt::Key_F, 70},      {Qt::Key_7, 55},      {Qt::Key_F1, 112},    {Qt::Key_F12, 123},
      {Qt::Key_Return, 13}, {Qt::Key_Space, 32},  {Qt::Key_Delete, 46}, {Qt::Key_Search, 170},
      {Qt::Key_Control, 0}, {Qt::Key_Shift, 0},   {Qt::Key_Alt, 0},     {Qt::Key_Meta, 0},
      {Qt::Key_Super_L, 0}, {Qt::Key_unknown, 0},
  };
  for (const auto& [qtKey, code] : cases) {
    SCOPED_TRACE(qtKey);
    EXPECT_EQ(VirtualKeyOfQtKey(qtKey), code);
  }
}

}  // namespace
}  // namespace trawlix
