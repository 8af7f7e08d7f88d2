// The Plugins tab: the rows of the plug-in list (the built-in Smart Search
// first), check-box toggles written back to the plug-ins' files, and the
// tab's Add, Remove, Edit and New commands. Removing asks and then leaves
// every file in place.
#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QWidget;

namespace trawlix {

class PluginsPageWidget;

// What the controller gets from the window that builds it.
struct PluginsParts {
  QWidget* Window = nullptr;  // the owner of the dialogs and messages
  PluginsPageWidget* List = nullptr;
  QString PluginsFolder;
  // The Search tab's Smart Search box, which the built-in row shows and sets.
  QCheckBox* SmartBox = nullptr;
  // Setup's questions before removing or overwriting a plug-in; the user's
  // "Do not show next time" clears them. None asks nothing.
  QCheckBox* WarnIfDelete = nullptr;     // CB_WarnIfDeletePlugin
  QCheckBox* WarnIfOverwrite = nullptr;  // CB_WarnIfOverwritePlugin
  QAbstractButton* Add = nullptr;        // B_PluginAdd
  QAbstractButton* Remove = nullptr;     // B_PluginRemove
  QAbstractButton* Edit = nullptr;       // B_PluginEdit
  QAbstractButton* New = nullptr;        // B_PluginNew
};

class PluginsController : public QObject {
  Q_OBJECT

 public:
  // Connects the list and the commands, and fills the list.
  explicit PluginsController(PluginsParts parts, QObject* parent = nullptr);

  // Rebuilds the rows from the folder (at start-up and after a language
  // change, which renames the built-in row).
  void FillPluginList();

  void B_PluginAddClick();
  void B_PluginRemoveClick();
  void B_PluginEditClick();
  void B_PluginNewClick();

 private:
  void PluginToggled(int row, bool checked);

  PluginsParts parts_;
  bool filling_ = false;  // the rows' own check boxes are being set
};

}  // namespace trawlix
