// The loader (TKvoThLoadExtList) reads the MIME database on its own thread;
// icon theme lookups and pixmaps belong to the main thread, so each picture
// is made and appended there through a blocking call, as is every map change.
#include "gui/shell/FileTypeIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStandardPaths>
#include <QThread>

#include "gui/shell/BuiltInIcons.h"

namespace trawlix {

namespace {

// One run of the loader. Result is written on the loader thread and must be read only after the
// thread has finished. The map is borrowed, so its owner has to outlive the run.
class TKvoThLoadExtList : public QThread {
 public:
  TKvoThLoadExtList(IconLoadHost host, ExtensionIconMap* map, QObject* parent)
      : QThread(parent), host_(std::move(host)), map_(map) {}
  FileIconIndexes Result;

 protected:
  void run() override { Result = RunIconLoad(*map_, host_); }

 private:
  IconLoadHost host_;
  ExtensionIconMap* map_;
};

}  // namespace

TFileTypeIcons::TFileTypeIcons(QObject* parent)
    : QObject(parent), extensions_(&SystemExtensionLocations), roles_(SystemRoles()) {}

// closing_ is set before waiting, so the loader's further main-thread calls return at once. A call
// already queued blocks the loader until it is served; waiting without serving it would deadlock.
// Hence the short 5 ms waits with a delivery after each one that times out.
TFileTypeIcons::~TFileTypeIcons() {
  if (!thread_) return;
  closing_ = true;
  // The loader may be waiting for one main-thread call: serve only the calls
  // made to this object, since the window around it is being taken apart.
  while (!thread_->wait(5))
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TFileTypeIcons::SetSystemSource(
    std::function<std::vector<std::pair<QString, QString>>()> extensions,
    SystemRoleLocations roles) {
  extensions_ = std::move(extensions);
  roles_ = std::move(roles);
}

std::vector<std::pair<QString, QString>> TFileTypeIcons::SystemExtensionLocations() {
  std::vector<std::pair<QString, QString>> locations;
  const QMimeDatabase database;
  for (const QMimeType& type : database.allMimeTypes()) {
    // A theme may lack the specific picture but have its generic family's.
    const QString location = type.iconName() + u';' + type.genericIconName();
    for (const QString& suffix : type.suffixes()) {
      if (suffix.isEmpty() || suffix.contains(u'*')) continue;
      locations.emplace_back(u'.' + suffix, location);
    }
  }
  return locations;
}

SystemRoleLocations TFileTypeIcons::SystemRoles() {
  return {QStringLiteral("unknown;text-x-generic"), QStringLiteral("folder"),
          QStringLiteral("text-x-generic"), QStringLiteral("application-zip;package-x-generic")};
}

void TFileTypeIcons::PrepareIconTheme() {
  QStringList paths = QIcon::themeSearchPaths();
  QStringList folders =
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                QStandardPaths::LocateDirectory);
  // Put first so that the user's own icons come before the shared ones among the added folders.
  // Paths Qt already has keep their place ahead of both.
  folders.prepend(QDir::homePath() + QStringLiteral("/.icons"));
  bool added = false;
  for (const QString& folder : folders) {
    if (!paths.contains(folder) && QFileInfo(folder).isDir()) {
      paths << folder;
      added = true;
    }
  }
  if (added) QIcon::setThemeSearchPaths(paths);
  const QString theme = QIcon::themeName();
  // hicolor is only the common fallback theme, so it counts as having no theme here.
  if (!theme.isEmpty() && theme != QLatin1String("hicolor")) return;
  // The name decides before the folder: Adwaita in the last folder still wins over breeze in the
  // first.
  for (const char* name : {"Adwaita", "breeze", "oxygen", "Tango"}) {
    for (const QString& folder : paths) {
      if (QFileInfo(folder + u'/' + QLatin1String(name) + QStringLiteral("/index.theme"))
              .isFile()) {
        QIcon::setThemeName(QLatin1String(name));
        return;
      }
    }
  }
}

void TFileTypeIcons::Start() {
  // A second call during a load does nothing. thread_ is still set while Loaded is emitted, so a
  // Start from a slot called directly by that signal is ignored as well.
  if (thread_ || loading_) return;
  loading_ = true;
  // Done before the thread starts, because the loader's picture lookups depend on the theme chosen
  // here.
  PrepareIconTheme();
  IconLoadHost host;
  host.ExtensionLocations = extensions_;
  host.Roles = roles_;
  host.AppendBuiltIn = [this](int picture) {
    const QImage image = BuiltInPicture(picture);
    return image.isNull() ? -1 : AppendPicture(QIcon(QPixmap::fromImage(image)));
  };
  host.AppendFromLocation = [this](const IconLocation& location) {
    return AppendFromLocation(location);
  };
  host.OnMainThread = [this](const std::function<void()>& work) {
    // closing_ is atomic because the loader reads it here while the destructor sets it on the main
    // thread. The blocking call must come from another thread; made on the main thread it would
    // wait for itself.
    if (closing_) return;
    QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
  };
  auto* thread = new TKvoThLoadExtList(std::move(host), &map_, this);
  thread_ = thread;
  connect(thread, &QThread::finished, this, [this, thread] {
    // The destructor's event delivery can run this handler too. Returning here keeps thread_ valid
    // for its wait loop, and the thread object is then deleted as a child of this one.
    if (closing_) return;
    LoaderFinished(thread->Result);
    thread_ = nullptr;
    thread->deleteLater();
  });
  thread->start(QThread::LowPriority);
}

// Returns the new picture's number, which is its position in the list: the first gets 0, and with
// three present the next gets 3. Pictures are only ever appended, so numbers held in the map stay
// valid.
int TFileTypeIcons::AppendPicture(const QIcon& icon) {
  if (icon.isNull()) return -1;
  pictures_.push_back(icon);
  return PictureCount() - 1;
}

std::optional<int> TFileTypeIcons::AppendFromLocation(const IconLocation& location) {
  // Theme names and picture files hold one picture each: only number 0 exists.
  if (location.Number != 0 || location.Source.isEmpty()) return std::nullopt;
  QIcon icon;
  // A leading slash marks a picture file; anything else is a list of theme names, of which the
  // first the theme has is taken.
  if (location.Source.startsWith(u'/')) {
    if (QFileInfo(location.Source).isFile()) icon = QIcon(location.Source);
  } else {
    for (const QString& name : location.Source.split(u';', Qt::SkipEmptyParts)) {
      if (QIcon::hasThemeIcon(name)) {
        icon = QIcon::fromTheme(name);
        break;
      }
    }
  }
  // Rendered here to find out whether there really is a picture: a file that cannot be decoded
  // gives a null pixmap, and nothing is appended.
  const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(16, 16);
  if (pixmap.isNull()) return std::nullopt;
  return AppendPicture(QIcon(pixmap));
}

void TFileTypeIcons::LoaderFinished(const FileIconIndexes& indexes) {
  // Both fields are set before the signal, so a slot can call IconFor straight away.
  indexes_ = indexes;
  loading_ = false;
  emit Loaded();
}

// Numbers out of range, including the -1 of a failed append, give a null icon.
QIcon TFileTypeIcons::Picture(int number) const {
  if (number < 0 || number >= PictureCount()) return {};
  return pictures_[static_cast<std::size_t>(number)];
}

QIcon TFileTypeIcons::IconFor(bool isFolder, std::string_view rawName) const {
  return Picture(IconIndexForName(map_, indexes_, isFolder, rawName));
}

}  // namespace trawlix
