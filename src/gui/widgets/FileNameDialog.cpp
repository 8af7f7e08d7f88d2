// AskFileName over QFileDialog. The dialog never asks about overwriting:
// the commands ask in their own words, after the dialog has closed.
#include "gui/widgets/FileNameDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace trawlix {

namespace {

std::function<std::optional<QString>(const FileNameRequest&)>& Responder() {
  static std::function<std::optional<QString>(const FileNameRequest&)> responder;
  return responder;
}

}  // namespace

void SetFileNameResponder(std::function<std::optional<QString>(const FileNameRequest&)> responder) {
  Responder() = std::move(responder);
}

std::optional<QString> AskFileName(QWidget* owner, const FileNameRequest& request) {
  if (Responder()) return Responder()(request);
  QFileDialog dialog(owner, request.Title);
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDefaultSuffix(request.DefaultExtension);
  dialog.setNameFilters(request.Filters);
  const QFileInfo proposed(request.FileName);
  if (!request.FileName.isEmpty() && proposed.isAbsolute()) {
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  } else {
    // Never the working folder, which is wherever the program was started.
    dialog.setDirectory(!request.Folder.isEmpty() && QDir(request.Folder).exists()
                            ? request.Folder
                            : QDir::homePath());
    if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace trawlix
