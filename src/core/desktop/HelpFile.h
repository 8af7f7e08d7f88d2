// The user guide: Help/<language>/Trawlix.html beside the program, with the
// English guide for languages that have none.
#pragma once

#include <QString>
#include <optional>

namespace trawlix {

inline constexpr char kHelpFileName[] = "Trawlix.html";

// The guide to open for `language`, or nothing when neither the language's
// nor the English one exists. `helpFolder` ends with "/".
std::optional<QString> HelpFilePath(const QString& helpFolder, const QString& language);

}  // namespace trawlix
