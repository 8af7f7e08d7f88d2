// Copying, exporting and printing the found-files list: the application
// menu's "Copy List to Clipboard", "Export List To..." and "Print..." entries,
// the layout dialog whose choices they share, the printer and the print
// settings kept for the whole run. The texts, files and settings themselves
// are built in core/actions; the page layout is drawn by gui/actions.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/actions/ExportGrid.h"
#include "core/actions/ExportLayout.h"
#include "core/actions/ExportRows.h"
#include "core/actions/PrintSettings.h"

class QAction;
class QMenu;
class QPrinter;
class QWidget;

namespace trawlix {

class FoundFilesModel;
class TClipBrdForm;

// What the controller needs from the window, given once at construction.
struct ListOutputParts {
  // The dialogs' owner; the layout dialog and the print window are its children.
  QWidget* Window = nullptr;
  FoundFilesModel* Model = nullptr;
  // The application menu, and its entries that copy the list and that get
  // the export and print sub-menus.
  QMenu* ApplicationMenu = nullptr;
  QAction* CopyListEntry = nullptr;
  QAction* ExportListEntry = nullptr;
  QAction* PrintEntry = nullptr;
  // The Config folder, ending in "/": PrintOptions.ini is kept there.
  QString ConfigFolder;
  // The selected rows, in list order.
  std::function<std::vector<std::size_t>()> SelectedRows;
  // The commands do nothing while a search runs.
  std::function<bool()> SearchRunning;
  // The colour scheme's window colour, for the print window.
  std::function<QColor()> WindowColor;
  // Applies the current language to a window the controller made.
  std::function<void(QWidget*)> TranslateWindow;
};

// The rows a copy, export or print covers: the selected rows for "Selected
// Items", otherwise every row the list shows (a filter may hide some).
ExportedListRows ShownExportRows(const FoundFilesModel& model,
                                 std::span<const std::size_t> selectedRows, ExportLayout layout);

class ListOutputController : public QObject {
  Q_OBJECT

 public:
  explicit ListOutputController(ListOutputParts parts, QObject* parent = nullptr);

  // The printer every print command uses, kept for the whole run.
  QPrinter& Printer();
  // The layout dialog, made at its first use and kept with its choices.
  TClipBrdForm& ClipBrdForm();
  // The layout dialog if it was made; null before its first use.
  TClipBrdForm* MadeClipBrdForm() const;
  // The menu entries' enabling, each time the application menu opens: copy,
  // export, print preview and print need rows and no search.
  void UpdateMenuEntries();

 public slots:
  void B_CopyListToClipboardClick();
  void B_ExportTextClick();
  void B_ExportExcelClick();
  void B_ExportHTMLClick();
  void B_PrintSetupClick();
  void B_PageSetupClick();
  void B_PrintPreviewClick();
  void B_PrintClick();

 private:
  void BuildExportMenu();
  void BuildPrintMenu();
  void ExportList(const QString& title, ExportKind kind);
  // The list's captions of the Name, Location, Size and Last changes columns.
  ExportCaptions ListCaptions() const;
  // The export grid from the list and the layout dialog's current choices.
  void FillExportGrid();
  QString PrintOptionsPath() const;
  void SavePrintSettingsFile();
  void LoadStoredPrintSettings();
  // What both setup dialogs do first: the settings reloaded, the printer
  // turned as they say.
  void PrepareSystemPrintDialog();
  // The print dialog before a printout, on the printer last chosen: false
  // when the user cancelled it. The choice is kept for the next run.
  bool ChoosePrinter();
  // Stores the printer's target (a system printer or a PDF file) for the
  // next run.
  void KeepPrinterChoice();

  // Prints the export grid on the printer the user chooses; a failure aborts
  // the job and says what to do.
  void PrintExportGrid();

  ListOutputParts parts_;
  // "Print Settings / Preview" and "Print", which need rows.
  std::array<QAction*, 2> printsNeedingRows_{};
  QPointer<TClipBrdForm> clipBrdForm_;
  ExportGrid exportGrid_;  // ASG_Export: filled anew before each use
  PrintSettings printSettings_;
  std::shared_ptr<QPrinter> printer_;  // made at the first print command
};

}  // namespace trawlix
