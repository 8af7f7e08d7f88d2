// The excluded-paths area of the Extras page: the label L_Exclusion, the
// check-box tree HTW_Exclude (four folder groups with their children, and the
// "Custom Paths" group with a delete symbol per path) and B_AddPath. It keeps
// the custom-path store up to date on every change; the thirteen marks belong
// to the settings, which read them through Marks().
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/search/CustomPathStore.h"
#include "core/search/ExclusionTreeState.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace trawlix {

class ExcludeTreeWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ExcludeTreeWidget(QWidget* parent = nullptr);
  ~ExcludeTreeWidget() override;

  // Where the custom paths live: Trawlix_Excluded.ini in `portableFolder` in
  // portable mode, otherwise the "CustomExPath" key of the hive.
  void SetStore(bool portableMode, const QString& portableFolder, const std::string& hivePath);
  // Reads the store and rebuilds the tree (BuildExclusionTree).
  void LoadCustomPaths();

  ExclusionMarks Marks() const { return state_.Marks; }
  void SetMarks(const ExclusionMarks& marks);  // ShowExclusionMarks
  std::vector<CustomPath> CustomPaths() const { return state_.CustomPaths; }
  // AnyCustomEnabled, as last read from the store.
  bool AnyCustomEnabled() const { return anyCustomEnabled_; }

  // ExclusionControlsState: label, tree and button follow CB_ExcludePath.
  void SetExclusionsOn(bool on);
  // Whether the ribbon's I_Filter indicator should show.
  bool ShowsIndicator() const;

  // CB_WarnIfDeleteCustom: whether deleting asks first.
  void SetWarnIfDeleteCustom(bool warn) { warnIfDelete_ = warn; }
  bool WarnIfDeleteCustom() const { return warnIfDelete_; }

  QTreeWidget* Tree() const { return tree_; }

  // The items' captions, in the order of PredefinedFolder (the predefined
  // panel's translated box captions); rebuilds the tree.
  void SetFolderCaptions(const std::array<QString, kPredefinedFolderCount>& captions);

  // B_AddPathClick: asks for a folder and adds it unticked.
  void AddCustomPath();
  // HTW_ExcludeAnchorClick: "Root" deletes every custom path, a number the
  // path of that item; both after the confirmation, when it is asked for.
  void AnchorClicked(const QString& href);

 signals:
  // A mark or a custom path's tick changed (ReadExclusionMarks).
  void MarksChanged();
  // "Do not show next time" turned the delete warning off.
  void WarnIfDeleteCustomChanged(bool warn);

 private:
  void BuildExclusionTree();
  void ShowExclusionMarks();
  void ItemChanged(QTreeWidgetItem* item, int column);
  void SaveAndReadBack();
  bool ConfirmDelete(const QString& content);
  // After an add or a delete: the tree rebuilt from the store, the Custom
  // Paths group open and current.
  void ShowChangedCustomPaths();
  QTreeWidgetItem* CustomPathsNode() const;

  QLabel* label_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QPushButton* add_ = nullptr;

  std::optional<CustomPathStore> store_;
  ExclusionTreeState state_;
  bool anyCustomEnabled_ = false;
  bool exclusionsOn_ = false;
  bool warnIfDelete_ = true;
  bool updating_ = false;  // set while code changes the boxes
  std::array<QString, kPredefinedFolderCount> captions_;
  std::array<bool, 5> groupExpanded_{true, true, true, true, true};  // GroupExpanded
};

}  // namespace trawlix
