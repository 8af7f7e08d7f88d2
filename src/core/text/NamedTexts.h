// Texts the code shows at run time that are not among the numbered messages
// (error notes, menu entries made per use, fragments of shown values). Each
// has a name, so that a language file reaches it as an ordinary property
// line of a hidden text holder on the main window; Translate answers them
// from what the holders show.
#pragma once

#include <QString>
#include <span>

namespace trawlix {

struct NamedText {
  const char* Name;     // the holder's object name
  const char* English;  // the text as the code passes it to Translate
};

std::span<const NamedText> NamedTexts();

// The named text whose English text is `english`; nullptr when none.
const NamedText* FindNamedText(const QString& english);

}  // namespace trawlix
