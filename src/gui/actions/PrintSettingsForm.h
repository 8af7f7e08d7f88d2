// The print-settings window: the page layout's settings on three tabs
// (headers and footers, margins, borders and fonts) beside a live preview
// drawn by the same renderer as the printout, and ExecutePrintSettingsDialog,
// which runs it on a copy that Cancel gives back.
#pragma once

#include <QColor>
#include <QDialog>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

#include "core/actions/ExportGrid.h"
#include "core/actions/PrintGeometry.h"
#include "core/actions/PrintSettings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace trawlix {

class PrintPreviewBox;

class TPrintSettingsForm : public QDialog {
  Q_OBJECT
 public:
  // exec() results.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kPrint = 6;

  // Edits `settings` in place (the caller keeps a copy for Cancel); the
  // preview draws `grid` on paper of `uprightPaper`. `layout` runs the
  // layout dialog and refills the grid, returning whether it did.
  TPrintSettingsForm(QWidget* owner, const ExportGrid& grid, PrintSettings& settings,
                     QSizeF uprightPaper, std::function<bool()> layout);

  // Settings -> controls; no change handler writes back meanwhile.
  void UpdateControls();
  // Controls -> settings, then the preview is drawn again.
  void UpdatePreviewer();
  // The seven size fields from the settings in the chosen unit.
  void UpdateDimensions();
  // The background of the window and its group boxes (not the preview).
  void SetColore(const QColor& color);
  PrintUnit Unit() const;
  // The preview's page box, inside the preview panel.
  QSize PreviewBoxSize() const;

  // While set, answers the font buttons instead of the font dialog.
  using FontChooser = std::function<std::optional<PrintFont>(const PrintFont&)>;
  static void SetFontChooser(FontChooser chooser);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildHeadersTab();
  QWidget* BuildMarginsTab();
  QWidget* BuildBordersTab();
  void UpdateEnabling();
  void ShowUnitNames();
  void ResizePreviewBox();
  void ChooseFont(PrintFont PrintSettings::*font, QLabel* sample);
  void ShowFontSamples();
  void LayoutClick();
  void SizeFieldChanged(QDoubleSpinBox* field);

  const ExportGrid& grid_;
  PrintSettings& settings_;
  QSizeF paper_;
  std::function<bool()> layout_;
  bool updatingControls_ = false;
  bool updatingDimensions_ = false;

  QTabWidget* pages_ = nullptr;
  QComboBox* datePosition_ = nullptr;
  QComboBox* timePosition_ = nullptr;
  QLineEdit* dateFormat_ = nullptr;
  QPlainTextEdit* titleMemo_ = nullptr;
  QComboBox* titlePosition_ = nullptr;
  QLineEdit* pagesPrefix_ = nullptr;
  QLineEdit* pagesSeparator_ = nullptr;
  QLineEdit* pagesSuffix_ = nullptr;
  QComboBox* pagesPosition_ = nullptr;
  QDoubleSpinBox* topMargin_ = nullptr;
  QDoubleSpinBox* leftMargin_ = nullptr;
  QDoubleSpinBox* rightMargin_ = nullptr;
  QDoubleSpinBox* bottomMargin_ = nullptr;
  QDoubleSpinBox* rowSpacing_ = nullptr;
  QDoubleSpinBox* columnSpacing_ = nullptr;
  QDoubleSpinBox* titleMargin_ = nullptr;
  QList<QLabel*> unitLabels_;
  QRadioButton* millimetres_ = nullptr;  // dimr1
  QRadioButton* inches_ = nullptr;       // dimr2
  QComboBox* orientation_ = nullptr;
  QComboBox* borders_ = nullptr;
  QComboBox* borderStyle_ = nullptr;
  // Kept but hidden: their settings keep the stored values.
  QComboBox* fitToPage_ = nullptr;
  QCheckBox* centered_ = nullptr;
  QCheckBox* autoSize_ = nullptr;
  QCheckBox* autoSizeRow_ = nullptr;
  QCheckBox* displayFont_ = nullptr;
  QLabel* itemsSample_ = nullptr;
  QLabel* headerSample_ = nullptr;
  QLabel* footerSample_ = nullptr;
  QWidget* previewPanel_ = nullptr;
  PrintPreviewBox* preview_ = nullptr;
};

struct PrintSettingsDialogRequest {
  QString Caption;
  QColor Colore;
  QString IniFile;  // PrintOptions.ini
  QSizeF UprightPaper;
  std::function<bool()> Layout;
  // Applies the current language's lines to the window once it is made.
  std::function<void(QWidget*)> TranslateWindow;
};

struct PrintSettingsDialogOutcome {
  bool Accepted = false;  // closed with OK or Print
  bool DoPrint = false;   // closed with Print
};

// Runs the window on `settings` (loaded first from the INI file when it
// exists): OK or Print save them to the file, anything else gives back the
// settings as they were before.
PrintSettingsDialogOutcome ExecutePrintSettingsDialog(QWidget* owner, const ExportGrid& grid,
                                                      PrintSettings& settings,
                                                      const PrintSettingsDialogRequest& request);

}  // namespace trawlix
