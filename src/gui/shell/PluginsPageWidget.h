// The "Plugins" page: the list of search plug-ins with a check box per row
// (LV_Plugins) and the details panel of the selected one. The main window
// fills it and reacts to its toggles (MainFormPlugins.cpp).
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace trawlix {

struct PluginRow {
  QString Caption;
  QString Author;
  QString Description;
  QString FileName;  // empty for the built-in row
  bool Checked = false;
};

class PluginsPageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PluginsPageWidget(QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }  // LV_Plugins
  // Replaces the rows (signals blocked) and selects the first.
  void SetRows(const QList<PluginRow>& rows);
  int RowCount() const;
  PluginRow Row(int index) const;
  int SelectedRow() const;  // -1 when none

 signals:
  // The user changed the check box of row `index`.
  void Toggled(int index, bool checked);

 protected:
  // The list's viewport resizes after this page does: its width sets the columns.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LV_PluginsSelectItem();
  void LV_PluginsResize();

  QTreeWidget* list_ = nullptr;
  QLabel* name_ = nullptr;     // L_PluginName
  QLabel* about_ = nullptr;    // L_PluginAboutTxt
  QLabel* options_ = nullptr;  // L_None
};

}  // namespace trawlix
