// The found-files list copied, exported and printed: the layout dialog, then
// the clipboard text, the save dialog with its overwrite question and the
// writer of the chosen kind, or the printer. Print uses the layout last
// chosen, so a copy's choices carry over to the printout.
#include "gui/mainform/ListOutputController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QWidget>

#include "core/actions/ExportRows.h"
#include "core/actions/HtmlExport.h"
#include "core/actions/PrinterChoice.h"
#include "core/actions/XlsExport.h"
#include "core/config/DialogStartFolders.h"
#include "core/config/RecentRules.h"
#include "core/text/Translate.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/GridPrinter.h"
#include "gui/actions/PrintSettingsForm.h"
#include "gui/actions/PrintSystemDialogs.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

struct ExportFileKind {
  const char* DefaultExtension;
  const char* FilterCaption;  // translated
  const char* Pattern;
};

// Kinds 1 to 3.
constexpr ExportFileKind kFileKinds[] = {
    {"txt", "Text Files", " (*.txt)"},
    {"xls", "MS Excel Files", " (*.xls)"},
    {"html", "HTML Files", " (*.html)"},
};

}  // namespace

ListOutputController::ListOutputController(ListOutputParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  connect(parts_.CopyListEntry, &QAction::triggered, this,
          [this] { B_CopyListToClipboardClick(); });
  BuildExportMenu();
  BuildPrintMenu();
}

void ListOutputController::BuildExportMenu() {
  auto* exports = new QMenu(parts_.ApplicationMenu);
  exports->setObjectName(QStringLiteral("M_ExportListMenu"));
  const std::pair<const char*, void (ListOutputController::*)()> entries[] = {
      {"M_ExportText", &ListOutputController::B_ExportTextClick},
      {"M_ExportExcel", &ListOutputController::B_ExportExcelClick},
      {"M_ExportHTML", &ListOutputController::B_ExportHTMLClick}};
  const QString captions[] = {tr("Export List to Plain Text File"),
                              tr("Export List to MS Excel File"), tr("Export List to HTML File")};
  for (int i = 0; i < 3; ++i) {
    QAction* entry = exports->addAction(captions[i]);
    entry->setObjectName(QLatin1String(entries[i].first));
    connect(entry, &QAction::triggered, this,
            [this, handler = entries[i].second] { (this->*handler)(); });
  }
  parts_.ExportListEntry->setMenu(exports);
}

void ListOutputController::BuildPrintMenu() {
  auto* printMenu = new QMenu(parts_.ApplicationMenu);
  printMenu->setObjectName(QStringLiteral("M_PrintMenu"));
  const std::pair<const char*, void (ListOutputController::*)()> commands[] = {
      {"M_PrinterSetup", &ListOutputController::B_PrintSetupClick},
      {"M_PageSetup", &ListOutputController::B_PageSetupClick},
      {"M_PrintPreview", &ListOutputController::B_PrintPreviewClick},
      {"M_PrintList", &ListOutputController::B_PrintClick}};
  const QString captions[] = {tr("Printer Setup..."), tr("Page Setup..."),
                              tr("Print Settings / Preview"), tr("Print")};
  for (int i = 0; i < 4; ++i) {
    QAction* action = printMenu->addAction(captions[i]);
    action->setObjectName(QLatin1String(commands[i].first));
    connect(action, &QAction::triggered, this,
            [this, handler = commands[i].second] { (this->*handler)(); });
    if (i >= 2) printsNeedingRows_[i - 2] = action;
  }
  parts_.PrintEntry->setMenu(printMenu);
}

void ListOutputController::UpdateMenuEntries() {
  const bool listPrintable = !parts_.SearchRunning() && parts_.Model->rowCount() > 0;
  parts_.CopyListEntry->setEnabled(listPrintable);
  parts_.ExportListEntry->setEnabled(listPrintable);
  // "Print Settings / Preview" and "Print" say why they are off; the setup
  // dialogs need no rows.
  const QString why = Translate(QStringLiteral("The list is empty"));
  for (QAction* action : printsNeedingRows_) {
    action->setEnabled(listPrintable);
    action->setToolTip(listPrintable ? QString() : why);
  }
}

TClipBrdForm& ListOutputController::ClipBrdForm() {
  if (!clipBrdForm_) {
    clipBrdForm_ = new TClipBrdForm(parts_.Window);
    parts_.TranslateWindow(clipBrdForm_);  // the dialog follows the current language
  }
  return *clipBrdForm_;
}

TClipBrdForm* ListOutputController::MadeClipBrdForm() const {
  return clipBrdForm_;
}

ExportedListRows ShownExportRows(const FoundFilesModel& model,
                                 std::span<const std::size_t> selectedRows, ExportLayout layout) {
  if (layout.SelectedItemsOnly || !model.IsFiltered())
    return ExportedListRows(model.List(), selectedRows, layout);
  // "All Items" of a filtered list: the rows the filter shows.
  layout.SelectedItemsOnly = true;
  const std::vector<std::size_t> shown = model.ShownListIndexes();
  return ExportedListRows(model.List(), shown, layout);
}

ExportCaptions ListOutputController::ListCaptions() const {
  const FoundFilesModel& model = *parts_.Model;
  QStringList columns;
  for (int column = 0; column < model.columnCount(); ++column)
    columns << model.headerData(column, Qt::Horizontal).toString();
  return CaptionsFromListColumns(columns, model.List().Format().ExtensionColumnShown);
}

void ListOutputController::FillExportGrid() {
  const std::vector<std::size_t> selected = parts_.SelectedRows();
  ExportedListRows rows = ShownExportRows(*parts_.Model, selected, ClipBrdForm().Layout());
  ::trawlix::FillExportGrid(exportGrid_, ClipBrdForm().Layout(), ListCaptions(), rows);
}

void ListOutputController::B_CopyListToClipboardClick() {
  ExportList(Translate(QStringLiteral("Copy List to Clipboard")), ExportKind::ekClipboard);
}

void ListOutputController::B_ExportTextClick() {
  ExportList(Translate(QStringLiteral("Export List to Plain Text File")), ExportKind::ekTextFile);
}

void ListOutputController::B_ExportExcelClick() {
  ExportList(Translate(QStringLiteral("Export List to MS Excel File")), ExportKind::ekExcelFile);
}

void ListOutputController::B_ExportHTMLClick() {
  ExportList(Translate(QStringLiteral("Export List to HTML File")), ExportKind::ekHtmlFile);
}

void ListOutputController::ExportList(const QString& title, ExportKind kind) {
  // The menu disables these while a search runs or the list is empty; a
  // shortcut or a stale menu must not get past that either.
  if (parts_.SearchRunning() || parts_.Model->rowCount() == 0) return;
  const std::vector<std::size_t> selected = parts_.SelectedRows();
  TClipBrdForm& dialog = ClipBrdForm();
  const ExportCaptions captions = ListCaptions();
  dialog.PrepareLayoutDialog(title, kind, static_cast<int>(selected.size()), captions);
  if (dialog.exec() != TClipBrdForm::kOk) return;
  const ExportLayout layout = dialog.Layout();

  if (kind == ExportKind::ekClipboard) {
    ExportedListRows rows = ShownExportRows(*parts_.Model, selected, layout);
    QGuiApplication::clipboard()->setText(ListText(layout, captions, rows));
    return;
  }
  if (kind == ExportKind::ekExcelFile || kind == ExportKind::ekHtmlFile) FillExportGrid();

  DialogBusyScope busy;
  const ExportFileKind& fileKind = kFileKinds[static_cast<int>(kind) - 1];
  FileNameRequest request;
  request.Save = true;
  request.Title = title;
  // Never the working folder or the file system's root, where nothing can be
  // written: the last export's folder, else Documents.
  const QString optionsIni = parts_.ConfigFolder + QLatin1String(kRecentRulesFileName);
  request.Folder = ExportStartFolder(
      optionsIni, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
      QDir::homePath());
  request.FileName = QStringLiteral("Trawlix");
  request.DefaultExtension = QLatin1String(fileKind.DefaultExtension);
  request.Filters = {
      Translate(QLatin1String(fileKind.FilterCaption)) + QLatin1String(fileKind.Pattern),
      Translate(QStringLiteral("All Files")) + QStringLiteral(" (*)")};
  const std::optional<QString> chosen = AskFileName(parts_.Window, request);
  if (!chosen || chosen->isEmpty()) return;
  const QString path = *chosen;
  if (QFileInfo::exists(path)) {
    const TaskMessageResult answer = WarningMessage(
        parts_.Window, Translate(QStringLiteral("Please confirm:")),
        QFileInfo(path).fileName() + QStringLiteral("\r\r") +
            Translate(QStringLiteral("File Already Exists... Overwrite?")) + BodyEnding(),
        101, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")));
    if (!answer.Accepted) return;
  }

  QString error;
  bool written = false;
  if (kind == ExportKind::ekTextFile) {
    ExportedListRows rows = ShownExportRows(*parts_.Model, selected, layout);
    written = WriteListTextFile(path, layout, captions, rows, &error);
  } else if (kind == ExportKind::ekExcelFile) {
    written = WriteXlsExport(exportGrid_, path, &error);
  } else {
    written = WriteHtmlExport(exportGrid_, path, &error);
  }
  if (written) {
    // Not being able to remember the folder only costs the next export a step.
    RememberExportFolder(optionsIni, path);
  } else {
    // The old file, if any, is left as it was; the user learns why.
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("The list could not be exported:")) +
                     QStringLiteral("\r\r") + path + QStringLiteral("\r") + error + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
  }
}

QPrinter& ListOutputController::Printer() {
  // Kept for the whole run, so the printer and paper chosen in the setup
  // dialogs stay chosen.
  if (!printer_) {
    printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(QStringLiteral("Trawlix"));
    // The printer or PDF file of the last printout, also from an earlier run.
    const PrinterChoice choice = LoadPrinterChoice(PrintOptionsPath());
    if (!choice.PdfFile.isEmpty()) {
      printer_->setOutputFormat(QPrinter::PdfFormat);
      printer_->setOutputFileName(choice.PdfFile);
    } else if (!choice.PrinterName.isEmpty()) {
      printer_->setPrinterName(choice.PrinterName);
    }
  }
  return *printer_;
}

QString ListOutputController::PrintOptionsPath() const {
  return parts_.ConfigFolder + QLatin1String(kPrintOptionsFileName);
}

void ListOutputController::SavePrintSettingsFile() {
  // The Config folder may not exist yet; the file is made at the first save.
  QDir().mkpath(parts_.ConfigFolder);
  // The settings file is a convenience: a failed write only loses the choice.
  SavePrintSettings(PrintOptionsPath(), printSettings_);
}

void ListOutputController::LoadStoredPrintSettings() {
  // A missing or damaged file leaves the settings as they are.
  LoadPrintSettings(PrintOptionsPath(), printSettings_);
}

void ListOutputController::PrepareSystemPrintDialog() {
  QPrinter& printer = Printer();
  if (printer.printerState() == QPrinter::Active) printer.abort();
  QApplication::processEvents();
  LoadStoredPrintSettings();
  printer.setPageOrientation(printSettings_.Orientation == kLandscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
}

void ListOutputController::B_PrintSetupClick() {
  if (parts_.SearchRunning()) return;
  DialogBusyScope busy;
  PrepareSystemPrintDialog();
  QPrinter& printer = Printer();
  if (!RunPrintSystemDialog(parts_.Window, PrintSystemDialog::PrinterSetup, printer)) return;
  printSettings_.Orientation =
      printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  SavePrintSettingsFile();
  KeepPrinterChoice();
}

void ListOutputController::B_PageSetupClick() {
  if (parts_.SearchRunning()) return;
  DialogBusyScope busy;
  PrepareSystemPrintDialog();
  QPrinter& printer = Printer();
  // The settings keep tenths of a millimetre; the dialog shows millimetres.
  printer.setPageMargins(
      QMarginsF(printSettings_.LeftSize / 10.0, printSettings_.HeaderSize / 10.0,
                printSettings_.RightSize / 10.0, printSettings_.FooterSize / 10.0),
      QPageLayout::Millimeter);
  if (!RunPrintSystemDialog(parts_.Window, PrintSystemDialog::PageSetup, printer)) return;
  const QPageLayout page = printer.pageLayout();
  const QMarginsF margins = page.margins(QPageLayout::Millimeter);
  printSettings_.Orientation =
      page.orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  printSettings_.LeftSize = qRound(margins.left() * 10);
  printSettings_.RightSize = qRound(margins.right() * 10);
  printSettings_.HeaderSize = qRound(margins.top() * 10);
  printSettings_.FooterSize = qRound(margins.bottom() * 10);
  SavePrintSettingsFile();
}

void ListOutputController::B_PrintPreviewClick() {
  if (parts_.SearchRunning() || parts_.Model->rowCount() == 0) return;
  FillExportGrid();
  LoadStoredPrintSettings();
  PrintSettingsDialogRequest request;
  request.Caption = Translate(QStringLiteral("Print Settings / Preview"));
  request.Colore = parts_.WindowColor();
  request.IniFile = PrintOptionsPath();
  QDir().mkpath(parts_.ConfigFolder);
  request.UprightPaper = UprightPaperOf(Printer());
  request.TranslateWindow = parts_.TranslateWindow;
  request.Layout = [this] {
    // The layout dialog over the print window; the grid follows its choices.
    TClipBrdForm& dialog = ClipBrdForm();
    dialog.PrepareLayoutDialog(Translate(QStringLiteral("Layout")), ExportKind::ekPrintLayout,
                               static_cast<int>(parts_.SelectedRows().size()), ListCaptions());
    if (dialog.exec() != TClipBrdForm::kOk) return false;
    QApplication::processEvents();
    FillExportGrid();
    return true;
  };
  const PrintSettingsDialogOutcome outcome =
      ExecutePrintSettingsDialog(parts_.Window, exportGrid_, printSettings_, request);
  if (outcome.DoPrint) PrintExportGrid();
}

void ListOutputController::B_PrintClick() {
  if (parts_.SearchRunning() || parts_.Model->rowCount() == 0) return;
  // The layout dialog is not shown: its last choices apply.
  FillExportGrid();
  LoadStoredPrintSettings();
  PrintExportGrid();
}

bool ListOutputController::ChoosePrinter() {
  DialogBusyScope busy;
  QPrinter& printer = Printer();
  if (printer.printerState() == QPrinter::Active) printer.abort();
  // Replacing an existing PDF file is asked by the print dialog itself,
  // which goes back to the choice on "No".
  if (!RunPrintSystemDialog(parts_.Window, PrintSystemDialog::Print, printer)) return false;
  KeepPrinterChoice();
  return true;
}

void ListOutputController::KeepPrinterChoice() {
  const QPrinter& printer = Printer();
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  QDir().mkpath(parts_.ConfigFolder);
  // Not keeping the choice only costs the next printout a step.
  SavePrinterChoice(PrintOptionsPath(), toFile ? PrinterChoice{QString(), printer.outputFileName()}
                                               : PrinterChoice{printer.printerName(), QString()});
}

void ListOutputController::PrintExportGrid() {
  if (!ChoosePrinter()) return;
  QPrinter& printer = Printer();
  QString error;
  if (PrintGrid(printer, exportGrid_, printSettings_, &error)) return;
  if (printer.printerState() == QPrinter::Active) printer.abort();
  // A printer whose job failed to start can stay "active" and then refuses
  // every later choice; a fresh one keeps the chosen printer, file and paper.
  auto fresh = std::make_shared<QPrinter>(QPrinter::HighResolution);
  fresh->setPrinterName(printer.printerName());
  fresh->setOutputFormat(printer.outputFormat());
  fresh->setOutputFileName(printer.outputFileName());
  fresh->setPageLayout(printer.pageLayout());
  printer_ = fresh;
  const QString target =
      fresh->outputFormat() == QPrinter::PdfFormat ? fresh->outputFileName() : fresh->printerName();
  ErrorMessage(
      parts_.Window, Translate(QStringLiteral("Please Note:")),
      Translate(QStringLiteral("A Printer problem occours. Check your printer configuration.")) +
          QStringLiteral("\r\r") + target + QStringLiteral("\r") + error + QStringLiteral("\r\r") +
          Translate(QStringLiteral("Print again and choose another printer, or \"Print to File "
                                   "(PDF)\" in a folder you can write to.")) +
          BodyEnding(),
      100, Translate(QStringLiteral("OK")));
}

}  // namespace trawlix
