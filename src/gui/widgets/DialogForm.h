// The wait box: a small borderless window with a centred one-line text, a
// picture per kind and an optional progress bar, shown modelessly by callers
// around long jobs.
#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace trawlix {

class TDialogForm : public QDialog {
  Q_OBJECT
 public:
  // Kinds: 0 alert, 1 error, 2 information, 3 question, 4 wait.
  static constexpr int kWaitKind = 4;

  explicit TDialogForm(QWidget* owner = nullptr);

  // Prepares the box; does not show it. Kind 4 shows the hourglass and no OK
  // button; kinds outside 0..4 show no picture but keep the OK button.
  void SetMessage(const QString& text, int kind);
  // The trimmed text shown.
  QString MessageText() const { return messageText_; }
  // The progress bar pb1, hidden until a caller shows and fills it.
  QProgressBar* ProgressBar() const { return pb1_; }

  // Tints the panel with the window colour of the current scheme (0xRRGGBB).
  void SetWindowColor(quint32 rgb);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PressOk();
  void PressCancel();

  QString messageText_;
  QLabel* label_ = nullptr;
  QLabel* pictures_[5] = {};
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QProgressBar* pb1_ = nullptr;
  QLabel* hand_ = nullptr;
};

}  // namespace trawlix
