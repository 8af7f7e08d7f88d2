// The first start's question about the desktop: whether the program may
// start with the desktop session and add "Search... (with Trawlix)" to the
// file managers' folder menus. Both stay off unless ticked here.
#pragma once

#include <QDialog>

class QCheckBox;

namespace trawlix {

struct DesktopIntegrationAnswer {
  bool AutoStart = false;      // an autostart entry for the session
  bool FolderActions = false;  // the file managers' folder actions
};

class DesktopQuestionForm : public QDialog {
  Q_OBJECT

 public:
  explicit DesktopQuestionForm(QWidget* parent = nullptr);

  // What the boxes hold now; a closed or cancelled form answers "no" to both.
  DesktopIntegrationAnswer Answer() const;
  QCheckBox* AutoStartBox() const { return autoStart_; }          // CB_AskAutoStart
  QCheckBox* FolderActionsBox() const { return folderActions_; }  // CB_AskFolderActions

 private:
  QCheckBox* autoStart_ = nullptr;
  QCheckBox* folderActions_ = nullptr;
};

}  // namespace trawlix
