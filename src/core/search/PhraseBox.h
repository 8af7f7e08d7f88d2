// The phrase box's own rules: switching its text between characters and
// hexadecimal digits when the mode changes, the keys it accepts, and the
// padding applied when the focus leaves it in Hex mode. Pure functions on
// text, so that the window only wires them to its controls.
#pragma once

#include <QChar>
#include <QString>
#include <optional>

#include "core/search/SearchFormState.h"

namespace trawlix {

// The box's text and whether it currently shows hexadecimal digits.
struct PhraseBox {
  QString Text;
  bool IsHex = false;
  bool operator==(const PhraseBox&) const = default;
};

// Hex clicked: a non-empty box that shows characters is replaced by two
// upper-case digits per byte of its UTF-8 text ("AB" shows "4142").
PhraseBox PhraseBoxAfterHexClick(const PhraseBox& box);

// Text or Unicode clicked: a non-empty box that shows digits is replaced by
// the characters its byte pairs stand for (a last lone digit is one byte).
// Bytes that are not printable UTF-8 text (invalid sequences, control
// characters such as a zero byte or a line break) would be lost or mangled
// in an edit box, so such a box keeps its digits and stays hex: the caller
// should then keep the Hex mode selected.
PhraseBox PhraseBoxAfterTextClick(const PhraseBox& box);

// Keys typed into the phrase box: in Hex mode "a".."f" become upper case and
// only backspace, "0".."9" and "A".."F" get through; in the other modes only
// Esc is dropped. Nothing means the key is dropped.
std::optional<QChar> FilterPhraseKey(QChar key, PhraseMode mode);

// Keys typed into the file-name, exclude and location boxes: Esc is dropped.
std::optional<QChar> FilterNameBoxKey(QChar key);

// The text the phrase box keeps when it loses the focus: in Hex mode an odd
// number of digits gets a "0" in front ("414" becomes "0414").
QString PhraseTextOnLeave(const QString& text, PhraseMode mode);

}  // namespace trawlix
