// Thunar's custom actions file (uca.xml), shared by every action the user made:
// the program's own <action> is added or taken out by its unique id, and all
// other text of the file is kept as it was, byte for byte.
#pragma once

#include <QString>
#include <optional>

namespace trawlix {

struct ThunarAction {
  QString UniqueId;
  QString Name;
  QString Description;
  QString Command;  // already quoted for Thunar's command line
  QString Icon;
};

// The file's new text: `existing` (empty for a missing file) without any
// action of `action.UniqueId`, then with it again when `on`. Nothing when
// `existing` is not a well-formed actions file: such a file is left alone.
std::optional<QString> MergeThunarAction(const QString& existing, const ThunarAction& action,
                                         bool on);

}  // namespace trawlix
