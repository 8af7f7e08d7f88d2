// The desktop's open and save dialogs for one file name, shared by the
// commands that read or write files the user names. Tests answer them
// through a responder instead of a real dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace trawlix {

struct FileNameRequest {
  bool Save = false;  // a save dialog (the caller asks about overwriting)
  QString Title;
  QString Folder;            // where the dialog starts
  QString FileName;          // proposed name; a name with a folder overrides Folder
  QString DefaultExtension;  // added to a typed name without one, without the dot
  QStringList Filters;       // "Rules Files (*.rules)", ...; the first is selected
};

// The chosen file, or nothing when the user cancelled.
std::optional<QString> AskFileName(QWidget* owner, const FileNameRequest& request);

// While set, answers every AskFileName instead of a dialog. Pass an empty
// function to restore the dialog.
void SetFileNameResponder(std::function<std::optional<QString>(const FileNameRequest&)> responder);

}  // namespace trawlix
