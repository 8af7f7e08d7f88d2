// The application menu's "Copy List to Clipboard" and "Export List To..."
// commands: the layout dialog, then the clipboard text or the save dialog, the
// overwrite question and the writer of the chosen kind. The texts and files
// themselves are built in core/actions.
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include "core/actions/ExportRows.h"
#include "core/actions/HtmlExport.h"
#include "core/actions/XlsExport.h"
#include "core/text/Translate.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/mainform/MainForm.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// Takes the found-file list out of the window as clipboard text or as a text, Excel or HTML file.
// The menu entries lead through small handlers into ExportList, which notes the selection, runs
// the layout dialog and picks the writer. Clipboard and text output read the rows directly, while
// the Excel and HTML writers work from exportGrid_, which has to be filled first. The layout
// dialog is created once and kept, and FillExportGrid reads the layout back from it, so the grid
// is filled only after the dialog has been accepted.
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

// Finds the entries by object name, not by caption, so translated menu texts do not matter. An
// action with another name is passed over.
void TMainForm::BuildExportMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    const QString name = action->objectName();
    if (name == QLatin1String("M_CopyList")) {
      connect(action, &QAction::triggered, this, [this] { B_CopyListToClipboardClick(); });
    } else if (name == QLatin1String("M_ExportList")) {
      auto* exports = new QMenu(menu);
      exports->setObjectName(QStringLiteral("M_ExportListMenu"));
      const std::pair<const char*, void (TMainForm::*)()> entries[] = {
          {"M_ExportText", &TMainForm::B_ExportTextClick},
          {"M_ExportExcel", &TMainForm::B_ExportExcelClick},
          {"M_ExportHTML", &TMainForm::B_ExportHTMLClick}};
      // Matched to the entries above by index, so both arrays must keep the same order and length
      // as the loop's bound of 3.
      const QString captions[] = {tr("Export List to Plain Text File"),
                                  tr("Export List to MS Excel File"),
                                  tr("Export List to HTML File")};
      for (int i = 0; i < 3; ++i) {
        QAction* entry = exports->addAction(captions[i]);
        entry->setObjectName(QLatin1String(entries[i].first));
        // The member pointer is copied into the lambda because the entries array is gone by the
        // time the user clicks.
        connect(entry, &QAction::triggered, this,
                [this, handler = entries[i].second] { (this->*handler)(); });
      }
      action->setMenu(exports);
    }
  }
}

// Makes the dialog on first use. The window is its parent and deletes it, and later calls return
// the same object with the layout it last held.
TClipBrdForm& TMainForm::ClipBrdForm() {
  if (!clipBrdForm_) {
    clipBrdForm_ = new TClipBrdForm(this);
    TranslateOtherWindow(clipBrdForm_);  // languages: the dialog follows the current one
  }
  return *clipBrdForm_;
}

// Takes the headings from the model as the list shows them, in the model's column order. Whether a
// separate extension column is shown is passed along so that the headings can be assigned
// correctly.
ExportCaptions TMainForm::ListCaptions() const {
  QStringList columns;
  for (int column = 0; column < model_->columnCount(); ++column)
    columns << model_->headerData(column, Qt::Horizontal).toString();
  return CaptionsFromListColumns(columns, model_->List().Format().ExtensionColumnShown);
}

// Reads the selection and the layout afresh instead of receiving them from ExportList, so nothing
// may change either between the accepted dialog and this call.
void TMainForm::FillExportGrid() {
  const std::vector<std::size_t> selected = SelectedRows();
  ExportedListRows rows(model_->List(), selected, ClipBrdForm().Layout());
  ::trawlix::FillExportGrid(exportGrid_, ClipBrdForm().Layout(), ListCaptions(), rows);
}

void TMainForm::B_CopyListToClipboardClick() {
  ExportList(Translate(QStringLiteral("Copy List to Clipboard")), ExportKind::ekClipboard);
}

void TMainForm::B_ExportTextClick() {
  ExportList(Translate(QStringLiteral("Export List to Plain Text File")), ExportKind::ekTextFile);
}

void TMainForm::B_ExportExcelClick() {
  ExportList(Translate(QStringLiteral("Export List to MS Excel File")), ExportKind::ekExcelFile);
}

void TMainForm::B_ExportHTMLClick() {
  ExportList(Translate(QStringLiteral("Export List to HTML File")), ExportKind::ekHtmlFile);
}

void TMainForm::ExportList(const QString& title, ExportKind kind) {
  // The menu disables these while a search runs or the list is empty; a
  // shortcut or a stale menu must not get past that either.
  if (IsSearchRunning() || model_->rowCount() == 0) return;
  // Taken before the dialog opens, so the count shown there and the rows written later come from
  // the same selection. An empty selection is not refused here: the dialog is then given 0.
  const std::vector<std::size_t> selected = SelectedRows();
  TClipBrdForm& dialog = ClipBrdForm();
  const ExportCaptions captions = ListCaptions();
  dialog.PrepareLayoutDialog(title, kind, static_cast<int>(selected.size()), captions);
  if (dialog.exec() != TClipBrdForm::kOk) return;
  // A copy, so the clipboard and text output keep the accepted layout whatever happens to the
  // dialog afterwards.
  const ExportLayout layout = dialog.Layout();

  if (kind == ExportKind::ekClipboard) {
    ExportedListRows rows(model_->List(), selected, layout);
    QGuiApplication::clipboard()->setText(ListText(layout, captions, rows));
    return;
  }
  // The text file needs no grid, as its writer walks the rows itself.
  if (kind == ExportKind::ekExcelFile || kind == ExportKind::ekHtmlFile) FillExportGrid();

  // Lives until the function returns, and so spans the file dialog, the overwrite question, the
  // writing and any error message.
  DialogBusyScope busy;
  // The table starts at kind 1, hence the subtraction: kind 1 reads entry 0, "txt", and kind 3
  // reads entry 2, "html". The clipboard kind has already returned above and must never reach this
  // index.
  const ExportFileKind& fileKind = kFileKinds[static_cast<int>(kind) - 1];
  FileNameRequest request;
  request.Save = true;
  request.Title = title;
  request.FileName = QStringLiteral("Trawlix");
  request.DefaultExtension = QLatin1String(fileKind.DefaultExtension);
  // Only the caption is translated and the pattern is appended unchanged, giving for example "Text
  // Files (*.txt)" in English.
  request.Filters = {
      Translate(QLatin1String(fileKind.FilterCaption)) + QLatin1String(fileKind.Pattern),
      Translate(QStringLiteral("All Files")) + QStringLiteral(" (*)")};
  const std::optional<QString> chosen = AskFileName(this, request);
  if (!chosen || chosen->isEmpty()) return;
  const QString path = *chosen;
  if (QFileInfo::exists(path)) {
    const TaskMessageResult answer = WarningMessage(
        this, Translate(QStringLiteral("Please confirm:")),
        QFileInfo(path).fileName() + QStringLiteral("\r\r") +
            Translate(QStringLiteral("File Already Exists... Overwrite?")) + BodyEnding(),
        101, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")));
    // Leaving here comes before any writer has run, so the existing file is untouched.
    if (!answer.Accepted) return;
  }

  QString error;
  bool written = false;
  if (kind == ExportKind::ekTextFile) {
    ExportedListRows rows(model_->List(), selected, layout);
    written = WriteListTextFile(path, layout, captions, rows, &error);
  } else if (kind == ExportKind::ekExcelFile) {
    written = WriteXlsExport(exportGrid_, path, &error);
  } else {
    written = WriteHtmlExport(exportGrid_, path, &error);
  }
  if (!written) {
    // The old file, if any, is left as it was; the user learns why.
    ErrorMessage(this, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("The list could not be exported:")) +
                     QStringLiteral("\r\r") + path + QStringLiteral("\r") + error + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
  }
}

}  // namespace trawlix
