// The Setup page (TS_Setup): the program's options in three columns (Basic,
// Advanced, Alerts). Options that only need one another are kept consistent
// here; the ones the window acts on are reported by signal.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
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

  // Every option, for the settings binding and the window's handlers.
  QCheckBox* AutoStartBox() const { return autoStart_; }                    // CB_AutoStart
  QCheckBox* MinimizedBox() const { return minimized_; }                    // CB_Minimized
  QCheckBox* CloseToTrayBox() const { return closeToTray_; }                // CB_CloseToTray
  QCheckBox* ShellBox() const { return shell_; }                            // CB_Shell
  QCheckBox* TipsBox() const { return tips_; }                              // CB_Tips
  QCheckBox* CreateLogBox() const { return createLog_; }                    // CB_CreateLOG
  QCheckBox* ThreadedBox() const { return threaded_; }                      // CB_Threaded
  QCheckBox* IconsBox() const { return icons_; }                            // CB_Icons
  QCheckBox* ExtensionsBox() const { return extensions_; }                  // CB_Extensions
  QCheckBox* AutoResizeBox() const { return autoResize_; }                  // CB_AutoResize
  QCheckBox* WarnIfDeleteCustomBox() const { return warnIfDeleteCustom_; }  // CB_WarnIfDeleteCustom
  QCheckBox* WarnIfApplyChangesBox() const { return warnIfApplyChanges_; }  // CB_WarnIfApplyChanges
  QCheckBox* RemPathBox() const { return remPath_; }                        // CB_RemPath
  QCheckBox* RemCheckBox() const { return remCheck_; }                      // CB_RemCheck
  QCheckBox* PolygamyBox() const { return polygamy_; }                      // CB_Polygamy
  QCheckBox* CheckUpdatesBox() const { return checkUpdates_; }              // CB_Check
  QCheckBox* MoveToTrashBox() const { return moveToTrash_; }                // CB_Delete
  QCheckBox* WarnIfDeletePluginBox() const { return warnIfDeletePlugin_; }  // CB_WarnIfDeletePlugin
  QCheckBox* WarnIfOverwritePluginBox() const {  // CB_WarnIfOverwritePlugin
    return warnIfOverwritePlugin_;
  }
  QComboBox* PriorityBox() const { return priority_; }
  QComboBox* DateFormatBox() const { return dateFormat_; }
  QComboBox* TimeFormatBox() const { return timeFormat_; }
  // The status-bar boxes CB_Progress, CB_SPath, CB_None and the format
  // labels, whose texts the new-features wizard shows as they read here.
  QCheckBox* ProgressBox() const { return progress_; }
  QCheckBox* SearchPathBox() const { return spath_; }
  QCheckBox* NoneBox() const { return none_; }
  QLabel* DateTimeFormatLabel() const { return dateTimeLabel_; }
  QLabel* DateLabel() const { return dateLabel_; }
  QLabel* TimeLabel() const { return timeLabel_; }

  // CB_Pri follows CB_Threaded and CB_Minimized follows CB_AutoStart.
  void UpdateDependentControls();

 signals:
  // User clicks only; code that sets the boxes raises nothing.
  void PolygamyClicked();
  void TipsClicked(bool on);
  void IconsClicked(bool on);

 private:
  QCheckBox* AddCheck(QVBoxLayout* column, const char* name, const QString& caption);

  QCheckBox* autoStart_ = nullptr;
  QCheckBox* minimized_ = nullptr;
  QCheckBox* closeToTray_ = nullptr;
  QCheckBox* shell_ = nullptr;
  QCheckBox* tips_ = nullptr;
  QCheckBox* createLog_ = nullptr;
  QCheckBox* polygamy_ = nullptr;
  QCheckBox* threaded_ = nullptr;
  QCheckBox* icons_ = nullptr;
  QCheckBox* extensions_ = nullptr;
  QCheckBox* autoResize_ = nullptr;
  QCheckBox* warnIfDeleteCustom_ = nullptr;
  QCheckBox* warnIfApplyChanges_ = nullptr;
  QCheckBox* remPath_ = nullptr;
  QCheckBox* remCheck_ = nullptr;
  QCheckBox* checkUpdates_ = nullptr;
  QCheckBox* moveToTrash_ = nullptr;
  QCheckBox* warnIfDeletePlugin_ = nullptr;
  QCheckBox* warnIfOverwritePlugin_ = nullptr;
  QComboBox* priority_ = nullptr;
  QComboBox* dateFormat_ = nullptr;
  QComboBox* timeFormat_ = nullptr;
  QCheckBox* spath_ = nullptr;
  QCheckBox* progress_ = nullptr;
  QCheckBox* none_ = nullptr;
  QLabel* dateTimeLabel_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
};

}  // namespace trawlix
