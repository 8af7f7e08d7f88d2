// The program's own icon (a magnifier holding a net), for the windows, the
// dialogs and the tray: drawn from the SVG that the installed icon theme
// files are made from too.
#pragma once

#include <QIcon>

namespace trawlix {

// The icon at every size a desktop asks for, rendered without any image
// plug-in; the same object on every call.
QIcon ApplicationIcon();

// The desktop entry's name without ".desktop": desktops group the windows
// with the entry by it.
inline constexpr char kDesktopEntryId[] = "org.velmora.Trawlix";

}  // namespace trawlix
