// The rename dialog: a borderless window showing the current name and an edit
// for the new one, which can be submitted only when it differs from the
// current name in more than letter case. Renaming itself is the caller's.
#pragma once

#include <QDialog>
#include <QMouseEvent>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace trawlix {

class TEditForm : public QDialog {
  Q_OBJECT
 public:
  // exec() results: OK, Cancel and Cancel All; 0 when closed otherwise.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kCancelAll = 3;

  explicit TEditForm(QWidget* owner = nullptr);

  // Both edits get `currentName` trimmed of blanks; Cancel All shows only
  // when asked for.
  void Prepare(const QString& currentName, bool showCancelAll);
  // The new name, trimmed of blanks.
  QString NewName() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void TranslateTexts();
  void E_ToChange();
  // Mouse events only: the watched widget may see any event.
  bool HandleResizeGrip(QMouseEvent* mouse);

  QLabel* renameLabel_ = nullptr;
  QLabel* toLabel_ = nullptr;
  QLineEdit* current_ = nullptr;  // E_Rename
  QLineEdit* newName_ = nullptr;  // E_To
  QPushButton* cancel_ = nullptr;
  QPushButton* cancelAll_ = nullptr;
  QPushButton* ok_ = nullptr;
  QLabel* hand_ = nullptr;
  QLabel* resize_[2] = {};
  // The fallback where the window system cannot size the window itself.
  bool sizing_ = false;
  QPoint pressOffset_;
};

}  // namespace trawlix
