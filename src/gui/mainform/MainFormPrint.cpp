// The application menu's "Print..." commands: printer and page setup, the
// print settings window with its preview, and printing the list in the layout
// last chosen in the layout dialog. The page layout is drawn by gui/actions;
// the settings and their file live in core/actions.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>

#include "core/actions/PrintSettings.h"
#include "core/text/Translate.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/GridPrinter.h"
#include "gui/actions/PrintSettingsForm.h"
#include "gui/actions/PrintSystemDialogs.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

void TMainForm::BuildPrintMenu(QMenu* menu) {
  QAction* entry = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("M_Print")) entry = action;
  }
  if (!entry) return;
  auto* printMenu = new QMenu(menu);
  printMenu->setObjectName(QStringLiteral("M_PrintMenu"));
  const std::pair<const char*, void (TMainForm::*)()> commands[] = {
      {"M_PrinterSetup", &TMainForm::B_PrintSetupClick},
      {"M_PageSetup", &TMainForm::B_PageSetupClick},
      {"M_PrintPreview", &TMainForm::B_PrintPreviewClick},
      {"M_PrintList", &TMainForm::B_PrintClick}};
  const QString captions[] = {tr("Printer Setup..."), tr("Page Setup..."),
                              tr("Print Settings / Preview"), tr("Print")};
  for (int i = 0; i < 4; ++i) {
    QAction* action = printMenu->addAction(captions[i]);
    action->setObjectName(QLatin1String(commands[i].first));
    connect(action, &QAction::triggered, this,
            [this, handler = commands[i].second] { (this->*handler)(); });
  }
  entry->setMenu(printMenu);
}

void TMainForm::UpdatePrintMenu(bool listPrintable) {
  auto* printMenu = findChild<QMenu*>(QStringLiteral("M_PrintMenu"));
  if (!printMenu) return;
  const QString why = Translate(QStringLiteral("The list is empty"));
  for (QAction* action : printMenu->actions()) {
    const QString name = action->objectName();
    if (name == QLatin1String("M_PrintPreview") || name == QLatin1String("M_PrintList")) {
      action->setEnabled(listPrintable);
      action->setToolTip(listPrintable ? QString() : why);
    }
  }
}

QPrinter& TMainForm::Printer() {
  // Kept for the whole run, so the printer and paper chosen in the setup
  // dialogs stay chosen.
  if (!printer_) printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

void TMainForm::SavePrintSettingsFile() {
  // The Config folder may not exist yet; the file is made at the first save.
  QDir().mkpath(folders_.Config);
  // The settings file is a convenience: a failed write only loses the choice.
  SavePrintSettings(PrintOptionsPath(), printSettings_);
}

QString TMainForm::PrintOptionsPath() const {
  return folders_.Config + QLatin1String(kPrintOptionsFileName);
}

void TMainForm::LoadStoredPrintSettings() {
  // A missing or damaged file leaves the settings as they are.
  LoadPrintSettings(PrintOptionsPath(), printSettings_);
}

void TMainForm::PrepareSystemPrintDialog() {
  QPrinter& printer = Printer();
  if (printer.printerState() == QPrinter::Active) printer.abort();
  QApplication::processEvents();
  LoadStoredPrintSettings();
  printer.setPageOrientation(printSettings_.Orientation == kLandscape ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
}

void TMainForm::B_PrintSetupClick() {
  if (IsSearchRunning()) return;
  DialogBusyScope busy;
  PrepareSystemPrintDialog();
  QPrinter& printer = Printer();
  if (!RunPrintSystemDialog(this, PrintSystemDialog::PrinterSetup, printer)) return;
  printSettings_.Orientation =
      printer.pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  SavePrintSettingsFile();
}

void TMainForm::B_PageSetupClick() {
  if (IsSearchRunning()) return;
  DialogBusyScope busy;
  PrepareSystemPrintDialog();
  QPrinter& printer = Printer();
  // The settings keep tenths of a millimetre; the dialog shows millimetres.
  printer.setPageMargins(
      QMarginsF(printSettings_.LeftSize / 10.0, printSettings_.HeaderSize / 10.0,
                printSettings_.RightSize / 10.0, printSettings_.FooterSize / 10.0),
      QPageLayout::Millimeter);
  if (!RunPrintSystemDialog(this, PrintSystemDialog::PageSetup, printer)) return;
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

void TMainForm::B_PrintPreviewClick() {
  if (IsSearchRunning() || model_->rowCount() == 0) return;
  FillExportGrid();
  LoadStoredPrintSettings();
  PrintSettingsDialogRequest request;
  request.Caption = Translate(QStringLiteral("Print Settings / Preview"));
  request.Colore = windowColor_;
  request.IniFile = PrintOptionsPath();
  QDir().mkpath(folders_.Config);
  request.UprightPaper = UprightPaperOf(Printer());
  request.TranslateWindow = [this](QWidget* form) { TranslateOtherWindow(form); };
  request.Layout = [this] {
    // The layout dialog over the print window; the grid follows its choices.
    TClipBrdForm& dialog = ClipBrdForm();
    dialog.PrepareLayoutDialog(Translate(QStringLiteral("Layout")), ExportKind::ekPrintLayout,
                               static_cast<int>(SelectedRows().size()), ListCaptions());
    if (dialog.exec() != TClipBrdForm::kOk) return false;
    QApplication::processEvents();
    FillExportGrid();
    return true;
  };
  const PrintSettingsDialogOutcome outcome =
      ExecutePrintSettingsDialog(this, exportGrid_, printSettings_, request);
  if (outcome.DoPrint) PrintExportGrid();
}

void TMainForm::B_PrintClick() {
  if (IsSearchRunning() || model_->rowCount() == 0) return;
  // The layout dialog is not shown: its last choices apply.
  FillExportGrid();
  LoadStoredPrintSettings();
  PrintExportGrid();
}

void TMainForm::PrintExportGrid() {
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
  ErrorMessage(
      this, Translate(QStringLiteral("Please Note:")),
      Translate(QStringLiteral("A Printer problem occours. Check your printer configuration.")) +
          BodyEnding(),
      100, Translate(QStringLiteral("OK")));
}

}  // namespace trawlix
