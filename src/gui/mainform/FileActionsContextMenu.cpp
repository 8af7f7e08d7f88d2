// The context menu of the found-files list and drag-out. The menu offers the
// desktop's ways to open the items, copying them to the clipboard as files,
// and the program's own Rename, Delete and Properties, which keep the list in
// step with the disk.
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <algorithm>
#include <set>

#include "core/actions/DeleteFolderTree.h"
#include "core/actions/DeleteRows.h"
#include "core/actions/DesktopApplications.h"
#include "core/actions/DesktopEntry.h"
#include "core/actions/FileUrls.h"
#include "core/actions/PropertiesSelection.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/mainform/DesktopOpen.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// The MIME type of an item and the types it derives from, most specific first.
QStringList TypesOf(const QMimeDatabase& mimes, const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a folder counts as a folder. If it fails, the item
  // is treated as a file and its type is left to the MIME database.
  const bool folder = ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  const QMimeType type = folder ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                : mimes.mimeTypeForFile(TextFromRawBytes(path));
  QStringList types{type.name()};
  // With the ancestors, an application registered for text/plain is also found for a source file
  // whose own type derives from it.
  types += type.allAncestors();
  return types;
}

// The applications that open every one of `items`, in the first item's order.
std::vector<DesktopEntry> ApplicationsForAll(const std::vector<std::string>& items) {
  // Starts with the applications for the first item's type and strikes out those that a later type
  // lacks. For two PNG images and a text file the database is asked twice: the second image adds
  // nothing, and the text file leaves only the applications that take both types.
  const DesktopApplications database(CurrentXdgFolders(), QLocale().name());
  const QMimeDatabase mimes;
  std::vector<DesktopEntry> common;
  std::set<QString> seenTypes;
  bool first = true;
  for (const std::string& item : items) {
    const QStringList types = TypesOf(mimes, item);
    // An item of a type already handled would give the same applications again, so it cannot
    // shorten the list.
    if (!seenTypes.insert(types.front()).second) continue;
    std::vector<DesktopEntry> applications = database.ApplicationsFor(types);
    // The flag tells the first type from later ones; an empty list could not, since it may also
    // mean that nothing is left in common, and refilling it then would offer applications that
    // cannot open the earlier items.
    if (first) {
      common = std::move(applications);
      first = false;
      continue;
    }
    std::erase_if(common, [&](const DesktopEntry& entry) {
      return std::none_of(applications.begin(), applications.end(),
                          [&](const DesktopEntry& other) { return other.Id == entry.Id; });
    });
  }
  return common;
}

// A drag carries just the URI list. The clipboard also gets the format in which file managers pass
// on copied files, and the paths as plain text, one per line, for pasting into an editor. The
// caller takes over the returned object.
QMimeData* FilesMimeData(const std::vector<std::string>& paths, bool forClipboard) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"), UriListOfRawPaths(paths));
  if (forClipboard) {
    data->setData(QStringLiteral("x-special/gnome-copied-files"),
                  GnomeCopiedFilesOfRawPaths(paths));
    QString text;
    for (const std::string& path : paths)
      text += TextFromRawBytes(path) + QLatin1Char('\n');
    data->setText(text);
  }
  return data;
}

}  // namespace

void FileActionsController::ShowItemMenu(const QPoint& globalPosition) {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty() || SearchRunning()) return;
  std::vector<std::string> paths;
  for (const std::size_t index : selected)
    paths.push_back(RowRawFullPath(parts_.Model->List().Row(index)));
  // One row: that item if it exists. Several: the existing ones on the first
  // one's volume.
  std::vector<std::string> items;
  if (selected.size() == 1) {
    if (ExistsAsFileOrFolder(paths.front())) items = paths;
  } else {
    items = ItemsOnFirstVolume(paths);
  }
  if (items.empty()) return;

  // The handlers of these three commands only note the choice; the command itself starts after
  // exec has returned.
  enum class Choice { None, Rename, Delete, Properties } choice = Choice::None;
  QMenu menu(parts_.Window);
  menu.setObjectName(QStringLiteral("ItemMenu"));
  auto add = [&](QMenu* into, const char* name, const char* caption, const char* icon) {
    QAction* action =
        into->addAction(QIcon::fromTheme(QLatin1String(icon)), Translate(QLatin1String(caption)));
    action->setObjectName(QLatin1String(name));
    return action;
  };

  // The handlers may capture the local variables by reference because exec blocks until the menu
  // is done, and the menu, with its actions and their connections, dies before this function
  // returns.
  connect(add(&menu, "M_Open", "&Open", "document-open"), &QAction::triggered, this, [&] {
    for (const std::string& item : items)
      OpenWithDesktop(parts_.Window, item);
  });
  QMenu* openWith = menu.addMenu(Translate(QStringLiteral("Open &With")));
  openWith->setObjectName(QStringLiteral("M_OpenWith"));
  // Worked out on each showing, since it depends on the items selected.
  const std::vector<DesktopEntry> applications = ApplicationsForAll(items);
  for (const DesktopEntry& application : applications) {
    QAction* action = openWith->addAction(QIcon::fromTheme(application.Icon), application.Name);
    action->setObjectName(QStringLiteral("M_OpenWith:") + application.Id);
    connect(action, &QAction::triggered, this, [this, application, &items] {
      // The application gets the items in one call, so there is at most one error message, whereas
      // Open hands them over one by one.
      if (LaunchDesktopEntry(application, items)) return;
      ErrorMessage(parts_.Window, Translate(QStringLiteral("Open With")),
                   application.Name + QStringLiteral("\r\r") +
                       Translate(QStringLiteral("The application could not be started.")) +
                       BodyEnding(),
                   kFirstButtonId, Translate(QStringLiteral("OK")));
    });
  }
  if (applications.empty()) {
    // A disabled entry says why there is nothing to choose, where the submenu would otherwise be
    // empty.
    QAction* none = openWith->addAction(Translate(QStringLiteral("No application is registered")));
    none->setEnabled(false);
  }
  connect(add(&menu, "M_OpenFolder", "Open Containing &Folder", "folder-open"), &QAction::triggered,
          this, [&] {
            // As Explore: the file manager shows the item selected in its folder.
            for (const std::string& item : items) {
              // For "/home/a/b.txt" the folder is "/home/a". For an item directly under the root,
              // such as "/b.txt", the slash is at 0 and the part before it is empty, so "/" is
              // given instead.
              const std::size_t slash = item.rfind('/');
              ShowInFileManager(parts_.Window, item,
                                slash == 0 ? std::string("/") : item.substr(0, slash));
            }
          });
  menu.addSeparator();
  connect(add(&menu, "M_CopyFiles", "&Copy", "edit-copy"), &QAction::triggered, this,
          [&] { QApplication::clipboard()->setMimeData(FilesMimeData(items, true)); });
  menu.addSeparator();
  connect(add(&menu, "M_Rename", "Rena&me", "edit-rename"), &QAction::triggered, this,
          [&] { choice = Choice::Rename; });
  // TrashRows needs row numbers, but items holds paths and may be shorter than the selection. The
  // rows are therefore picked again by path: with rows 3, 5 and 9 selected and the file of row 5
  // gone, 3 and 9 are passed on.
  connect(add(&menu, "M_Trash", "Move to &Trash", "user-trash"), &QAction::triggered, this, [&] {
    std::vector<std::size_t> rows;
    for (const std::size_t index : selected) {
      const std::string path = RowRawFullPath(parts_.Model->List().Row(index));
      if (std::find(items.begin(), items.end(), path) != items.end()) rows.push_back(index);
    }
    TrashRows(rows);
  });
  connect(add(&menu, "M_Delete", "&Delete", "edit-delete"), &QAction::triggered, this,
          [&] { choice = Choice::Delete; });
  menu.addSeparator();
  connect(add(&menu, "M_Properties", "P&roperties", "document-properties"), &QAction::triggered,
          this, [&] { choice = Choice::Properties; });

  menu.exec(globalPosition);
  // The program's own commands run after the menu has closed, on the
  // selection as it is then.
  if (choice == Choice::Rename)
    RenameSelected();
  else if (choice == Choice::Properties)
    ShowProperties();
  else if (choice == Choice::Delete)
    DeleteSelected();
}

// Hands the rows to DeleteRows, then brings the list into line with the result. The answers object
// is declared first because the calls are made with it and it has to outlive their use.
void FileActionsController::TrashRows(const std::vector<std::size_t>& rows) {
  if (rows.empty()) return;
  DeleteAnswers answers;
  const DeleteRowsCalls calls = TrashFallbackCalls(rows.size() > 1, answers);
  const DeleteRowsResult result =
      DeleteRows(parts_.Model->List(), rows, {true, CurrentTrashPlaces()}, calls);
  // Only the rows named in the result leave the list, so an item that was kept stays visible.
  // After this the numbers in rows no longer fit the list and must not be used to look up a row;
  // only their count is still needed.
  parts_.Model->RemoveRows(result.RowsToRemove);
  LV_FoundFilesSelectItem();
  ReportKeptItems(result, rows.size() == 1);
}

// Builds the data for a drag from the whole selection, without the menu's restriction to one
// volume. Null means that there is nothing to drag: no row is selected, or one of the items no
// longer exists. Otherwise the caller owns the result.
QMimeData* FileActionsController::SelectionDragData() const {
  std::vector<std::string> paths;
  for (const std::size_t index : SelectedRows()) {
    paths.push_back(RowRawFullPath(parts_.Model->List().Row(index)));
    // A file gone since the search starts no drag at all.
    if (!ExistsAsFileOrFolder(paths.back())) return nullptr;
  }
  if (paths.empty()) return nullptr;
  return FilesMimeData(paths, false);
}

}  // namespace trawlix
