// The layout dialog shown before every copy, export and print layout of the
// found-files list: which rows, and either the full paths alone or a choice of
// columns with or without a header. Its choices live as long as the window
// that owns it; the list text and the grid are built elsewhere from Layout().
#pragma once

#include <QDialog>
#include <QPoint>

#include "core/actions/ExportLayout.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace trawlix {

class TClipBrdForm : public QDialog {
  Q_OBJECT
 public:
  // exec() results: a confirm button gives kOk, Cancel and Esc kCancel.
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  explicit TClipBrdForm(QWidget* owner = nullptr);

  // Sets the dialog up for one use: the title, the confirm button and
  // picture of `kind`, "Selected Items" usable only with a selection,
  // "Selected Columns" chosen, the column boxes named after the list's columns.
  void PrepareLayoutDialog(const QString& title, ExportKind kind, int selectionCount,
                           const ExportCaptions& captions);
  // The choices as they stand.
  ExportLayout Layout() const;
  ExportKind Kind() const { return kind_; }
  // Esc and closing the window count as Cancel.
  void reject() override { done(kCancel); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TranslateTexts();
  // The column boxes are usable only while "Selected Columns" is chosen.
  void RB_FullPathClick();

  ExportKind kind_ = ExportKind::ekClipboard;
  QLabel* title_ = nullptr;  // L_Title
  QLabel* hand_ = nullptr;   // I_Hand
  QLabel* rowsLabel_ = nullptr;
  QLabel* columnsLabel_ = nullptr;
  QRadioButton* allItems_ = nullptr;       // RB_AllItems
  QRadioButton* selectedItems_ = nullptr;  // RB_SelectedItems
  QRadioButton* selectedCols_ = nullptr;   // RB_SelectedCols
  QRadioButton* fullPath_ = nullptr;       // RB_FullPath
  QCheckBox* colName_ = nullptr;           // CB_ColName
  QCheckBox* colPath_ = nullptr;           // CB_ColPath
  QCheckBox* colSize_ = nullptr;           // CB_ColSize
  QCheckBox* colChanges_ = nullptr;        // CB_ColChanges
  QCheckBox* columnHeaders_ = nullptr;     // CB_ColumnHeaders
  QPushButton* ok_ = nullptr;              // B_Ok "C&opy"
  QPushButton* ok2_ = nullptr;             // B_Ok2 "&Export"
  QPushButton* ok3_ = nullptr;             // B_OK3 "&OK"
  QPushButton* cancel_ = nullptr;          // B_Cancel
  QLabel* pictures_[5] = {};               // I_Clipboard, I_Text, I_Excel, I_HTML, I_Print
};

}  // namespace trawlix
