// The file-type icons of the found-files list: the picture list, the map from
// extension to picture and the three role pictures, filled once by a loader
// thread at start-up. Everything here is read and changed on the main thread.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "core/shell/ExtensionIconMap.h"
#include "core/shell/IconLoadSteps.h"

class QThread;

namespace trawlix {

class TFileTypeIcons : public QObject {
  Q_OBJECT

 public:
  explicit TFileTypeIcons(QObject* parent = nullptr);
  // Waits for a loader that still runs (serving its main-thread calls).
  ~TFileTypeIcons() override;

  // Starts the loader thread; IconsLoading until Loaded is emitted.
  void Start();
  bool IconsLoading() const { return loading_; }

  const ExtensionIconMap& Map() const { return map_; }
  const FileIconIndexes& Indexes() const { return indexes_; }
  int PictureCount() const { return static_cast<int>(pictures_.size()); }
  QIcon Picture(int number) const;
  // The picture of a list row; call only once Loaded has been emitted.
  QIcon IconFor(bool isFolder, std::string_view rawName) const;

  // Where the system's pictures come from: every extension of the shared MIME
  // database with its theme icon names, and the theme's role pictures.
  static std::vector<std::pair<QString, QString>> SystemExtensionLocations();
  static SystemRoleLocations SystemRoles();

  // Where the platform gives no icon theme folders (the offscreen and minimal
  // platforms), looks in the XDG data folders; with no theme named, uses the
  // first common desktop theme installed. Changes nothing on a desktop that
  // has its own theme.
  static void PrepareIconTheme();

  // Test seam: replaces the system's extensions and roles for the next Start.
  void SetSystemSource(std::function<std::vector<std::pair<QString, QString>>()> extensions,
                       SystemRoleLocations roles);

 signals:
  // The end handler has copied the role pictures: the icons are complete.
  void Loaded();

 private:
  int AppendPicture(const QIcon& icon);
  std::optional<int> AppendFromLocation(const IconLocation& location);
  void LoaderFinished(const FileIconIndexes& indexes);

  ExtensionIconMap map_;
  std::vector<QIcon> pictures_;
  FileIconIndexes indexes_;
  bool loading_ = false;
  std::atomic<bool> closing_{false};
  std::function<std::vector<std::pair<QString, QString>>()> extensions_;
  SystemRoleLocations roles_;
  QThread* thread_ = nullptr;
};

}  // namespace trawlix
