// The fixed table of English message texts that the program's code shows, by
// the number language files use for them. Translation lives in Translate.h.
#pragma once

#include <QString>

namespace trawlix {

// Messages are numbered 1 to kMessageCount; some numbers are reserved and
// have no English text, but a language file may still define them.
inline constexpr int kMessageCount = 131;

// The address the no-mail-client note (message 130) sends the user to; the
// feedback command's mailto: link uses the same one.
inline constexpr char kFeedbackMailAddress[] = "feedback@velmora.example";

// The English text of message `number`; empty for reserved numbers and for
// numbers outside 1..kMessageCount.
QString DefaultMessage(int number);

// True for a number inside 1..kMessageCount that has no English text.
bool IsReservedMessage(int number);

}  // namespace trawlix
