// The desktop's printer-setup and page-setup dialogs on one printer, shared by
// the print commands. Tests answer them through a responder instead.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace trawlix {

// Print is the dialog before a printout: the system's printers and "Print
// to File (PDF)", confirmed with "Print".
enum class PrintSystemDialog { PrinterSetup, PageSetup, Print };

// Runs the dialog on `printer`, which takes the user's choices; true when
// the user confirmed it.
bool RunPrintSystemDialog(QWidget* owner, PrintSystemDialog which, QPrinter& printer);

// While set, answers every RunPrintSystemDialog instead of a dialog (it may
// change the printer as the user would). An empty function restores the
// dialogs.
void SetPrintSystemDialogResponder(std::function<bool(PrintSystemDialog, QPrinter&)> responder);

}  // namespace trawlix
