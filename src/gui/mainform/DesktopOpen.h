// Handing found items to the desktop: the default application for a file or
// folder, and the file manager showing an item selected (over D-Bus, where a
// file manager answers). Both take raw path bytes.
#pragma once

#include <string>

class QWidget;

namespace trawlix {

// Opens `path` with the desktop's default application; says so in a message
// box when nothing could be started.
void OpenWithDesktop(QWidget* owner, const std::string& path);

// Shows `item` selected in the user's file manager through
// org.freedesktop.FileManager1 where that service answers on the session
// bus; otherwise, or when the call fails, opens `folder` with OpenWithDesktop.
void ShowInFileManager(QWidget* owner, const std::string& item, const std::string& folder);

}  // namespace trawlix
