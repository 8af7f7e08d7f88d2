// Raw bytes (a path or a phrase as the system gave it, not always UTF-8) held
// in a QString without loss: valid UTF-8 decodes as usual, and each byte that
// is not part of valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF, which
// turns back into that byte. Text that never held raw bytes converts exactly
// as UTF-8.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace trawlix {

QString TextFromRawBytes(std::string_view bytes);

// The inverse of TextFromRawBytes; any other lone surrogate is written as
// U+FFFD, as UTF-8 cannot carry it.
std::string RawBytesOfText(const QString& text);

}  // namespace trawlix
