// Qt's print and page-setup dialogs, or the test responder.
#include "gui/actions/PrintSystemDialogs.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/text/Translate.h"

namespace trawlix {
namespace {

std::function<bool(PrintSystemDialog, QPrinter&)>& Responder() {
  static std::function<bool(PrintSystemDialog, QPrinter&)> responder;
  return responder;
}

}  // namespace

bool RunPrintSystemDialog(QWidget* owner, PrintSystemDialog which, QPrinter& printer) {
  if (Responder()) return Responder()(which, printer);
  if (which == PrintSystemDialog::PageSetup) {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
  }
  QPrintDialog dialog(&printer, owner);
  if (which == PrintSystemDialog::Print) {
    dialog.setWindowTitle(Translate(QStringLiteral("Print")));
  } else {
    dialog.setWindowTitle(Translate(QStringLiteral("Printer Setup")));
    // Setting up only chooses the printer: its confirm button must not read
    // "Print", since nothing is printed yet.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
      if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setText(Translate(QStringLiteral("OK")));
    }
  }
  // Which pages to print is not asked here.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog.exec() == QDialog::Accepted;
}

void SetPrintSystemDialogResponder(std::function<bool(PrintSystemDialog, QPrinter&)> responder) {
  Responder() = std::move(responder);
}

}  // namespace trawlix
