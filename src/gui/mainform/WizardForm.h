// The new-features wizard: a borderless modal window of seven pages that
// walks through five display options. It only edits a record of choices;
// the main window loads it on every activation and applies it on Finish.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace trawlix {

// The wizard's choices, as the main window's Setup controls hold them.
struct WizardChoices {
  bool Icons = true;             // CB_Icons
  bool Extensions = true;        // CB_Extensions
  bool Classic = true;           // CB_Classic down
  std::array<bool, 3> Status{};  // CB_Progress, CB_SPath, CB_None
  QString DateFormat;
  QString TimeFormat;

  bool operator==(const WizardChoices&) const = default;
};

// Captions the wizard takes from the main window so that they read the same.
struct WizardCaptions {
  QString Cancel;
  std::array<QString, 3> Status;
  QString FormatTitle, DateLabel, TimeLabel;
  QString Icons, Extensions, Classic, Xt;
};

class TWizardForm : public QDialog {
  Q_OBJECT

 public:
  enum Page { PageStart, PageIcon, PageExt, PageView, PageStatus, PageFormat, PageEnd };
  static constexpr int kPageCount = 7;
  // Offered automatically while the stored wizard version is below this.
  static constexpr int kVersion = 1;

  explicit TWizardForm(QWidget* owner = nullptr);

  // Runs at every activation of the window, to reload captions and choices.
  std::function<void(TWizardForm&)> Activated;
  // Runs at every showing, before the first page shows, to translate it.
  std::function<void(TWizardForm&)> Showing;

  void SetCaptions(const WizardCaptions& captions);
  void SetChoices(const WizardChoices& choices);
  WizardChoices Choices() const;

  int CurrentPage() const;
  // The sample line of the format page.
  QString FormatExample() const;

  // The navigation buttons' clicks.
  void NextClick();
  void PreviousClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QWidget* AddPage(const char* name, const QString& title, const QStringList& texts,
                   QLabel** titleLabel = nullptr);
  void UpdateExample();
  void ShowButtonsFor(int page);

  QStackedWidget* pages_ = nullptr;
  QLabel* title_ = nullptr;  // L_Title
  QLabel* endTitle_ = nullptr;
  QLabel* formatTitle_ = nullptr;
  QLabel* dateLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* example_ = nullptr;
  QRadioButton* icon1_ = nullptr;
  QRadioButton* icon2_ = nullptr;
  QRadioButton* ext1_ = nullptr;
  QRadioButton* ext2_ = nullptr;
  QRadioButton* view1_ = nullptr;
  QRadioButton* view2_ = nullptr;
  std::array<QRadioButton*, 3> status_{};
  QComboBox* dateFormat_ = nullptr;
  QComboBox* timeFormat_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* finish_ = nullptr;
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace trawlix
