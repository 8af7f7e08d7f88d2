// The found-files list's file-type icons: the loader starts with the
// controller, a busy sign shows meanwhile, and the finished icons go to the
// list. Until then the list shows plain folder and file pictures.
#pragma once

#include <QObject>
#include <functional>

namespace trawlix {

class FoundFilesModel;
class TFileTypeIcons;

// What the controller gets from the window that builds it.
struct ListIconsParts {
  FoundFilesModel* Model = nullptr;
  // Shows or hides the window's busy animation.
  std::function<void(bool on)> ShowBusy;
  // A running search keeps the animation for itself; unset means none runs.
  std::function<bool()> SearchRunning;
};

class ListIconsController : public QObject {
  Q_OBJECT

 public:
  // Starts the loader (a child TFileTypeIcons) on its own thread.
  explicit ListIconsController(ListIconsParts parts, QObject* parent = nullptr);

 private:
  void IconLoaderFinished();

  ListIconsParts parts_;
  TFileTypeIcons* fileTypeIcons_ = nullptr;
};

}  // namespace trawlix
