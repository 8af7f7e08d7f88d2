// The folder browser on QFileDialog, which uses the desktop's own dialog
// where the platform offers one.
#include "gui/search/FolderBrowserDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace trawlix {
namespace {

std::function<std::optional<QString>(const FolderBrowserRequest&)>& Responder() {
  static std::function<std::optional<QString>(const FolderBrowserRequest&)> responder;
  return responder;
}

}  // namespace

void SetFolderBrowserResponder(
    std::function<std::optional<QString>(const FolderBrowserRequest&)> responder) {
  Responder() = std::move(responder);
}

bool BrowseForFolder(QWidget* owner, const QString& prompt, bool allowNewFolder, QString& start) {
  if (start.isEmpty() || !QFileInfo(start).isDir()) start.clear();
  std::optional<QString> chosen;
  if (Responder()) {
    chosen = Responder()(FolderBrowserRequest{prompt, allowNewFolder, start});
  } else {
    // The title is the prompt: the desktop's dialog has no line of its own for it.
    QFileDialog dialog(owner, prompt, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolder);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().constFirst();
  }
  if (!chosen || chosen->isEmpty()) return false;
  start = QDir::cleanPath(*chosen);
  return true;
}

}  // namespace trawlix
