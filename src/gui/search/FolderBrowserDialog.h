// BrowseForFolder: the desktop's folder dialog, shared by the Browse button,
// the copy command and the custom excluded paths. Tests answer it through a
// responder instead of a real dialog.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace trawlix {

// Lets the user choose a folder, starting in `start` when that is an
// existing folder. True when a folder was chosen; it then replaces `start`
// (without a final "/", except for "/" itself). Otherwise `start` is emptied
// when it was no existing folder and left as it was when it was one.
bool BrowseForFolder(QWidget* owner, const QString& prompt, bool allowNewFolder, QString& start);

struct FolderBrowserRequest {
  QString Prompt;
  bool AllowNewFolder = false;
  QString Start;  // empty when the dialog would open in its own default place
};
// While set, answers every BrowseForFolder instead of a dialog: a folder, or
// nothing for "cancelled". Pass an empty function to restore the dialog.
void SetFolderBrowserResponder(
    std::function<std::optional<QString>(const FolderBrowserRequest&)> responder);

}  // namespace trawlix
