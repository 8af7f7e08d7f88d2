// The Setup page (TS_Setup): the program's options in three columns (Basic,
// Advanced, Alerts). Options that only need one another are kept consistent
// here; the ones the window acts on are reported by signal.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace trawlix {

class SetupPageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SetupPageWidget(QWidget* parent = nullptr);

  // The status-bar display during a search: 0 current path, 1 activity bar,
  // 2 none; another mode unchecks all three, and none checked reads as 0.
  void SetStatusBarMode(int mode);
  int StatusBarMode() const;

  QCheckBox* Check(const char* objectName) const;
  QComboBox* PriorityBox() const { return priority_; }
  QComboBox* DateFormatBox() const { return dateFormat_; }
  QComboBox* TimeFormatBox() const { return timeFormat_; }

  // CB_Pri follows CB_Threaded and CB_Minimized follows CB_AutoStart.
  void UpdateDependentControls();

 signals:
  // User clicks only; code that sets the boxes raises nothing.
  void PolygamyClicked();
  void TipsClicked(bool on);
  void IconsClicked(bool on);

 private:
  QCheckBox* AddCheck(QVBoxLayout* column, const char* name, const QString& caption);

  QComboBox* priority_ = nullptr;
  QComboBox* dateFormat_ = nullptr;
  QComboBox* timeFormat_ = nullptr;
  QCheckBox* spath_ = nullptr;
  QCheckBox* progress_ = nullptr;
  QCheckBox* none_ = nullptr;
};

}  // namespace trawlix
