// Opening the maker's pages and the feedback mail with the desktop's own
// programs; tests answer instead of the desktop.
#pragma once

#include <QUrl>
#include <functional>

namespace trawlix {

// Hands `url` to the desktop (QDesktopServices); false when nothing took it.
bool OpenWebLink(const QUrl& url);

// Whether the desktop names a program for mailto: links.
bool MailClientAvailable();

// Test seams: while set, they answer instead of the desktop. Empty functions
// restore the desktop.
void SetWebLinkOpener(std::function<bool(const QUrl&)> opener);
void SetMailClientQuery(std::function<bool()> query);

}  // namespace trawlix
